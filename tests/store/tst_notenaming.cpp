#include "codepage.h"
#include "monthcalendar.h"
#include "notenaming.h"
#include "pagenotes.h"
#include "testchild.h"
#include "testfiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

class TestNoteNaming : public QObject
{
    Q_OBJECT

private slots:
    void frenchName_data();
    void frenchName();
    void sameNameWhateverLocale_data();
    void sameNameWhateverLocale();
    void wholeCalendarRange();
    void noteExists_data();
    void noteExists();
    void windowsName_data();
    void windowsName();
};

namespace {

// Makes the entry at the given path, in the given folder; false when it could not.
using MakeEntry = std::function<bool(const QDir &, const QString &)>;

bool makeSocket(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

} // namespace

void TestNoteNaming::frenchName_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("dateText");
    QTest::newRow("Christmas Eve 2026")
        << QDate(2026, 12, 24) << QStringLiteral("jeudi 24 décembre 2026");
    QTest::newRow("first day of 2000")
        << QDate(2000, 1, 1) << QStringLiteral("samedi 1 janvier 2000");
    QTest::newRow("leap day") << QDate(2024, 2, 29) << QStringLiteral("jeudi 29 février 2024");
    QTest::newRow("August") << QDate(1999, 8, 15) << QStringLiteral("dimanche 15 août 1999");
    QTest::newRow("Bastille Day 2031")
        << QDate(2031, 7, 14) << QStringLiteral("lundi 14 juillet 2031");
    QTest::newRow("1900") << QDate(1900, 3, 1) << QStringLiteral("jeudi 1 mars 1900");
    QTest::newRow("last day") << QDate(9999, 12, 31) << QStringLiteral("vendredi 31 décembre 9999");
}

void TestNoteNaming::frenchName()
{
    QFETCH(QDate, day);
    QFETCH(QString, dateText);
    const NoteLocation location = NotePathFor(day, QStringLiteral("/home/léa/Journal"));
    QCOMPARE(location.dateText, dateText);
    QCOMPARE(location.notePath,
             QStringLiteral("/home/léa/Journal/") + dateText + QStringLiteral(".jnl"));
}

// A note saved under one language is found under any other: the name and its bytes on disk
// depend neither on the locale Qt takes from the environment nor on the default one.
void TestNoteNaming::sameNameWhateverLocale_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("systemLocale");
    QTest::newRow("German") << QStringLiteral("de_DE.UTF-8") << QStringLiteral("de_DE");
    QTest::newRow("American") << QStringLiteral("en_US.UTF-8") << QStringLiteral("en_US");
    QTest::newRow("Japanese") << QStringLiteral("ja_JP.UTF-8") << QStringLiteral("ja_JP");
    QTest::newRow("French in Latin-1")
        << QStringLiteral("fr_FR.ISO-8859-1") << QStringLiteral("fr_FR");
    QTest::newRow("C") << QStringLiteral("C") << QStringLiteral("C");
}

void TestNoteNaming::sameNameWhateverLocale()
{
    QFETCH(QString, lang);
    QProcessEnvironment environment;
    for (const char *name : {"LANG", "LC_ALL", "LC_TIME", "LANGUAGE"})
        environment.insert(QString::fromLatin1(name), lang);
    if (TestChild::runWithEnvironment(environment))
        return;

    QFETCH(QString, systemLocale);
    QCOMPARE(QLocale::system().name(), systemLocale);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray fileName = "mercredi 14 f\xC3\xA9vrier 2024.jnl";
    const QByteArray filePath = folder.path().toUtf8() + '/' + fileName;
    const int fd = ::open(filePath.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);

    const NoteLocation location = NotePathFor(QDate(2024, 2, 14), folder.path());
    QCOMPARE(location.dateText, QStringLiteral("mercredi 14 février 2024"));
    QCOMPARE(location.notePath.toUtf8(), filePath);
    QVERIFY(NoteExists(location.notePath));
}

