#include "fatmount.h"
#include "folderwatch.h"
#include "watchedbase.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// What another program does to the note folder, with the system's own calls, and what the watch
// of the folder tells of it.
class TestFolderWatch : public QObject
{
    Q_OBJECT

private slots:
    void changeTold_data();
    void changeTold();
    void burstToldOnce();
    void folderReplaced_data();
    void folderReplaced();
    void notWatched_data();
    void notWatched();
};

namespace {

// Twice SettleTime and more: long enough for a change left untold to have been told.
constexpr int LongerThanABurst = 100;

bool writeFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, "x\n", 2) == 2;
    return ::close(fd) == 0 && written;
}

// A watched folder holding one note, a.jnl, beside another folder of the same file system.
struct Folders
{
    QTemporaryDir base{TestFiles::watchedBase() + QStringLiteral("/orvane-XXXXXX")};
    QByteArray folder = QFile::encodeName(base.path()) + "/notes";
    QByteArray outside = QFile::encodeName(base.path()) + "/outside";

    bool make() const
    {
        return !TestFiles::watchedBase().isEmpty() && base.isValid() &&
               ::mkdir(folder.constData(), 0700) == 0 && ::mkdir(outside.constData(), 0700) == 0 &&
               writeFile(folder + "/a.jnl") && writeFile(outside + "/b.jnl");
    }
    QString path() const { return QFile::decodeName(folder); }
};

} // namespace

void TestFolderWatch::changeTold_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("note written") << QStringLiteral("write");
    QTest::newRow("note removed") << QStringLiteral("remove");
    QTest::newRow("note moved in") << QStringLiteral("move in");
    QTest::newRow("note moved out") << QStringLiteral("move out");
    QTest::newRow("folder's rights") << QStringLiteral("chmod");
}

// Every change of what a look at a name in the folder finds is told, and taken by the next call.
void TestFolderWatch::changeTold()
{
    QFETCH(QString, change);
    const Folders folders;
    if (!folders.make())
        QSKIP("no folder on a watched file system here");
    const auto restore = qScopeGuard([&] { ::chmod(folders.folder.constData(), 0700); });
    FolderWatch watch;
    QSignalSpy told(&watch, &FolderWatch::changed);
    QVERIFY(watch.mayHaveChanged(folders.path()));
    QVERIFY(!watch.mayHaveChanged(folders.path()));

    const QByteArray note = folders.folder + "/a.jnl";
    if (change == u"write")
        QVERIFY(writeFile(folders.folder + "/c.jnl"));
    else if (change == u"remove")
        QCOMPARE(::unlink(note.constData()), 0);
    else if (change == u"move in")
        QCOMPARE(::rename((folders.outside + "/b.jnl").constData(),
                          (folders.folder + "/b.jnl").constData()),
                 0);
    else if (change == u"move out")
        QCOMPARE(::rename(note.constData(), (folders.outside + "/a.jnl").constData()), 0);
    else
        QCOMPARE(::chmod(folders.folder.constData(), 0500), 0);
    QTRY_COMPARE_WITH_TIMEOUT(told.count(), 1, 2000);
    QVERIFY(watch.mayHaveChanged(folders.path()));
    QVERIFY(!watch.mayHaveChanged(folders.path()));
}

// A burst of changes is told once, after it; a change that a call has taken is not told.
void TestFolderWatch::burstToldOnce()
{
    const Folders folders;
    if (!folders.make())
        QSKIP("no folder on a watched file system here");
    FolderWatch watch;
    QSignalSpy told(&watch, &FolderWatch::changed);
    QVERIFY(watch.mayHaveChanged(folders.path()));
    for (int i = 0; i < 20; ++i)
        QVERIFY(writeFile(folders.folder + '/' + QByteArray::number(i) + ".jnl"));
    QTRY_COMPARE_WITH_TIMEOUT(told.count(), 1, 2000);
    QVERIFY(watch.mayHaveChanged(folders.path()));

    // As the window's own save is followed by its own look at once.
    QVERIFY(writeFile(folders.folder + "/own.jnl"));
    QVERIFY(watch.mayHaveChanged(folders.path()));
    QTest::qWait(LongerThanABurst);
    QCOMPARE(told.count(), 1);
    QVERIFY(!watch.mayHaveChanged(folders.path()));
}

