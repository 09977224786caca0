#include "diary.h"
#include "extragroup.h"
#include "faultinjection.h"
#include "notefolder.h"
#include "notelimits.h"
#include "notewriter.h"
#include "permissionsguard.h"
#include "systemwords.h"
#include "testchild.h"
#include "testdays.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

using Call = FaultInjection::Call;
Q_DECLARE_METATYPE(Call)

namespace {

const QDate Today = TestDays::usualDay();
const QByteArray OldNote = "la note d'hier\r\n";
constexpr mode_t OldMode = 0640;

// Watches the folder's calls for the life of the object; every fault goes with it.
class Injection
{
public:
    explicit Injection(const NoteFolder &folder)
    {
        FaultInjection::watch(QFile::encodeName(folder.path()));
    }
    ~Injection() { FaultInjection::reset(); }
    Injection(const Injection &) = delete;
    Injection &operator=(const Injection &) = delete;
};

// One injected failure of a system call.
struct Fault
{
    Call call;
    int error;
    int skip = 0; // calls of this kind that pass first
};
using Faults = QList<Fault>;

// A file system without O_TMPFILE (FAT, some network shares) makes the store name its file.
const Fault NoUnnamedFiles{Call::OpenUnnamed, EOPNOTSUPP};

// Leaves this process room for about room bytes more of address space; answers the limits as they
// were, which the process may put back.
rlimit limitAddressSpace(qint64 room)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_AS, &limit);
    const rlimit before = limit;
    QFile status(QStringLiteral("/proc/self/statm"));
    const qint64 pages =
        status.open(QIODevice::ReadOnly) ? status.readAll().split(' ').value(0).toLongLong() : 0;
    limit.rlim_cur = rlim_t(pages * ::sysconf(_SC_PAGESIZE) + room);
    ::setrlimit(RLIMIT_AS, &limit);
    return before;
}

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Faults)

// Each system call of a save or an erase failing in turn, through the window: the user is told
// exactly when something went wrong, the note is whole (the old bytes, or the new ones when only
// their durability is in doubt), nothing is left beside it, and the typing stays in the box.
class TestNoteFaults : public QObject
{
    Q_OBJECT

private slots:
    void saveFault_data();
    void saveFault();
    void eraseFault_data();
    void eraseFault();
    void leftoverSaid_data();
    void leftoverSaid();
    void checkAfterPlacingFails_data();
    void checkAfterPlacingFails();
    void eraseLookFails_data();
    void eraseLookFails();
    void saveListsNoFolder();
    void newNoteNeverReplaces_data();
    void newNoteNeverReplaces();
    void swappedTemporaryFile_data();
    void swappedTemporaryFile();
    void newContentKeptOnDisk_data();
    void newContentKeptOnDisk();
    void attributesRefused();
    void ownerRefused();
    void unreadableNoteIsNotReplaced_data();
    void unreadableNoteIsNotReplaced();
    void boxWithoutMemoryForTheNote_data();
    void boxWithoutMemoryForTheNote();
    void saveWithoutMemory();
    void saveBeyondTheLimit();
    void changedWhileShown_data();
    void changedWhileShown();
    void lookupFails_data();
    void lookupFails();
};