// Every day the calendar offers has its own file: a single valid name component, never shared
// with another day.
void TestNoteNaming::wholeCalendarRange()
{
    const MonthCalendar calendar{Clock()};
    const QDate first = calendar.minimumDate();
    const QDate last = calendar.maximumDate();
    QVERIFY(first.isValid() && last.isValid() && first < last);

    // Distinct hashes prove distinct names without holding millions of them.
    std::vector<size_t> hashes;
    hashes.reserve(size_t(first.daysTo(last) + 1));
    qsizetype longest = 0;
    QString longestName;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const NoteLocation location = NotePathFor(day, QStringLiteral("/d"));
        const QString name = location.dateText + QStringLiteral(".jnl");
        if (location.notePath != QStringLiteral("/d/") + name || name.contains(u'/') ||
            name.contains(QChar(0)) || !name.isValidUtf16())
            QFAIL(qPrintable(QStringLiteral("not one valid name component: ") + location.notePath));
        hashes.push_back(std::hash<QString>()(name));
        if (name.toUtf8().size() > longest) {
            longest = name.toUtf8().size();
            longestName = name;
        }
    }
    std::sort(hashes.begin(), hashes.end());
    QVERIFY(std::adjacent_find(hashes.begin(), hashes.end()) == hashes.end());

    // The longest name is one the file system accepts.
    QTemporaryDir folder;
    QVERIFY(TestFiles::write(folder.filePath(longestName), "x\r\n"));
}

void TestNoteNaming::noteExists_data()
{
    using Make = MakeEntry;
    QTest::addColumn<Make>("make");
    QTest::addColumn<bool>("exists");
    const auto link = [](const QString &target) {
        return [target](const QDir &dir, const QString &path) {
            return QFile::link(dir.filePath(target), path);
        };
    };
    const auto regular = [](const QDir &dir, const QString &) {
        return TestFiles::write(dir.filePath(QStringLiteral("target")), "x\r\n");
    };
    QTest::newRow("missing") << Make([](const QDir &, const QString &) { return true; }) << false;
    QTest::newRow("regular file") << Make([](const QDir &, const QString &path) {
        return TestFiles::write(path, "x\r\n");
    }) << true;
    QTest::newRow("empty file") << Make([](const QDir &, const QString &path) {
        return TestFiles::write(path, {});
    }) << true;
    QTest::newRow("read-only file") << Make([](const QDir &, const QString &path) {
        return TestFiles::write(path, "x\r\n") &&
               QFile::setPermissions(path, QFileDevice::ReadOwner);
    }) << true;
    QTest::newRow("file without any permission") << Make([](const QDir &, const QString &path) {
        return TestFiles::write(path, "x\r\n") && QFile::setPermissions(path, {});
    }) << true;
    QTest::newRow("link to a file") << Make([=](const QDir &dir, const QString &path) {
        return regular(dir, path) && link(QStringLiteral("target"))(dir, path);
    }) << true;
    QTest::newRow("directory") << Make([](const QDir &dir, const QString &path) {
        return dir.mkdir(path);
    }) << false;
    QTest::newRow("link to a directory") << Make([=](const QDir &dir, const QString &path) {
        return dir.mkdir(QStringLiteral("target")) && link(QStringLiteral("target"))(dir, path);
    }) << false;
    QTest::newRow("dangling link") << Make(link(QStringLiteral("nowhere"))) << false;
    QTest::newRow("FIFO") << Make([](const QDir &, const QString &path) {
        return TestFiles::makeFifo(path);
    }) << false;
    QTest::newRow("socket") << Make([](const QDir &, const QString &path) {
        return makeSocket(path);
    }) << false;
}

void TestNoteNaming::noteExists()
{
    // As an ordinary user, so that a file without permissions is seen as it is by the diary.
    if (TestChild::runAsOrdinaryUser())
        return;
    QFETCH(MakeEntry, make);
    QFETCH(bool, exists);
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString notePath = NotePathFor(QDate(2026, 12, 24), folder.path()).notePath;
    QVERIFY(make(dir, notePath));
    QCOMPARE(NoteExists(notePath), exists);
}

