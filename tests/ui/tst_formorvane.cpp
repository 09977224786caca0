#include "diary.h"
#include "messageboxmessenger.h"
#include "monthcalendar.h"
#include "notefolder.h"
#include "notenaming.h"
#include "permissionsguard.h"
#include "testchild.h"
#include "testdays.h"
#include "testfiles.h"
#include "useractions.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const QDate Today = TestDays::usualDay();
const QDate Tomorrow = Today.addDays(1);

} // namespace

class TestFormOrvane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startUp_data();
    void startUp();
    void unreadableNoteAtStartUp();
    void unreadableNotePicked();
    void typingArmsBothButtons();
    void save_data();
    void save();
    void cancel_data();
    void cancel();
    void erase_data();
    void erase();
    void pickingAnotherDayDropsTheTyping();
    void commandsTakeTheCalendarsDay_data();
    void commandsTakeTheCalendarsDay();
    void unwritableFolder_data();
    void unwritableFolder();
    void rightsNotKeptAreSaid();
    void quit_data();
    void quit();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void enterElsewherePressesNoButton();
};

void TestFormOrvane::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestFormOrvane::startUp_data()
{
    QTest::addColumn<std::optional<QByteArray>>("note");
    QTest::addColumn<int>("lines");
    QTest::newRow("no note") << std::optional<QByteArray>() << 1;
    QTest::newRow("empty note") << std::optional<QByteArray>("") << 1;
    QTest::newRow("note ending with CR LF")
        << std::optional<QByteArray>("Noël\xc2\xa0!\r\nsuite\r\n") << 3;
}

// The window opens on today with today's note, clean, the focus in the box.
void TestFormOrvane::startUp()
{
    QFETCH(std::optional<QByteArray>, note);
    QFETCH(int, lines);
    NoteFolder folder;
    if (note)
        QVERIFY(folder.write(Today, *note));
    Diary diary(folder);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&diary.window));

    QCOMPARE(diary.calendar()->selectedDate(), Today);
    QCOMPARE(diary.box()->toPlainText().count(u'\n') + 1, lines);
    QVERIFY(diary.clean());
    QVERIFY(diary.button("BtEffacer")->isEnabled());
    QVERIFY(diary.button("BtQuitter")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), diary.box());
    QVERIFY(!diary.box()->document()->isUndoAvailable());
    QVERIFY(diary.messenger.warnings.isEmpty());

    // What was loaded is what a save writes back.
    diary.type(QStringLiteral("x"));
    QTest::keyClick(diary.box(), Qt::Key_Backspace);
    diary.click("BtValider");
    QCOMPARE(folder.read(Today), note ? *note : QByteArray("\r\n"));
}

// Today's note cannot be read: one warning, before the window shows, then an empty clean box.
void TestFormOrvane::unreadableNoteAtStartUp()
{
    if (TestChild::runAsOrdinaryUser())
        return;
    NoteFolder folder;
    QVERIFY(folder.write(Today, "secret\r\n"));
    QVERIFY(QFile::setPermissions(folder.notePath(Today), {}));

    QStringList seen;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (const QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<const FormOrvane *>(top) && top->isVisible())
                seen << QStringLiteral("the window was shown before the warning");
        }
        seen << box->windowTitle() << box->text();
        if (box->icon() != QMessageBox::Warning || box->buttons().size() != 1 ||
            box->standardButtons() != QMessageBox::Ok)
            seen << QStringLiteral("not a warning with one OK button");
        box->button(QMessageBox::Ok)->click();
    });
    closer.start(10);
    MessageBoxMessenger messenger;
    FormOrvane window(fixedFolder(folder.path()), messenger, TestDays::usual());
    closer.stop();

    QCOMPARE(seen, QStringList(
                       {QStringLiteral("Orvane"), QStringLiteral("Impossible de lire le fichier ") +
                                                      folder.notePath(Today)}));
    auto *box = window.findChild<QPlainTextEdit *>("Text1");
    QVERIFY(box->document()->isEmpty());
    QVERIFY(!window.findChild<QPushButton *>("BtValider")->isEnabled());
    QVERIFY(!window.findChild<QPushButton *>("BtAnnuler")->isEnabled());
}

// A picked day whose note cannot be read: one warning, the typing gone, an empty clean box.
void TestFormOrvane::unreadableNotePicked()
{
    if (TestChild::runAsOrdinaryUser())
        return;
    NoteFolder folder;
    QVERIFY(folder.write(Tomorrow, "secret"));
    QVERIFY(QFile::setPermissions(folder.notePath(Tomorrow), {}));
    Diary diary(folder);
    diary.type(QStringLiteral("frappe"));
    QTest::keyClick(UserActions::dayGrid(diary.calendar()), Qt::Key_Right);

    QCOMPARE(
        diary.messenger.warnings,
        QStringList(QStringLiteral("Impossible de lire le fichier ") + folder.notePath(Tomorrow)));
    QVERIFY(diary.box()->document()->isEmpty());
    QVERIFY(diary.clean());
}