void TestNoteFaults::saveFault_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<Faults>("faults");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("mode");

    const int old = int(OldMode);
    const int fresh = 0600;
    for (const bool existing : {false, true}) {
        const auto row = [existing](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", existing ? "existing note" : "new note", name)
                   << existing;
        };
        const int kept = existing ? old : 0;
        const int written = existing ? old : fresh;
        // Before it saves over a note, the window reads it again to see that it is the one
        // shown: the save's own look-up and close come after.
        const int looked = existing ? 1 : 0;
        row("no fault") << Faults{} << false << true << written;
        row("folder not opened") << Faults{{Call::OpenFolder, EACCES}} << true << false << kept;
        // A look at the note's name that fails is no answer: nothing is made or replaced.
        row("look-up error") << Faults{{Call::LookUp, EIO, looked}} << true << false << kept;
        row("look-up refused") << Faults{{Call::LookUp, EACCES, looked}} << true << false << kept;
        row("unnamed file refused") << Faults{{Call::OpenUnnamed, EIO}} << true << false << kept;
        row("no unnamed files") << Faults{NoUnnamedFiles} << false << true << written;
        row("named file refused") << Faults{NoUnnamedFiles, {Call::OpenNamed, ENOSPC}} << true
                                  << false << kept;
        row("disk full") << Faults{{Call::Write, ENOSPC}} << true << false << kept;
        row("write error") << Faults{{Call::Write, EIO}} << true << false << kept;
        // fsync, not fdatasync: the mode and owner must be on the disk too before the note is
        // placed.
        row("flush error") << Faults{{Call::Fsync, EIO}} << true << false << kept;
        row("flush error, named file")
            << Faults{NoUnnamedFiles, {Call::Fsync, EIO}} << true << false << kept;
        row("link error") << Faults{{Call::Link, EIO}} << true << false << kept;
        // A new note is never put in place by a rename that could replace one.
        const Call rename = existing ? Call::Rename : Call::RenameNoReplace;
        row("rename error, named file")
            << Faults{NoUnnamedFiles, {rename, EIO}} << true << false << kept;
        row("close error, named file")
            << Faults{NoUnnamedFiles, {Call::Close, EIO, looked}} << true << false << kept;
        // Once the note is in place, a failure can only put its durability in doubt.
        row("close error") << Faults{{Call::Close, EIO, looked}} << true << true << written;
        row("folder flush error") << Faults{{Call::FsyncFolder, EIO}} << true << true << written;
    }
    QTest::newRow("new note, made meanwhile by another program")
        << false << Faults{{Call::Link, EEXIST}} << true << false << 0;
    QTest::newRow("new note, named file, made meanwhile by another program")
        << false << Faults{NoUnnamedFiles, {Call::RenameNoReplace, EEXIST}} << true << false << 0;
    QTest::newRow("existing note, mode refused")
        << true << Faults{{Call::Fchmod, EIO}} << true << false << old;
    // A file system without Unix modes refuses them on the file the store has just made.
    for (const int error : {ENOSYS, EOPNOTSUPP}) {
        QTest::addRow("existing note, file system without modes (%d)", error)
            << true << Faults{NoUnnamedFiles, {Call::Fchmod, error}} << false << true << fresh;
    }
    // One that keeps modes and refuses one (root without the capability) refuses the save.
    for (const Faults &faults :
         {Faults{{Call::Fchmod, EPERM}}, Faults{NoUnnamedFiles, {Call::Fchmod, EPERM}}}) {
        QTest::addRow("existing note, mode refused on a file system with modes%s",
                      faults.size() > 1 ? ", named file" : "")
            << true << faults << true << false << old;
    }
    // A file system whose rename cannot replace a file (Debian 13's fusefat): the note is
    // written into, its new content kept whole beside it until then.
    QTest::newRow("existing note, rename cannot replace")
        << true << Faults{{Call::Rename, EEXIST}} << false << true << old;
    QTest::newRow("existing note, rename cannot replace, named file")
        << true << Faults{NoUnnamedFiles, {Call::Rename, EEXIST}} << false << true << old;
    QTest::newRow("existing note, rename error")
        << true << Faults{{Call::Rename, EIO}} << true << false << old;
}

void TestNoteFaults::saveFault()
{
    QFETCH(bool, existing);
    QFETCH(Faults, faults);
    QFETCH(bool, warned);
    QFETCH(bool, saved);
    QFETCH(int, mode);
    NoteFolder folder;
    const QString note = folder.notePath(Today);
    if (existing) {
        QVERIFY(folder.write(Today, OldNote));
        QVERIFY(::chmod(QFile::encodeName(note).constData(), OldMode) == 0);
    }
    Diary diary(folder);
    const QStringList namesBefore = folder.names();
    diary.type(QStringLiteral("Été"));
    const QString typed = diary.box()->toPlainText();
    const QByteArray newNote = existing ? OldNote + "\xc3\x89t\xc3\xa9" : "\xc3\x89t\xc3\xa9\r\n";
    {
        const Injection injection(folder);
        for (const Fault &fault : faults)
            FaultInjection::fail(fault.call, fault.error, fault.skip);
        diary.click("BtValider");
        QCOMPARE(FaultInjection::pendingFaults(), 0);
    }

    QCOMPARE(diary.messenger.warnings.size(), warned ? 1 : 0);
    if (warned) {
        const QString warning = diary.messenger.warnings.first();
        QVERIFY2(warning.startsWith(QStringLiteral("Impossible d'enregistrer le fichier ") + note +
                                    u'\n'),
                 qPrintable(warning));
        QVERIFY2(warning.size() > warning.indexOf(u'\n') + 20, qPrintable(warning));
        // The typing is kept, and said once.
        QVERIFY2(warning.count(QStringLiteral("toujours dans")) == 1, qPrintable(warning));
    }
    QCOMPARE(folder.read(Today), saved      ? std::optional(newNote)
                                 : existing ? std::optional(OldNote)
                                            : std::nullopt);
    QCOMPARE(TestFiles::mode(note) & 07777, mode_t(mode));
    QCOMPARE(folder.names(),
             saved && !existing ? QStringList{QFileInfo(note).fileName()} : namesBefore);
    QCOMPARE(diary.box()->toPlainText(), typed);
    QVERIFY(diary.pendingEdit());
}

