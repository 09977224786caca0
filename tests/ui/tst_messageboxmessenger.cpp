#include "diary.h"
#include "messageboxmessenger.h"
#include "monthcalendar.h"
#include "notefolder.h"
#include "notelimits.h"
#include "testdays.h"
#include "useractions.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const QDate Today = TestDays::usualDay();

// The message box now shown, if any.
QMessageBox *shownBox()
{
    return qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
}

int shownBoxes()
{
    int shown = 0;
    for (const QWidget *top : QApplication::topLevelWidgets())
        shown += qobject_cast<const QMessageBox *>(top) != nullptr && top->isVisible();
    return shown;
}

// Runs action from the event loop, as a key or a click is, and closes each box that shows with
// its leave button (Escape's), noting its text; answers the notes once action has returned and
// the boxes expected have come and gone.
QStringList runFromTheLoop(int boxes, const std::function<void(QStringList &)> &action)
{
    QStringList seen;
    bool returned = false;
    int closed = 0;
    QEventLoop loop;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &loop, [&] {
        if (QMessageBox *box = shownBox()) {
            seen << box->text();
            if (shownBoxes() != 1)
                seen << QStringLiteral("more than one box at a time");
            QTest::keyClick(box, Qt::Key_Escape);
            ++closed;
        } else if (returned && closed == boxes) {
            loop.quit();
        }
    });
    closer.start(10);
    QTimer::singleShot(0, &loop, [&] {
        action(seen);
        seen << QStringLiteral("returned");
        returned = true;
    });
    // Gives up on a box that never closes.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return seen;
}

} // namespace

// The diary's message boxes: read whole by screen readers, and shown once the event that raised
// them has been handled.
class TestMessageBoxMessenger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void labelTakesNoFocus_data();
    void labelTakesNoFocus();
    void warningsWaitForTheEvent();
    void questionAfterTheWarningsBeforeIt();
    void readWarningAfterTheKey();
    // Last: it ends the application's event loop.
    void warningWaitingAtQuit();
};

void TestMessageBoxMessenger::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestMessageBoxMessenger::labelTakesNoFocus_data()
{
    QTest::addColumn<bool>("question");
    QTest::newRow("warning") << false;
    QTest::newRow("question") << true;
}

// Orca 51 says nothing of a label that may take the focus: the box's text takes none, neither
// by the keys nor by the mouse, and says so to screen readers.
void TestMessageBoxMessenger::labelTakesNoFocus()
{
    QFETCH(bool, question);
    QStringList seen;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&seen] {
        QMessageBox *box = shownBox();
        if (!box)
            return;
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (label->text() != box->text())
                continue;
            QAccessibleInterface *said = QAccessible::queryAccessibleInterface(label);
            seen << label->text();
            if (label->focusPolicy() != Qt::NoFocus || said->state().focusable)
                seen << QStringLiteral("takes the focus");
            if (label->textInteractionFlags() != Qt::NoTextInteraction)
                seen << QStringLiteral("selectable");
        }
        QTest::keyClick(box, Qt::Key_Escape);
    });
    closer.start(10);
    MessageBoxMessenger messenger;
    const QString text = QStringLiteral("La note du jour\n\nVoulez-vous quand même l'effacer ?");
    if (question)
        messenger.ask(text, QStringLiteral("Effacer quand même"),
                      QStringLiteral("Laisser la note"));
    else
        messenger.warn(text);
    QCOMPARE(seen, QStringList(text));
}

// Warnings raised while an event is handled show once it has been, one at a time, in order.
void TestMessageBoxMessenger::warningsWaitForTheEvent()
{
    MessageBoxMessenger messenger;
    const QStringList seen = runFromTheLoop(2, [&messenger](QStringList &) {
        messenger.warn(QStringLiteral("un"));
        messenger.warn(QStringLiteral("deux"));
    });
    QCOMPARE(seen, QStringList(
                       {QStringLiteral("returned"), QStringLiteral("un"), QStringLiteral("deux")}));
}

// A question's answer decides what comes next: it is asked at once, after the warnings raised
// before it, and its default leaves.
void TestMessageBoxMessenger::questionAfterTheWarningsBeforeIt()
{
    MessageBoxMessenger messenger;
    const QStringList seen = runFromTheLoop(3, [&messenger](QStringList &seen) {
        messenger.warn(QStringLiteral("avant"));
        const bool goOn =
            messenger.ask(QStringLiteral("Question ?"), QStringLiteral("Remplacer quand même"),
                          QStringLiteral("Laisser la note"));
        seen << (goOn ? QStringLiteral("replaced") : QStringLiteral("left"));
        messenger.warn(QStringLiteral("après"));
    });
    QCOMPARE(seen, QStringList({QStringLiteral("avant"), QStringLiteral("Question ?"),
                                QStringLiteral("left"), QStringLiteral("returned"),
                                QStringLiteral("après")}));
}

// The read warning of a day reached by a key shows once the key has been handled: the day is
// then shown, as an empty box, and the calendar has moved on.
void TestMessageBoxMessenger::readWarningAfterTheKey()
{
    NoteFolder folder;
    const QDate tomorrow = Today.addDays(1);
    QVERIFY(folder.write(tomorrow, {}));
    QVERIFY(QFile::resize(folder.notePath(tomorrow), MaximumNoteSize + 1));
    MessageBoxMessenger messenger;
    FormOrvane window(fixedFolder(folder.path()), messenger, TestDays::usual());
    window.show();
    auto *calendar = window.findChild<MonthCalendar *>(QStringLiteral("Calendar1"));
    auto *box = window.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    QVERIFY(box->document()->isEmpty());
    box->setPlainText(QStringLiteral("frappe"));

    const QStringList seen = runFromTheLoop(1, [&](QStringList &seen) {
        QTest::keyPress(UserActions::dayGrid(calendar), Qt::Key_Right);
        seen << QStringLiteral("key handled");
        if (calendar->value() == tomorrow && box->document()->isEmpty())
            seen << QStringLiteral("day shown");
        QTest::keyRelease(UserActions::dayGrid(calendar), Qt::Key_Right);
    });
    QCOMPARE(seen, QStringList({QStringLiteral("key handled"), QStringLiteral("day shown"),
                                QStringLiteral("returned"),
                                QStringLiteral("Impossible de lire le fichier ") +
                                    folder.notePath(tomorrow)}));
}

// A warning raised just before the application quits, when the window closes, is shown all the
// same.
void TestMessageBoxMessenger::warningWaitingAtQuit()
{
    MessageBoxMessenger messenger;
    QStringList seen;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&seen] {
        if (QMessageBox *box = shownBox()) {
            seen << box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    closer.start(10);
    QTimer::singleShot(0, this, [&] {
        messenger.warn(QStringLiteral("Impossible d'enregistrer"));
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    QCOMPARE(seen, QStringList(QStringLiteral("Impossible d'enregistrer")));
}

QTEST_MAIN(TestMessageBoxMessenger)
#include "tst_messageboxmessenger.moc"