void TestFormOrvane::typingArmsBothButtons()
{
    NoteFolder folder;
    Diary diary(folder);
    QVERIFY(diary.clean());
    diary.type(QStringLiteral("a"));
    QVERIFY(diary.pendingEdit());
    // Deleting again is an edit too; Tab moves on and inserts nothing.
    QTest::keyClick(diary.box(), Qt::Key_Backspace);
    QTest::keyClick(diary.box(), Qt::Key_Tab);
    QVERIFY(diary.pendingEdit());
    QVERIFY(diary.box()->document()->isEmpty());
}

void TestFormOrvane::save_data()
{
    QTest::addColumn<std::optional<QByteArray>>("note");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("saved");
    const std::optional<QByteArray> none;
    QTest::newRow("new note") << none << false << QStringLiteral("Été : rien.")
                              << QByteArray("\xc3\x89t\xc3\xa9 : rien.\r\n");
    QTest::newRow("new empty note") << none << false << QStringLiteral("x\b") << QByteArray("\r\n");
    QTest::newRow("over a note") << std::optional<QByteArray>("abc\r\n") << false
                                 << QStringLiteral("d") << QByteArray("abc\r\nd");
    QTest::newRow("over a longer note") << std::optional<QByteArray>("une longue note\nfin") << true
                                        << QStringLiteral("x") << QByteArray("x");
}

// "Valider" writes the box as the day's note, shows nothing and leaves both buttons enabled.
void TestFormOrvane::save()
{
    QFETCH(std::optional<QByteArray>, note);
    QFETCH(bool, replace);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);
    NoteFolder folder;
    if (note)
        QVERIFY(folder.write(Today, *note));
    Diary diary(folder);
    if (replace)
        QTest::keyClick(diary.box(), Qt::Key_A, Qt::ControlModifier);
    else
        QTest::keyClick(diary.box(), Qt::Key_End, Qt::ControlModifier);
    UserActions::typeText(diary.box(), typed);
    diary.click("BtValider");
    QCOMPARE(folder.read(Today), saved);
    QVERIFY(diary.pendingEdit());
    QVERIFY(diary.messenger.warnings.isEmpty());
    QCOMPARE(folder.names(), QStringList(NotePathFor(Today, {}).dateText + ".jnl"));

    // A second save writes the same text again, now over the note, so without a line end.
    diary.click("BtValider");
    QCOMPARE(folder.read(Today), note ? saved : saved.chopped(2));
}

void TestFormOrvane::cancel_data()
{
    QTest::addColumn<std::optional<QByteArray>>("note");
    QTest::newRow("no note") << std::optional<QByteArray>();
    QTest::newRow("note") << std::optional<QByteArray>("avant\r\n");
}