void TestNoteFaults::eraseFault_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("erased");
    QTest::newRow("folder not opened") << Call::OpenFolder << EACCES << false;
    QTest::newRow("look-up error") << Call::LookUp << EIO << false;
    QTest::newRow("unlink refused") << Call::Unlink << EACCES << false;
    QTest::newRow("unlink error") << Call::Unlink << EIO << false;
    QTest::newRow("folder flush error") << Call::FsyncFolder << EIO << true;
}

// An erase the system refuses keeps the note and the box; one it cannot make durable says so.
void TestNoteFaults::eraseFault()
{
    QFETCH(Call, call);
    QFETCH(int, error);
    QFETCH(bool, erased);
    NoteFolder folder;
    QVERIFY(folder.write(Today, OldNote));
    Diary diary(folder);
    diary.type(QStringLiteral("frappe"));
    const QString typed = diary.box()->toPlainText();
    {
        const Injection injection(folder);
        // The window's own look comes first, as it reads the note again before it erases it.
        FaultInjection::fail(call, error, call == Call::LookUp ? 1 : 0);
        diary.click("BtEffacer");
        QCOMPARE(FaultInjection::pendingFaults(), 0);
    }

    QCOMPARE(diary.messenger.warnings.size(), 1);
    QVERIFY2(diary.messenger.warnings.first().startsWith(
                 QStringLiteral("Impossible d'effacer le fichier ") + folder.notePath(Today)),
             qPrintable(diary.messenger.warnings.first()));
    QCOMPARE(folder.read(Today), erased ? std::nullopt : std::optional(OldNote));
    QCOMPARE(diary.box()->toPlainText(), typed);
    QVERIFY(diary.pendingEdit());
}

void TestNoteFaults::leftoverSaid_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<Fault>("fault");
    QTest::newRow("new note, write error") << false << Fault{Call::Write, ENOTCONN};
    QTest::newRow("existing note, write error") << true << Fault{Call::Write, ENOTCONN};
    QTest::newRow("existing note, rename error") << true << Fault{Call::Rename, EIO};
}

// A save cut off on a stick, whose hidden file cannot be removed either: the message never says
// that nothing was changed, and names the file left beside the note.
void TestNoteFaults::leftoverSaid()
{
    QFETCH(bool, existing);
    QFETCH(Fault, fault);
    NoteFolder folder;
    if (existing)
        QVERIFY(folder.write(Today, OldNote));
    Diary diary(folder);
    diary.type(QStringLiteral("Été"));
    {
        const Injection injection(folder);
        FaultInjection::fail(NoUnnamedFiles.call, NoUnnamedFiles.error);
        FaultInjection::fail(fault.call, fault.error);
        FaultInjection::fail(Call::Unlink, ENOTCONN);
        diary.click("BtValider");
        QCOMPARE(FaultInjection::pendingFaults(), 0);
    }
    QCOMPARE(diary.messenger.warnings.size(), 1);
    const QString warning = diary.messenger.warnings.first();
    QStringList names = folder.names();
    names.removeOne(QFileInfo(folder.notePath(Today)).fileName());
    QCOMPARE(names.size(), 1);
    QVERIFY2(!warning.contains(QStringLiteral("Rien n'a été modifié")) &&
                 warning.contains(QStringLiteral("« ") + names.first() + QStringLiteral(" »")) &&
                 warning.contains(DiaryWords::systemError(fault.error)),
             qPrintable(warning));
    QCOMPARE(folder.read(Today), existing ? std::optional(OldNote) : std::nullopt);
    QVERIFY(diary.pendingEdit());
}

void TestNoteFaults::checkAfterPlacingFails_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("new note") << false;
    QTest::newRow("existing note") << true;
}

// The look that checks, once the new text has taken the note's name, that the name leads to the
// file written fails: the save says so, and neither that another program replaced the note nor
// that the text is not in it.
void TestNoteFaults::checkAfterPlacingFails()
{
    QFETCH(bool, existing);
    NoteFolder folder;
    if (existing)
        QVERIFY(folder.write(Today, OldNote));
    Diary diary(folder);
    diary.type(QStringLiteral("Été"));
    {
        const Injection injection(folder);
        FaultInjection::fail(Call::StatAt, EIO);
        diary.click("BtValider");
        QCOMPARE(FaultInjection::pendingFaults(), 0);
    }
    QCOMPARE(diary.messenger.warnings.size(), 1);
    const QString warning = diary.messenger.warnings.first();
    QVERIFY2(warning.contains(QStringLiteral("n'a pas pu vérifier")) &&
                 !warning.contains(QStringLiteral("autre programme")) &&
                 !warning.contains(QStringLiteral("n'est pas dans la note")),
             qPrintable(warning));
    QCOMPARE(folder.read(Today),
             existing ? OldNote + "\xc3\x89t\xc3\xa9" : "\xc3\x89t\xc3\xa9\r\n");
    // The window takes the note for its own: the next save asks nothing.
    diary.type(QStringLiteral("!"));
    diary.click("BtValider");
    QVERIFY(diary.messenger.questions.isEmpty());
    QCOMPARE(diary.messenger.warnings.size(), 1);
}

