#include "diary.h"
#include "monthcalendar.h"
#include "notefolder.h"
#include "testfiles.h"
#include "useractions.h"

#include <QPlainTextEdit>
#include <QTest>

// Notes kept on a French Windows system, in Windows-1252 with CR LF, some under their name's
// Windows-1252 bytes, copied beside the diary: read with their accents, kept in their code page,
// never doubled.
class TestWindowsNotes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowsNote_data();
    void windowsNote();
    void mixedNote_data();
    void mixedNote();
    void windowsName();
    void bothNames();
};

namespace {

// A day whose name has an accent, so that its two names differ.
const QDate Day(2026, 12, 24);
const QByteArray Utf8Name = "jeudi 24 d\xC3\xA9"
                            "cembre 2026.jnl";
const QByteArray WindowsName = "jeudi 24 d\xE9"
                               "cembre 2026.jnl";

// "Réunion à l'école : ça coûte 5 € — une œuvre" and a second line, as Windows writes them.
const QByteArray WindowsNote = "R\xE9union \xE0 l'\xE9"
                               "cole : \xE7"
                               "a co\xFBte 5 \x80 \x97 une \x9Cuvre\r\n"
                               "No\xEBl\r\n";
const QString WindowsText = QStringLiteral("Réunion à l'école : ça coûte 5 € — une œuvre\nNoël\n");

void pick(Diary &diary, QDate day)
{
    diary.calendar()->setValue(day);
    UserActions::clickDay(diary.calendar(), day);
}

} // namespace

void TestWindowsNotes::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestWindowsNotes::windowsNote_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<bool>("nowUtf8");
    QTest::newRow("saved unchanged") << QStringLiteral("x\b") << WindowsNote << false;
    QTest::newRow("accents typed")
        << QStringLiteral("Été, déjà !") << WindowsNote + "\xC9t\xE9, d\xE9j\xE0 !" << false;
    QTest::newRow("a letter Windows-1252 has not")
        << QStringLiteral("λ")
        << QStringLiteral("Réunion à l'école : ça coûte 5 € — une œuvre\r\nNoël\r\nλ").toUtf8()
        << true;
}

// A Windows-1252 note shows its accents and is saved in Windows-1252 while it can hold the box's
// text; otherwise the whole note goes to UTF-8, and the user is told so once.
void TestWindowsNotes::windowsNote()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);
    QFETCH(bool, nowUtf8);
    NoteFolder folder;
    QVERIFY(folder.write(Day, WindowsNote));
    Diary diary(folder);
    pick(diary, Day);
    QCOMPARE(diary.box()->toPlainText(), WindowsText);
    QVERIFY(diary.calendar()->hasNote(Day));

    diary.type(typed);
    diary.click("BtValider");
    QCOMPARE(folder.read(Day), saved);
    QCOMPARE(diary.messenger.warnings.size(), nowUtf8 ? 1 : 0);
    if (nowUtf8) {
        QVERIFY(diary.messenger.warnings[0].contains(QStringLiteral("jeudi 24 décembre 2026")));
        QVERIFY(diary.messenger.warnings[0].contains(QStringLiteral("UTF-8")));
    }

    // Once: the next save, in the code page the note is now in, says nothing.
    diary.type(QStringLiteral("é"));
    diary.click("BtValider");
    QCOMPARE(folder.read(Day), saved + (nowUtf8 ? "\xC3\xA9" : "\xE9"));
    QCOMPARE(diary.messenger.warnings.size(), nowUtf8 ? 1 : 0);
    QCOMPARE(folder.names().size(), 1);
}