// "Annuler" drops the typing and shows the stored note again, clean.
void TestFormOrvane::cancel()
{
    QFETCH(std::optional<QByteArray>, note);
    NoteFolder folder;
    if (note)
        QVERIFY(folder.write(Today, *note));
    Diary diary(folder);
    diary.type(QStringLiteral("ajout"));
    diary.click("BtAnnuler");
    const QString stored = note ? QStringLiteral("avant\n") : QString();
    QCOMPARE(diary.box()->toPlainText(), stored);
    QVERIFY(diary.clean());
    QCOMPARE(folder.read(Today), note);
    // The reload is not an edit that undo could take back.
    QTest::keyClick(diary.box(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(diary.box()->toPlainText(), stored);
    QVERIFY(diary.clean());
}

void TestFormOrvane::erase_data()
{
    QTest::addColumn<bool>("hasNote");
    QTest::newRow("note") << true;
    QTest::newRow("no note") << false;
}

// "Effacer" deletes the day's note without a question and shows the day again; without a note
// it changes nothing, the typing included.
void TestFormOrvane::erase()
{
    QFETCH(bool, hasNote);
    NoteFolder folder;
    if (hasNote)
        QVERIFY(folder.write(Today, "à effacer\r\n"));
    QVERIFY(folder.write(Tomorrow, "demain"));
    Diary diary(folder);
    diary.type(QStringLiteral("frappe"));
    diary.click("BtEffacer");

    QCOMPARE(folder.read(Today), std::nullopt);
    QCOMPARE(folder.read(Tomorrow), QByteArray("demain"));
    QCOMPARE(diary.box()->toPlainText(), hasNote ? QString() : QStringLiteral("frappe"));
    QCOMPARE(diary.clean(), hasNote);
    QCOMPARE(diary.pendingEdit(), !hasNote);
    QVERIFY(diary.messenger.warnings.isEmpty());
}

// A day picked in the calendar replaces the typing without a question; nothing is saved.
void TestFormOrvane::pickingAnotherDayDropsTheTyping()
{
    NoteFolder folder;
    QVERIFY(folder.write(Today, "aujourd'hui"));
    QVERIFY(folder.write(Tomorrow, "demain\r\n"));
    Diary diary(folder);
    diary.type(QStringLiteral(" perdu"));
    QTest::keyClick(UserActions::dayGrid(diary.calendar()), Qt::Key_Right);

    QCOMPARE(diary.calendar()->selectedDate(), Tomorrow);
    QCOMPARE(diary.box()->toPlainText(), QStringLiteral("demain\n"));
    QVERIFY(diary.clean());
    QCOMPARE(folder.read(Today), QByteArray("aujourd'hui"));
}

void TestFormOrvane::commandsTakeTheCalendarsDay_data()
{
    using Note = std::optional<QByteArray>;
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<Note>("tomorrowAfter");
    QTest::addColumn<QString>("boxAfter");
    QTest::addColumn<bool>("asked");
    QTest::newRow("Valider") << QByteArray("BtValider") << Note("aujourd'hui!")
                             << QStringLiteral("aujourd'hui!") << true;
    QTest::newRow("Annuler") << QByteArray("BtAnnuler") << Note("demain")
                             << QStringLiteral("demain") << false;
    QTest::newRow("Effacer") << QByteArray("BtEffacer") << Note() << QString() << true;
}

// Each command reads the calendar's day when it runs, even when the program itself moved the
// calendar since the last load; a save or an erase of a note the box never showed asks first.
void TestFormOrvane::commandsTakeTheCalendarsDay()
{
    QFETCH(QByteArray, button);
    QFETCH(std::optional<QByteArray>, tomorrowAfter);
    QFETCH(QString, boxAfter);
    QFETCH(bool, asked);
    NoteFolder folder;
    QVERIFY(folder.write(Today, "aujourd'hui"));
    QVERIFY(folder.write(Tomorrow, "demain"));
    Diary diary(folder);
    diary.type(QStringLiteral("!"));
    qobject_cast<MonthCalendar *>(diary.calendar())->setValue(Tomorrow);
    QCOMPARE(diary.box()->toPlainText(), QStringLiteral("aujourd'hui!"));

    diary.messenger.goOn = true;
    diary.click(button.constData());
    QCOMPARE(diary.messenger.questions.size(), asked ? 1 : 0);
    QCOMPARE(folder.read(Today), QByteArray("aujourd'hui"));
    QCOMPARE(folder.read(Tomorrow), tomorrowAfter);
    QCOMPARE(diary.box()->toPlainText(), boxAfter);
}

void TestFormOrvane::unwritableFolder_data()
{
    using Note = std::optional<QByteArray>;
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<Note>("note");
    QTest::addColumn<QString>("message");
    QTest::newRow("new note") << QByteArray("BtValider") << Note()
                              << QStringLiteral("Impossible d'enregistrer le fichier ");
    QTest::newRow("over a note") << QByteArray("BtValider") << Note("ancienne\r\n")
                                 << QStringLiteral("Impossible d'enregistrer le fichier ");
    QTest::newRow("erase") << QByteArray("BtEffacer") << Note("ancienne\r\n")
                           << QStringLiteral("Impossible d'effacer le fichier ");
}

// In a folder the user may not write, a save or an erase warns with the path and the system's
// reason; the note on disk, the typing and the buttons stay as they were.
void TestFormOrvane::unwritableFolder()
{
    if (TestChild::runAsOrdinaryUser())
        return;
    QFETCH(QByteArray, button);
    QFETCH(std::optional<QByteArray>, note);
    QFETCH(QString, message);
    NoteFolder folder;
    if (note)
        QVERIFY(folder.write(Today, *note));
    const QStringList names = folder.names();
    const PermissionsGuard unlockLater(folder.path());
    QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    Diary diary(folder);
    diary.type(QStringLiteral("gardé"));
    diary.click(button.constData());

    QCOMPARE(diary.messenger.warnings.size(), 1);
    const QString warning = diary.messenger.warnings.first();
    const QString head = message + folder.notePath(Today) + u'\n';
    QVERIFY2(warning.startsWith(head) && warning.size() > head.size(), qPrintable(warning));
    QCOMPARE(folder.read(Today), note);
    QCOMPARE(folder.names(), names);
    QVERIFY(diary.box()->toPlainText().endsWith(QStringLiteral("gardé")));
    QVERIFY(diary.pendingEdit());
}

// A save that makes the user's note his alone, since its group is not one of his, says so.
void TestFormOrvane::rightsNotKeptAreSaid()
{
    if (::geteuid() != 0)
        QSKIP("only root gives a note a group of another's");
    NoteFolder folder;
    const QDate today = TestDays::usualDay();
    QVERIFY(folder.write(today, "hier\r\n"));
    const QByteArray note = QFile::encodeName(folder.notePath(today));
    QCOMPARE(::chown(note.constData(), 0, 655), 0);
    QCOMPARE(::chmod(note.constData(), 0640), 0);
    Diary diary(folder);
    diary.type(QStringLiteral("!"));
    diary.click("BtValider");
    QCOMPARE(folder.read(today), QByteArray("hier\r\n!"));
    QCOMPARE(diary.messenger.warnings.size(), 1);
    QVERIFY2(diary.messenger.warnings.first().startsWith(folder.notePath(today) + u'\n') &&
                 diary.messenger.warnings.first().contains(QStringLiteral("pour vous seul")),
             qPrintable(diary.messenger.warnings.first()));
    QCOMPARE(TestFiles::mode(folder.notePath(today)) & 07777, mode_t(0600));
}

void TestFormOrvane::quit_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Quitter") << false;
    QTest::newRow("close box") << true;
}

// "Quitter" and the close box close the window at once, typing or not, and save nothing.
void TestFormOrvane::quit()
{
    QFETCH(bool, closeBox);
    NoteFolder folder;
    Diary diary(folder);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&diary.window));
    diary.type(QStringLiteral("perdu"));
    if (closeBox)
        QVERIFY(diary.window.close());
    else
        diary.click("BtQuitter");
    QVERIFY(!diary.window.isVisible());
    QVERIFY(folder.names().isEmpty());
    QVERIFY(diary.messenger.warnings.isEmpty());
}