void TestNoteFaults::eraseLookFails_data()
{
    QTest::addColumn<int>("error");
    QTest::newRow("disk error") << EIO;
    QTest::newRow("access refused") << EACCES;
    QTest::newRow("no memory") << ENOMEM;
    QTest::newRow("interrupted") << EINTR;
}

// An erase whose look at the note fails is no erase of nothing: it says why, the note stays.
void TestNoteFaults::eraseLookFails()
{
    QFETCH(int, error);
    NoteFolder folder;
    QVERIFY(folder.write(Today, OldNote));
    EraseResult result;
    {
        const Injection injection(folder);
        FaultInjection::fail(Call::Stat, error);
        result = EraseNote(folder.notePath(Today));
        QCOMPARE(FaultInjection::pendingFaults(), 0);
    }
    QCOMPARE(result.status, EraseResult::Status::Failed);
    QVERIFY2(result.reason.startsWith(QStringLiteral("Le journal ne peut pas voir")) &&
                 result.reason.contains(QStringLiteral("La note est toujours là")),
             qPrintable(result.reason));
    QCOMPARE(folder.read(Today), OldNote);
}

// A save looks at its own note only: its cost does not grow with the folder.
void TestNoteFaults::saveListsNoFolder()
{
    NoteFolder folder;
    QVERIFY(folder.write(Today.addDays(1), "demain"));
    Diary diary(folder);
    const Injection injection(folder);
    diary.type(QStringLiteral("a"));
    diary.click("BtValider"); // new note
    diary.type(QStringLiteral("b"));
    diary.click("BtValider"); // existing note
    QVERIFY(diary.messenger.warnings.isEmpty());
    QCOMPARE(folder.read(Today), QByteArray("ab"));
    const QList<Call> calls = FaultInjection::calls();
    QVERIFY(calls.contains(Call::Rename));
    QVERIFY(!calls.contains(Call::ListFolder));
}

void TestNoteFaults::newNoteNeverReplaces_data()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("unnamed file") << false;
    QTest::newRow("named file") << true;
}

// A new note is put in place by a call that cannot replace a file (link, or a rename that does
// not replace), so that a note made meanwhile by another program is never lost.
void TestNoteFaults::newNoteNeverReplaces()
{
    QFETCH(bool, named);
    NoteFolder folder;
    Diary diary(folder);
    const Injection injection(folder);
    if (named)
        FaultInjection::fail(NoUnnamedFiles.call, NoUnnamedFiles.error);
    diary.type(QStringLiteral("a"));
    diary.click("BtValider");
    QVERIFY(diary.messenger.warnings.isEmpty());
    QCOMPARE(folder.read(Today), QByteArray("a\r\n"));
    const QList<Call> calls = FaultInjection::calls();
    QVERIFY(!calls.contains(Call::Rename));
    QVERIFY(calls.contains(named ? Call::RenameNoReplace : Call::Link));
}

void TestNoteFaults::swappedTemporaryFile_data()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("unnamed file, named for the rename") << false;
    QTest::newRow("named file") << true;
}

// In a folder that others may write, another user puts a file of his own at the save's
// temporary name just before the rename: the save must not be taken for done.
void TestNoteFaults::swappedTemporaryFile()
{
    QFETCH(bool, named);
    NoteFolder folder;
    QVERIFY(folder.write(Today, OldNote));
    Diary diary(folder);
    diary.type(QStringLiteral("Été"));
    const QString typed = diary.box()->toPlainText();
    {
        const Injection injection(folder);
        if (named)
            FaultInjection::fail(NoUnnamedFiles.call, NoUnnamedFiles.error);
        FaultInjection::swapAtRename("le fichier d'un autre\n");
        diary.click("BtValider");
        QCOMPARE(FaultInjection::pendingFaults(), 0);
    }
    QCOMPARE(diary.messenger.warnings.size(), 1);
    QVERIFY2(diary.messenger.warnings.first().contains(
                 QStringLiteral("n'est pas celui que le journal vient d'écrire")),
             qPrintable(diary.messenger.warnings.first()));
    QCOMPARE(folder.read(Today), QByteArray("le fichier d'un autre\n"));
    QCOMPARE(folder.names(), QStringList{QFileInfo(folder.notePath(Today)).fileName()});
    QCOMPARE(diary.box()->toPlainText(), typed);
    QVERIFY(diary.pendingEdit());
}