void TestWindowsNotes::mixedNote_data()
{
    QTest::addColumn<QByteArray>("note");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("typedAs");
    // An earlier diary added "été" in UTF-8 to a Windows note: the note reads as Windows-1252,
    // its larger part, and the UTF-8 letters show as two characters each.
    QTest::newRow("Windows-1252 note with UTF-8 added")
        << WindowsNote + "\xC3\xA9t\xC3\xA9" << WindowsText + QStringLiteral("Ã©tÃ©")
        << QByteArray("\xE9");
    // A UTF-8 note with one byte of another tool: the byte shows as the replacement glyph.
    QTest::newRow("UTF-8 note with a stray byte")
        << QByteArray("No\xC3\xABl \xC3\xA0 l'\xC3\xA9"
                      "cole\x92s\r\n")
        << QStringLiteral("Noël à l'école") + QChar(0xDC92) + QStringLiteral("s\n")
        << QByteArray("\xC3\xA9");
}

// A note in both code pages is read in the one most of it is in, and keeps every byte: typing
// adds only the typed letter, in that code page.
void TestWindowsNotes::mixedNote()
{
    QFETCH(QByteArray, note);
    QFETCH(QString, shown);
    QFETCH(QByteArray, typedAs);
    NoteFolder folder;
    QVERIFY(folder.write(Day, note));
    Diary diary(folder);
    pick(diary, Day);
    QCOMPARE(diary.box()->toPlainText(), shown);
    diary.type(QStringLiteral("é"));
    diary.click("BtValider");
    QCOMPARE(folder.read(Day), note + typedAs);
    QVERIFY(diary.messenger.warnings.isEmpty());
}

// A note named in Windows-1252 is the day's note: shown, marked, saved and erased under that
// very name, with no second note beside it.
void TestWindowsNotes::windowsName()
{
    NoteFolder folder;
    QVERIFY(TestFiles::writeNamed(folder.path(), WindowsName, WindowsNote));
    Diary diary(folder);
    pick(diary, Day);
    QCOMPARE(diary.box()->toPlainText(), WindowsText);
    QVERIFY(diary.calendar()->hasNote(Day));

    diary.type(QStringLiteral("été"));
    diary.click("BtValider");
    QVERIFY(diary.messenger.warnings.isEmpty());
    QCOMPARE(TestFiles::nameBytes(folder.path()), QList<QByteArray>{WindowsName});
    QCOMPARE(TestFiles::readNamed(folder.path(), WindowsName), WindowsNote + "\xE9t\xE9");

    diary.click("BtEffacer");
    QCOMPARE(TestFiles::nameBytes(folder.path()), QList<QByteArray>());
    QVERIFY(!diary.calendar()->hasNote(Day));
    QVERIFY(diary.messenger.warnings.isEmpty());
}

// Where both names hold a note, the UTF-8 one is the day's and the diary says that the other is
// there, which it leaves alone; once the first is erased, the other is the day's note.
void TestWindowsNotes::bothNames()
{
    NoteFolder folder;
    QVERIFY(TestFiles::writeNamed(folder.path(), Utf8Name, "la note UTF-8\r\n"));
    QVERIFY(TestFiles::writeNamed(folder.path(), WindowsName, WindowsNote));
    Diary diary(folder);
    pick(diary, Day);
    QCOMPARE(diary.box()->toPlainText(), QStringLiteral("la note UTF-8\n"));
    QCOMPARE(diary.messenger.warnings.size(), 1);
    QVERIFY(diary.messenger.warnings[0].contains(QStringLiteral("jeudi 24 décembre 2026")));
    QVERIFY(diary.messenger.warnings[0].contains(QStringLiteral("Windows-1252")));

    diary.type(QStringLiteral("é"));
    diary.click("BtValider");
    QCOMPARE(TestFiles::readNamed(folder.path(), Utf8Name), "la note UTF-8\r\n\xC3\xA9");
    QCOMPARE(TestFiles::readNamed(folder.path(), WindowsName), WindowsNote);

    diary.click("BtEffacer");
    QCOMPARE(TestFiles::nameBytes(folder.path()), QList<QByteArray>{WindowsName});
    QCOMPARE(diary.box()->toPlainText(), WindowsText);
    QVERIFY(diary.calendar()->hasNote(Day));
    QCOMPARE(diary.messenger.warnings.size(), 1);
}

QTEST_MAIN(TestWindowsNotes)
#include "tst_windowsnotes.moc"