void TestFolderWatch::folderReplaced_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("removed and made again") << QStringLiteral("remove");
    QTest::newRow("moved away, another made") << QStringLiteral("move");
    QTest::newRow("another mounted over it") << QStringLiteral("mount");
}

// A folder that another takes the place of is watched again, from the first call that finds it.
void TestFolderWatch::folderReplaced()
{
    QFETCH(QString, how);
    const Folders folders;
    if (!folders.make())
        QSKIP("no folder on a watched file system here");
    FolderWatch watch;
    QVERIFY(watch.mayHaveChanged(folders.path()));
    QVERIFY(!watch.mayHaveChanged(folders.path()));

    const QByteArray &folder = folders.folder;
    bool mounted = false;
    if (how == u"remove") {
        QVERIFY(QDir(folders.path()).removeRecursively());
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    } else if (how == u"move") {
        QCOMPARE(::rename(folder.constData(), (folder + ".old").constData()), 0);
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    } else {
        mounted = ::mount("orvane-test", folder.constData(), "tmpfs", 0, "size=1m") == 0;
        if (!mounted)
            QSKIP("no file system can be mounted here");
    }
    const bool replacedSeen = watch.mayHaveChanged(folders.path());
    const bool watchedAgain = !watch.mayHaveChanged(folders.path()) &&
                              writeFile(folder + "/new.jnl") &&
                              watch.mayHaveChanged(folders.path());
    if (mounted)
        QCOMPARE(::umount(folder.constData()), 0);
    QVERIFY(replacedSeen);
    QVERIFY(watchedAgain);
}

void TestFolderWatch::notWatched_data()
{
    QTest::addColumn<QString>("why");
    QTest::newRow("kind not among those watched") << QStringLiteral("kind");
    QTest::newRow("FUSE") << QStringLiteral("fuse");
    QTest::newRow("no watch given") << QStringLiteral("no descriptor");
}

// A folder that the watch cannot vouch for may always have changed, even where nothing did.
void TestFolderWatch::notWatched()
{
    QFETCH(QString, why);
    const Folders folders;
    if (!folders.make())
        QSKIP("no folder on a watched file system here");
    std::optional<FatMount> fat;
    QString folder = folders.path();
    if (why == u"fuse") {
        folder = folders.base.filePath(QStringLiteral("cle"));
        QVERIFY(QDir().mkdir(folder));
        fat.emplace(folders.base.filePath(QStringLiteral("cle.img")), folder);
        if (!fat->isMounted())
            QSKIP(qPrintable(QStringLiteral("no FAT file system can be mounted here: ") +
                             fat->why()));
    }
    FolderWatch watch(why == u"kind" ? FolderWatch::Kinds() : FolderWatch::localKinds());
    if (why == u"no descriptor") {
        // One descriptor left, which the look at the folder takes: the system then has none
        // for a watch, as when its limits are reached.
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        QVERIFY(lowestFree >= 0);
        ::close(lowestFree);
        struct rlimit limit = {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        const struct rlimit lowered = {rlim_t(lowestFree) + 1, limit.rlim_max};
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
        const bool first = watch.mayHaveChanged(folder);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
        QVERIFY(first);
    } else {
        QVERIFY(watch.mayHaveChanged(folder));
    }
    QVERIFY(watch.mayHaveChanged(folder));
    QVERIFY(writeFile(QFile::encodeName(folder) + "/c.jnl"));
    QVERIFY(watch.mayHaveChanged(folder));
}

QTEST_GUILESS_MAIN(TestFolderWatch)
#include "tst_folderwatch.moc"