void TestNoteFaults::newContentKeptOnDisk_data()
{
    QTest::addColumn<bool>("lose");
    QTest::addColumn<Faults>("faults");
    QTest::addColumn<bool>("saved");
    QTest::newRow("written again under the note's name") << true << Faults{} << true;
    QTest::newRow("note's name refused, kept under a hidden name")
        << true << Faults{{Call::OpenNamed, EPERM}} << false;
    // Where rename cannot replace, the note is written into: a write that fails there leaves the
    // new content whole under the temporary name (the first write is the new file's own).
    QTest::newRow("rename cannot replace, the note cannot be written")
        << false << Faults{{Call::Rename, EEXIST}, {Call::Write, EIO, 1}} << false;
    QTest::newRow("rename cannot replace, the note cannot be flushed")
        << false << Faults{{Call::Rename, EEXIST}, {Call::Fsync, EIO, 1}} << false;
    // Opened first by the window, which reads it again before the save, then by the save to
    // write into it, then to read it back.
    QTest::newRow("rename cannot replace, the note cannot be read back")
        << false << Faults{{Call::Rename, EEXIST}, {Call::OpenFile, EACCES, 2}} << false;
}

// A rename over the note that fails and removes both files (Debian 12's fusefat with an accented
// name), or a note that cannot be written into where rename cannot replace: the new content is
// written again under the note's name, or stays whole under a hidden name that the message
// gives; never "Rien n'a été modifié".
void TestNoteFaults::newContentKeptOnDisk()
{
    QFETCH(bool, lose);
    QFETCH(Faults, faults);
    QFETCH(bool, saved);
    NoteFolder folder;
    QVERIFY(folder.write(Today, OldNote));
    Diary diary(folder);
    diary.type(QStringLiteral("Été"));
    const QByteArray newNote = OldNote + "\xc3\x89t\xc3\xa9";
    {
        const Injection injection(folder);
        if (lose)
            FaultInjection::loseAtRename();
        for (const Fault &fault : faults)
            FaultInjection::fail(fault.call, fault.error, fault.skip);
        diary.click("BtValider");
        QCOMPARE(FaultInjection::pendingFaults(), 0);
    }
    const QString noteName = QFileInfo(folder.notePath(Today)).fileName();
    if (saved) {
        QCOMPARE(diary.messenger.warnings, QStringList());
        QCOMPARE(folder.read(Today), newNote);
        QCOMPARE(folder.names(), QStringList{noteName});
        return;
    }
    QCOMPARE(diary.messenger.warnings.size(), 1);
    const QString warning = diary.messenger.warnings.first();
    QVERIFY2(!warning.contains(QStringLiteral("Rien n'a été modifié")), qPrintable(warning));
    // The cause is the failure's own.
    const int error = faults.isEmpty() ? EPERM : faults.last().error;
    QVERIFY2(warning.contains(DiaryWords::systemError(error)), qPrintable(warning));
    QStringList names = folder.names();
    names.removeOne(noteName);
    QCOMPARE(names.size(), 1);
    QVERIFY2(warning.contains(QStringLiteral("« ") + names.first() + QStringLiteral(" »")),
             qPrintable(warning));
    QFile kept(QDir(folder.path()).filePath(names.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), newNote);
    QCOMPARE(diary.box()->toPlainText(), QStringLiteral("la note d'hier\nÉté"));
    QVERIFY(diary.pendingEdit());
}

// The access list and attributes are part of the note: a save that cannot give them to the new
// file fails, and the note keeps them and its bytes.
void TestNoteFaults::attributesRefused()
{
    NoteFolder folder;
    QVERIFY(folder.write(Today, OldNote));
    const QByteArray note = QFile::encodeName(folder.notePath(Today));
    const QByteArray acl = TestFiles::accessList(65534);
    if (::setxattr(note.constData(), "user.orvane.test", "1", 1, 0) != 0 ||
        ::setxattr(note.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()),
                   0) != 0)
        QSKIP("this file system keeps no attributes or access lists");
    Diary diary(folder);
    diary.type(QStringLiteral("Été"));
    {
        const Injection injection(folder);
        FaultInjection::fail(Call::SetAttribute, EIO);
        diary.click("BtValider");
        QCOMPARE(FaultInjection::pendingFaults(), 0);
    }
    QCOMPARE(diary.messenger.warnings.size(), 1);
    QVERIFY2(diary.messenger.warnings.first().contains(QStringLiteral("Rien n'a été modifié")),
             qPrintable(diary.messenger.warnings.first()));
    QCOMPARE(folder.read(Today), OldNote);
    QCOMPARE(TestFiles::attribute(folder.notePath(Today), "system.posix_acl_access"),
             std::optional(acl));
    QCOMPARE(folder.names(), QStringList{QFileInfo(folder.notePath(Today)).fileName()});
    QVERIFY(diary.pendingEdit());
}