void TestNoteNaming::windowsName_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QByteArray>("windowsName");
    QTest::addColumn<QString>("atUtf8Name");
    QTest::addColumn<QString>("atWindowsName");
    QTest::addColumn<bool>("windowsNameIsTheNote");
    QTest::addColumn<bool>("otherNote");
    const QDate december(2026, 12, 24);
    const QByteArray decemberName = "jeudi 24 d\xE9"
                                    "cembre 2026.jnl";
    const QString none;
    const QString note = QStringLiteral("note");
    const QString folder = QStringLiteral("folder");
    const QString link = QStringLiteral("link");
    QTest::newRow("neither") << december << decemberName << none << none << false << false;
    QTest::newRow("UTF-8 name") << december << decemberName << note << none << false << false;
    QTest::newRow("Windows-1252 name") << december << decemberName << none << note << true << false;
    QTest::newRow("both") << december << decemberName << note << note << false << true;
    QTest::newRow("folder at the Windows-1252 name")
        << december << decemberName << none << folder << false << false;
    QTest::newRow("folder at the UTF-8 name")
        << december << decemberName << folder << note << false << false;
    QTest::newRow("link at the UTF-8 name")
        << december << decemberName << link << none << false << false;
    QTest::newRow("link at the Windows-1252 name")
        << december << decemberName << none << link << true << false;
    QTest::newRow("août") << QDate(2026, 8, 15) << QByteArray("samedi 15 ao\xFBt 2026.jnl") << none
                          << note << true << false;
    QTest::newRow("février") << QDate(2027, 2, 3) << QByteArray("mercredi 3 f\xE9vrier 2027.jnl")
                             << none << note << true << false;
}

// A day's note is also found under its name's Windows-1252 bytes, but never in place of
// something at the UTF-8 name; where both hold a note, the UTF-8 one is the day's.
void TestNoteNaming::windowsName()
{
    QFETCH(QDate, day);
    QFETCH(QByteArray, windowsName);
    QFETCH(QString, atUtf8Name);
    QFETCH(QString, atWindowsName);
    QFETCH(bool, windowsNameIsTheNote);
    QFETCH(bool, otherNote);
    QTemporaryDir folder;
    const NoteLocation utf8 = NotePathFor(day, folder.path());
    const QString windowsPath = folder.path() + u'/' + CodePage::toText(windowsName);
    // A note, a link to one or a folder at the name given as its bytes.
    const auto make = [&](const QByteArray &name, const QString &what) {
        if (what == QStringLiteral("note"))
            return TestFiles::writeNamed(folder.path(), name, "x\r\n");
        const QByteArray path = QFile::encodeName(folder.path()) + '/' + name;
        if (what == QStringLiteral("link"))
            return TestFiles::writeNamed(folder.path(), "target", "x\r\n") &&
                   ::symlink("target", path.constData()) == 0;
        return what.isEmpty() || ::mkdir(path.constData(), 0700) == 0;
    };
    QVERIFY(make(QFileInfo(utf8.notePath).fileName().toUtf8(), atUtf8Name));
    QVERIFY(make(windowsName, atWindowsName));

    const NoteLocation found = findNote(day, folder.path());
    QCOMPARE(found.dateText, utf8.dateText);
    QCOMPARE(found.notePath, windowsNameIsTheNote ? windowsPath : utf8.notePath);
    QCOMPARE(found.otherNotePath, otherNote ? windowsPath : QString());
    QCOMPARE(NoteExists(found.notePath),
             windowsNameIsTheNote || atUtf8Name == u"note" || atUtf8Name == u"link");
    // The calendar's page finds the day's note where findNote does, and says when it took a link
    // to find it.
    const PageNotes page({day.addDays(-1), day, day.addDays(1)}, folder.path());
    bool linked = false;
    QCOMPARE(page.withNotes(&linked), NoteExists(found.notePath) ? QList{day} : QList<QDate>());
    QCOMPARE(linked, atUtf8Name == u"link" || (atUtf8Name.isEmpty() && atWindowsName == u"link"));
    // And from the page's names, the same note.
    const std::optional<NoteLocation> onPage = page.findNote(day, folder.path());
    QVERIFY(onPage);
    QCOMPARE(onPage->dateText, found.dateText);
    QCOMPARE(onPage->notePath, found.notePath);
    QCOMPARE(onPage->otherNotePath, found.otherNotePath);
    QVERIFY(!page.findNote(day.addDays(2), folder.path()));
    QVERIFY(!page.findNote(day, folder.path() + QStringLiteral("/autre")));
}

QTEST_MAIN(TestNoteNaming)
#include "tst_notenaming.moc"
