// The floor of the start-up and memory rows: a window of the diary's size holding the same kinds
// of widgets in the same places, each as Qt makes it: no fonts of the diary's, no picture, no
// note store, icon or translation.

#include <QApplication>
#include <QCalendarWidget>
#include <QPlainTextEdit>
#include <QPushButton>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Orvane"));
    window.resize(367, 334);

    auto *calendar = new QCalendarWidget(&window);
    calendar->setGeometry(4, -1, 360, 172);
    auto *text = new QPlainTextEdit(&window);
    text->setGeometry(4, 172, 359, 119);
    int left = 17;
    for (const char *caption : {"Annuler", "Effacer", "Valider", "Quitter"}) {
        auto *button = new QPushButton(QString::fromLatin1(caption), &window);
        button->setGeometry(left, 305, 72, 23);
        left += 86;
    }
    text->setFocus();

    window.show();
    return QApplication::exec();
}