// Root without the capability to give a file away (EPERM from fchown) on a file system that
// keeps owners: root's note of a group it belongs to would change groups, so the save fails and
// the note keeps its owner, group and mode.
void TestNoteFaults::ownerRefused()
{
    if (::geteuid() != 0)
        QSKIP("only root joins a group of its choosing");
    const ExtraGroup shared(65534);
    QVERIFY(shared.isSet());
    NoteFolder folder;
    QVERIFY(folder.write(Today, OldNote));
    const QByteArray note = QFile::encodeName(folder.notePath(Today));
    QCOMPARE(::chown(note.constData(), 0, 65534), 0);
    QCOMPARE(::chmod(note.constData(), OldMode), 0);
    Diary diary(folder);
    diary.type(QStringLiteral("Été"));
    {
        const Injection injection(folder);
        FaultInjection::fail(Call::Fchown, EPERM);
        diary.click("BtValider");
        QCOMPARE(FaultInjection::pendingFaults(), 0);
    }
    QCOMPARE(diary.messenger.warnings.size(), 1);
    QCOMPARE(folder.read(Today), OldNote);
    struct stat status = {};
    QCOMPARE(::stat(note.constData(), &status), 0);
    QCOMPARE(status.st_uid, uid_t(0));
    QCOMPARE(status.st_gid, gid_t(65534));
    QCOMPARE(status.st_mode & 07777, OldMode);
    QVERIFY(diary.pendingEdit());
}

void TestNoteFaults::unreadableNoteIsNotReplaced_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("too large") << QStringLiteral("too large");
    QTest::newRow("no permission") << QStringLiteral("no permission");
    QTest::newRow("read error") << QStringLiteral("read error");
}

// A day whose note could not be read shows an empty box; "Valider" must not put that box, or
// what was typed into it, in the note's place. "Effacer" still removes it, and once the day
// loads again, saves work again.
void TestNoteFaults::unreadableNoteIsNotReplaced()
{
    QFETCH(QString, failure);
    if (failure == QStringLiteral("no permission") && TestChild::runAsOrdinaryUser())
        return;
    NoteFolder folder;
    const QString note = folder.notePath(Today);
    QVERIFY(folder.write(Today, OldNote));
    QFile file(note);
    std::optional<Injection> injection;
    if (failure == QStringLiteral("too large")) {
        QVERIFY(file.resize(3LL << 30)); // sparse: takes no room on disk
    } else if (failure == QStringLiteral("no permission")) {
        QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    } else {
        injection.emplace(folder);
        FaultInjection::fail(Call::Read, EIO);
    }
    const qint64 size = QFileInfo(note).size();

    Diary diary(folder);
    QCOMPARE(FaultInjection::pendingFaults(), 0);
    injection.reset();
    QCOMPARE(diary.messenger.warnings,
             QStringList(QStringLiteral("Impossible de lire le fichier ") + note));
    diary.type(QStringLiteral("Z"));
    diary.click("BtValider");
    QCOMPARE(diary.messenger.warnings.size(), 2);
    QVERIFY2(diary.messenger.warnings.last().startsWith(
                 QStringLiteral("Impossible d'enregistrer le fichier ") + note + u'\n'),
             qPrintable(diary.messenger.warnings.last()));
    QVERIFY(diary.messenger.warnings.last().contains(QStringLiteral("n'a pas pu être lue")));
    QCOMPARE(QFileInfo(note).size(), size);
    QCOMPARE(diary.box()->toPlainText(), QStringLiteral("Z"));
    QVERIFY(diary.pendingEdit());

    if (failure == QStringLiteral("read error")) {
        // The note reads again once the day is loaded again, and saves work again.
        diary.click("BtAnnuler");
        QCOMPARE(diary.box()->toPlainText(), QStringLiteral("la note d'hier\n"));
        diary.type(QStringLiteral("!"));
        diary.click("BtValider");
        QCOMPARE(diary.messenger.warnings.size(), 2);
        QCOMPARE(folder.read(Today), OldNote + '!');
    } else {
        diary.click("BtEffacer");
        QCOMPARE(diary.messenger.warnings.size(), 2);
        QCOMPARE(folder.read(Today), std::nullopt);
        QVERIFY(diary.box()->document()->isEmpty());
        QVERIFY(diary.clean());
    }
}

