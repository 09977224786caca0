#include "calendarpage.h"
#include "diary.h"
#include "monthcalendar.h"
#include "notefolder.h"
#include "useractions.h"
#include "watchedbase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

// Notes that another program writes into the note folder or takes away while the diary runs:
// marked as they come where the folder is watched, at the next load of a day elsewhere.
class TestFolderChanges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void markedAsWritten_data();
    void markedAsWritten();
    void markedAtNextLoad_data();
    void markedAtNextLoad();
};

namespace {

// A day of the page shown, other than today.
const QDate Day = CalendarPage::otherDayOfMonth(TestDays::usualDay());

// As another program writes a note: the system's own calls, no Qt.
bool writeNote(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, "ailleurs\r\n", 10) == 10;
    return ::close(fd) == 0 && written;
}

bool removeNote(const QString &path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

} // namespace

void TestFolderChanges::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestFolderChanges::markedAsWritten_data()
{
    QTest::addColumn<bool>("written");
    QTest::newRow("written") << true;
    QTest::newRow("removed") << false;
}

// On a watched folder, a note written or taken away is marked so without a click.
void TestFolderChanges::markedAsWritten()
{
    QFETCH(bool, written);
    const QString base = TestFiles::watchedBase();
    if (base.isEmpty())
        QSKIP("no folder on a watched file system here");
    const NoteFolder folder(base);
    QVERIFY(written || folder.write(Day, "ici\r\n"));
    Diary diary(folder);
    // The window's watch is made, and tells of what follows.
    QCoreApplication::processEvents();
    QCOMPARE(diary.calendar()->hasNote(Day), !written);

    QVERIFY(written ? writeNote(folder.notePath(Day)) : removeNote(folder.notePath(Day)));
    QTRY_COMPARE_WITH_TIMEOUT(diary.calendar()->hasNote(Day), written, 2000);
}

void TestFolderChanges::markedAtNextLoad_data()
{
    QTest::addColumn<bool>("linked");
    QTest::newRow("folder of a kind not watched") << false;
    QTest::newRow("note linked from another folder") << true;
}

// Where the watch cannot see every change, a note written or taken away shows at the next load:
// a folder of a file system not watched, or a note that is a link, whose target another folder
// holds.
void TestFolderChanges::markedAtNextLoad()
{
    QFETCH(bool, linked);
    const QString base = TestFiles::watchedBase();
    if (base.isEmpty())
        QSKIP("no folder on a watched file system here");
    const NoteFolder folder(base);
    const QTemporaryDir elsewhere(base + QStringLiteral("/orvane-XXXXXX"));
    QVERIFY(elsewhere.isValid());
    QString note = folder.notePath(Day);
    if (linked) {
        const QString target = elsewhere.filePath(QStringLiteral("note.jnl"));
        QVERIFY(QFile::link(target, note));
        note = target;
    }
    Diary diary(folder, TestDays::usual(), false,
                linked ? FolderWatch::localKinds() : FolderWatch::Kinds());
    // The window's watch is made.
    QCoreApplication::processEvents();
    QVERIFY(!diary.calendar()->hasNote(Day));

    QVERIFY(writeNote(note));
    UserActions::clickDay(diary.calendar(), TestDays::usualDay());
    QVERIFY(diary.calendar()->hasNote(Day));
    QVERIFY(removeNote(note));
    UserActions::clickDay(diary.calendar(), TestDays::usualDay());
    QVERIFY(!diary.calendar()->hasNote(Day));
}

QTEST_MAIN(TestFolderChanges)
#include "tst_folderchanges.moc"