void TestFormOrvane::enterPressesTheFocusedButton_data()
{
    using Note = std::optional<QByteArray>;
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Note>("noteAfter");
    QTest::addColumn<QString>("boxAfter");
    QTest::addColumn<bool>("shownAfter");

    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Enter", Qt::Key_Return, Qt::NoModifier},
                {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto &key : keys) {
        const auto row = [&key](const char *button) -> QTestData & {
            return QTest::addRow("%s on %s", key.name, button)
                   << QByteArray(button) << key.key << key.modifiers;
        };
        row("BtValider") << Note("avant\r\nplus") << QStringLiteral("avant\nplus") << true;
        row("BtAnnuler") << Note("avant\r\n") << QStringLiteral("avant\n") << true;
        row("BtEffacer") << Note() << QString() << true;
        row("BtQuitter") << Note("avant\r\n") << QStringLiteral("avant\nplus") << false;
    }
}

// A keyboard user's Enter on a focused button does what a click does, once.
void TestFormOrvane::enterPressesTheFocusedButton()
{
    QFETCH(QByteArray, button);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(std::optional<QByteArray>, noteAfter);
    QFETCH(QString, boxAfter);
    QFETCH(bool, shownAfter);
    NoteFolder folder;
    QVERIFY(folder.write(Today, "avant\r\n"));
    Diary diary(folder);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&diary.window));
    diary.type(QStringLiteral("plus"));
    QPushButton *pressed = diary.button(button.constData());
    pressed->setFocus();
    QVERIFY(pressed->hasFocus());
    QSignalSpy clicks(pressed, &QPushButton::clicked);

    QTest::keyClick(pressed, key, modifiers);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(folder.read(Today), noteAfter);
    QCOMPARE(diary.box()->toPlainText(), boxAfter);
    QCOMPARE(diary.window.isVisible(), shownAfter);
    QVERIFY(diary.messenger.warnings.isEmpty());
}

// No button is the default one: Enter in the box starts a line and Enter in the calendar
// presses nothing, no more than Escape does.
void TestFormOrvane::enterElsewherePressesNoButton()
{
    NoteFolder folder;
    Diary diary(folder);
    diary.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&diary.window));
    diary.type(QStringLiteral("ligne"));
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
    for (const char *name : {"BtAnnuler", "BtEffacer", "BtValider", "BtQuitter"})
        clicks.push_back(std::make_unique<QSignalSpy>(diary.button(name), &QPushButton::clicked));

    QTest::keyClick(diary.box(), Qt::Key_Return);
    QTest::keyClick(diary.box(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(diary.box(), Qt::Key_Escape);
    QCOMPARE(diary.box()->toPlainText(), QStringLiteral("ligne\n\n"));
    QWidget *grid = UserActions::dayGrid(diary.calendar());
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(grid, Qt::Key_Escape);

    for (const auto &spy : clicks)
        QCOMPARE(spy->size(), 0);
    QVERIFY(diary.window.isVisible());
    QVERIFY(diary.pendingEdit());
    QVERIFY(folder.names().isEmpty());
}

QTEST_MAIN(TestFormOrvane)
#include "tst_formorvane.moc"