// With too little memory left to show a note that could be read, the diary warns and goes on
// with an empty box instead of dying inside Qt; the note stays as it is, and a save over it says
// that memory was short.
void TestNoteFaults::boxWithoutMemoryForTheNote_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("room"); // MiB
    const QByteArray prose = "Une journée ordinaire, racontée ligne après ligne.\r\n";
    QTest::newRow("prose") << prose << int(16 * 1024 * 1024 / prose.size()) << 100;
    // Lines cost the box far more than their bytes: about 430 bytes each at its peak.
    QTest::newRow("empty lines") << QByteArray("\r\n") << 549000 << 150;
    QTest::newRow("short lines") << QByteArray("abcdefgh\r\n") << 500000 << 150;
}

void TestNoteFaults::boxWithoutMemoryForTheNote()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer needs the whole address space: no limit can be set under it");
#endif
    QFETCH(QByteArray, line);
    QFETCH(int, lines);
    QFETCH(int, room);
    NoteFolder folder;
    // Within the size and line limits.
    const QByteArray note = line.repeated(lines);
    QVERIFY(NoteShape::of(note).fits());
    QVERIFY(folder.write(Today, note));

    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Room for the note's bytes and text, not for the box's layout of it.
        limitAddressSpace(qint64(room) * 1024 * 1024);
        Diary diary(folder);
        const bool warned =
            diary.messenger.warnings ==
            QStringList(QStringLiteral("Impossible de lire le fichier ") + folder.notePath(Today));
        const bool clean = diary.box()->document()->isEmpty() && diary.clean();
        diary.type(QStringLiteral("Z"));
        diary.click("BtValider");
        const bool told = diary.messenger.warnings.size() == 2 &&
                          diary.messenger.warnings.last().contains(QStringLiteral("mémoire"));
        ::_exit(warned && clean && told ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), "the diary died without memory");
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(folder.read(Today), note);
}

// Memory runs out while "Valider" takes the box's text: a message, no abort, the typing kept in
// the box and the note as it was.
void TestNoteFaults::saveWithoutMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer needs the whole address space: no limit can be set under it");
#endif
    NoteFolder folder;
    const QByteArray line = "Une journée ordinaire, racontée ligne après ligne.\r\n";
    const QByteArray note = line.repeated(8 * 1024 * 1024 / line.size());
    QVERIFY(folder.write(Today, note));

    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        Diary diary(folder);
        diary.type(QStringLiteral("Z"));
        const qsizetype length = diary.box()->document()->characterCount();
        // No more address space, and every free block the process holds taken, but for small
        // ones scattered about: far less than the box's 16 MB text.
        const rlimit unlimited = limitAddressSpace(0);
        std::vector<void *> hoard;
        for (size_t size = 1 << 20; size >= 4096; size /= 2) {
            while (void *block = std::malloc(size))
                hoard.push_back(block);
        }
        for (qsizetype i = 0; i < 512 && i < qsizetype(hoard.size()); i += 2)
            std::free(std::exchange(hoard[hoard.size() - 1 - i], nullptr));
        diary.click("BtValider");
        for (void *block : hoard)
            std::free(block);
        ::setrlimit(RLIMIT_AS, &unlimited);
        const bool told =
            diary.messenger.warnings.size() == 1 &&
            diary.messenger.warnings.first().startsWith(
                QStringLiteral("Impossible d'enregistrer le fichier ") + folder.notePath(Today)) &&
            diary.messenger.warnings.first().contains(QStringLiteral("La mémoire manque")) &&
            diary.messenger.warnings.first().contains(QStringLiteral("zone de saisie"));
        const bool kept = diary.box()->document()->characterCount() == length &&
                          diary.box()->toPlainText().endsWith(QStringLiteral("ligne.\nZ")) &&
                          diary.pendingEdit();
        ::_exit(told && kept ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), "the diary died without memory");
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(folder.read(Today), note);
}

// The largest note the diary shows is saved back unchanged; one line more would make a note it
// could not read again, and is refused with the limits named, the note and the typing kept.
void TestNoteFaults::saveBeyondTheLimit()
{
    NoteFolder folder;
    // Empty lines, the dearest to show for their size: as many as the limits take.
    qsizetype fits = 0;
    qsizetype refused = MaximumNoteSize / 2;
    while (refused - fits > 1) {
        const qsizetype middle = fits + (refused - fits) / 2;
        (NoteShape::of(QByteArray("\r\n").repeated(middle)).fits() ? fits : refused) = middle;
    }
    const QByteArray note = QByteArray("\r\n").repeated(fits);
    QVERIFY(folder.write(Today, note));
    Diary diary(folder);
    QVERIFY(diary.messenger.warnings.isEmpty());
    diary.type(QStringLiteral("x\b"));
    diary.click("BtValider");
    QVERIFY(diary.messenger.warnings.isEmpty());
    QCOMPARE(folder.read(Today), note);

    QTest::keyClick(diary.box(), Qt::Key_Return);
    diary.click("BtValider");
    QCOMPARE(diary.messenger.warnings.size(), 1);
    const QString warning = diary.messenger.warnings.first();
    QVERIFY2(warning.startsWith(QStringLiteral("Impossible d'enregistrer le fichier ")) &&
                 warning.contains(QStringLiteral("trop grande")) &&
                 warning.contains(QStringLiteral("64 Mio")) &&
                 warning.contains(QStringLiteral("zone de saisie")),
             qPrintable(warning));
    QCOMPARE(folder.read(Today), note);
    QCOMPARE(diary.box()->blockCount(), NoteShape::of(note).lines + 1);
    QVERIFY(diary.pendingEdit());
}

