// The floor of the start-up and memory rows: the diary's widgets, placed and styled the same,
// with nothing behind them: no note store, no icon, no translation.

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QFont comicFont(qreal pointSize, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Orvane"));
    window.setFont(comicFont(8.25));
    window.resize(367, 334);

    auto *image = new QLabel(&window);
    image->setGeometry(11, 8, 32, 32);
    auto *calendar = new QCalendarWidget(&window);
    calendar->setGeometry(4, -1, 360, 172);
    calendar->setFont(comicFont(8.25, QFont::Bold));
    auto *text = new QPlainTextEdit(&window);
    text->setGeometry(4, 172, 359, 119);
    text->setFont(comicFont(9));
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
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