void TestNoteFaults::changedWhileShown_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("shrinks") << QStringLiteral("shrink") << QByteArray("la note");
    QTest::newRow("grows") << QStringLiteral("grow") << OldNote + "ajout\r\n";
}

// Another program changes the note while the window reads it: the box shows what the file
// holds afterwards, never a tail of spaces nor a cut text, and a save writes that back.
void TestNoteFaults::changedWhileShown()
{
    QFETCH(QString, change);
    QFETCH(QByteArray, shown);
    NoteFolder folder;
    const QString note = folder.notePath(Today);
    QVERIFY(folder.write(Today, OldNote));
    bool changed = false;
    std::optional<Diary> diary;
    {
        const Injection injection(folder);
        FaultInjection::beforeRead([&] {
            if (std::exchange(changed, true))
                return;
            QFile file(note);
            if (change == QStringLiteral("shrink"))
                file.resize(shown.size());
            else if (file.open(QIODevice::Append))
                file.write("ajout\r\n");
        });
        diary.emplace(folder);
    }
    QVERIFY(changed);
    QVERIFY(diary->messenger.warnings.isEmpty());
    QCOMPARE(diary->box()->toPlainText().toUtf8(), QByteArray(shown).replace("\r\n", "\n"));
    diary->type(QStringLiteral("x\b"));
    diary->click("BtValider");
    QVERIFY(diary->messenger.questions.isEmpty());
    QCOMPARE(folder.read(Today), shown);
}

void TestNoteFaults::lookupFails_data()
{
    QTest::addColumn<int>("error");
    QTest::newRow("access refused") << EACCES;
    QTest::newRow("disk error") << EIO;
    QTest::newRow("folder without search permission") << 0;
}

// A look at the note's name that fails for any reason but "no such file" is no proof that the
// day has no note: the read warning, then neither "Valider" nor "Effacer" touches the note, and
// each says why. Once the note can be seen again, the day loads as usual.
void TestNoteFaults::lookupFails()
{
    QFETCH(int, error);
    if (error == 0 && TestChild::runAsOrdinaryUser())
        return;
    NoteFolder folder;
    const QString note = folder.notePath(Today);
    QVERIFY(folder.write(Today, OldNote));
    const PermissionsGuard unlockLater(folder.path());
    std::optional<Injection> injection;
    if (error != 0) {
        injection.emplace(folder);
        FaultInjection::failAlways(Call::Stat, error);
    } else {
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner));
    }

    Diary diary(folder);
    QCOMPARE(diary.messenger.warnings,
             QStringList(QStringLiteral("Impossible de lire le fichier ") + note));
    QVERIFY(diary.box()->document()->isEmpty());
    diary.type(QStringLiteral("Z"));
    diary.click("BtValider");
    diary.click("BtEffacer");
    QCOMPARE(diary.messenger.warnings.size(), 3);
    const QString saving = diary.messenger.warnings.at(1);
    QVERIFY2(saving.startsWith(QStringLiteral("Impossible d'enregistrer le fichier ") + note +
                               QStringLiteral("\nCette note n'a pas pu être lue")) &&
                 saving.contains(QStringLiteral("ne peut pas voir")),
             qPrintable(saving));
    const QString erasing = diary.messenger.warnings.at(2);
    QVERIFY2(erasing.startsWith(QStringLiteral("Impossible d'effacer le fichier ") + note +
                                QStringLiteral("\nLe journal ne peut pas voir")) &&
                 erasing.contains(QStringLiteral("Rien n'a été effacé")),
             qPrintable(erasing));
    QVERIFY(diary.messenger.questions.isEmpty());
    QCOMPARE(diary.box()->toPlainText(), QStringLiteral("Z"));
    QVERIFY(diary.pendingEdit());

    injection.reset();
    QVERIFY(QFile::setPermissions(folder.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(folder.read(Today), OldNote);
    diary.click("BtAnnuler");
    QCOMPARE(diary.box()->toPlainText(), QStringLiteral("la note d'hier\n"));
}

QTEST_MAIN(TestNoteFaults)
#include "tst_notefaults.moc"
