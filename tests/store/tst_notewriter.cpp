#include "codepage.h"
#include "extragroup.h"
#include "fatmount.h"
#include "notewriter.h"
#include "permissionsguard.h"
#include "readfile.h"
#include "recordingmessenger.h"
#include "testchild.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

Q_DECLARE_METATYPE(NoteCoding)

class TestNoteWriter : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void routes_data();
    void routes();
    void codePage_data();
    void codePage();
    void modes_data();
    void modes();
    void readOnlyNoteIsKept_data();
    void readOnlyNoteIsKept();
    void ownerAndGroupKept();
    void accessListAndAttributesKept();
    void userFilesBesideTheNote();
    void fatFileSystem_data();
    void fatFileSystem();
    void readOnlyDisk();
    void throughSymbolicLink_data();
    void throughSymbolicLink();
    void otherEntryWithTheName_data();
    void otherEntryWithTheName();
    void refused_data();
    void refused();
    void fileSizeLimit_data();
    void fileSizeLimit();

    void erase_data();
    void erase();
    void eraseRefused();

private:
    QString notePath() const;

    std::optional<QTemporaryDir> m_folder;
};

namespace {

// Puts an entry at the note's path in folder; false when it could not.
using MakeEntry = std::function<bool(const QDir &folder, const QString &notePath)>;

const QString NoteName = QStringLiteral("jeudi 24 décembre 2026.jnl");

// Sets the process's file-creation mask for the life of the object.
class UmaskScope
{
public:
    explicit UmaskScope(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_old); }
    UmaskScope(const UmaskScope &) = delete;
    UmaskScope &operator=(const UmaskScope &) = delete;

private:
    mode_t m_old;
};

// Runs SaveNote in a child process that may not make a file longer than limit bytes and
// ignores SIGXFSZ, so that writing past it fails with EFBIG as a full quota would.
SaveResult saveUnderFileSizeLimit(const QString &path, const QString &text, rlim_t limit)
{
    int answer[2];
    if (::pipe(answer) != 0)
        return {true, QStringLiteral("no pipe")};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
        const SaveResult result = SaveNote(path, text);
        const QByteArray message = (result.saved ? "1" : "0") + result.reason.toUtf8();
        const bool sent = ::write(answer[1], message.constData(), message.size()) == message.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(answer[1]);
    QByteArray message;
    char buffer[256];
    for (ssize_t count; (count = ::read(answer[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, count);
    ::close(answer[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || message.isEmpty())
        return {true, QStringLiteral("the child process did not answer")};
    return {message.startsWith('1'), QString::fromUtf8(message.mid(1))};
}

} // namespace

void TestNoteWriter::init()
{
    m_folder.emplace();
    QVERIFY(m_folder->isValid());
}

QString TestNoteWriter::notePath() const
{
    return m_folder->filePath(NoteName);
}

// A new note is the text and CR LF; an existing one becomes the text alone, nothing of its old
// content left.
void TestNoteWriter::routes_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("new, empty box") << false << QByteArray() << QString() << QByteArray("\r\n");
    QTest::newRow("new, text") << false << QByteArray() << QStringLiteral("abc")
                               << QByteArray("abc\r\n");
    QTest::newRow("new, several lines")
        << false << QByteArray() << QStringLiteral("Noël\r\nà Lyon\r\n")
        << QByteArray("No\xC3\xABl\r\n\xC3\xA0 Lyon\r\n\r\n");
    QTest::newRow("new, escaped byte")
        << false << QByteArray() << QStringLiteral("caf") + QChar(0xDCE9)
        << QByteArray("caf\xE9\r\n");
    QTest::newRow("existing, unchanged")
        << true << QByteArray("abc\r\n") << QStringLiteral("abc\r\n") << QByteArray("abc\r\n");
    QTest::newRow("existing, longer old file") << true << QByteArray("0123456789\r\nabcdef\r\n")
                                               << QStringLiteral("ab") << QByteArray("ab");
    QTest::newRow("existing, emptied")
        << true << QByteArray("abc\r\n") << QString() << QByteArray();
    QTest::newRow("existing empty file")
        << true << QByteArray() << QStringLiteral("x\ny\r") << QByteArray("x\ny\r");
    const QByteArray foreign("\x93"
                             "caf\xE9\x94\r\n\xF0\x9F",
                             11);
    QTest::newRow("existing, foreign bytes kept")
        << true << foreign << CodePage::toText(foreign) << foreign;
}

void TestNoteWriter::routes()
{
    QFETCH(bool, existing);
    QFETCH(QByteArray, old);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    if (existing)
        QVERIFY(TestFiles::write(notePath(), old));

    const SaveResult result = SaveNote(notePath(), text);
    QVERIFY2(result.saved, qPrintable(result.reason));
    QCOMPARE(result.reason, QString());
    QCOMPARE(TestFiles::read(notePath()), bytes);
    QCOMPARE(QDir(m_folder->path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{NoteName});
}

void TestNoteWriter::codePage_data()
{
    QTest::addColumn<std::optional<QByteArray>>("old");
    QTest::addColumn<QString>("text");
    QTest::addColumn<NoteCoding>("coding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("becameUtf8");
    const std::optional<QByteArray> windowsNote("caf\xE9 \x80\r\n");
    const QString windowsText = QStringLiteral("café €\r\n");
    const NoteCoding windows = NoteCoding::Windows1252;
    QTest::newRow("Windows-1252, accents added")
        << windowsNote << windowsText + QStringLiteral("été") << windows
        << QByteArray("caf\xE9 \x80\r\n\xE9t\xE9") << false;
    QTest::newRow("Windows-1252, a Greek letter added")
        << windowsNote << windowsText + QStringLiteral("λ") << windows
        << QByteArray("caf\xC3\xA9 \xE2\x82\xAC\r\n\xCE\xBB") << true;
    QTest::newRow("new note in Windows-1252")
        << std::optional<QByteArray>() << QStringLiteral("été") << windows
        << QByteArray("\xE9t\xE9\r\n") << false;
    QTest::newRow("UTF-8") << windowsNote << QStringLiteral("été") << NoteCoding::Utf8
                           << QByteArray("\xC3\xA9t\xC3\xA9") << false;
}

// The text is saved in the coding it was read in while that can keep it, and the result says in
// which, and whether the note has just gone to UTF-8.
void TestNoteWriter::codePage()
{
    QFETCH(std::optional<QByteArray>, old);
    QFETCH(QString, text);
    QFETCH(NoteCoding, coding);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, becameUtf8);
    if (old)
        QVERIFY(TestFiles::write(notePath(), *old));
    const SaveResult result = SaveNote(notePath(), text, coding);
    QVERIFY2(result.saved, qPrintable(result.reason));
    QCOMPARE(TestFiles::read(notePath()), bytes);
    QCOMPARE(result.becameUtf8, becameUtf8);
    QCOMPARE(result.coding, becameUtf8 ? NoteCoding::Utf8 : coding);
}

// A new note is for its owner alone whatever the umask; a note saved over keeps its exact mode.
void TestNoteWriter::modes_data()
{
    QTest::addColumn<std::optional<int>>("oldMode");
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("mode");
    for (const int umask : {022, 0, 077, 0277})
        QTest::addRow("new note, umask %03o", umask) << std::optional<int>() << umask << 0600;
    for (const int mode : {0600, 0640, 0644, 0664, 0666, 0660, 02664})
        QTest::addRow("note of mode %04o", mode) << std::optional(mode) << 077 << mode;
}

void TestNoteWriter::modes()
{
    QFETCH(std::optional<int>, oldMode);
    QFETCH(int, umask);
    QFETCH(int, mode);
    if (oldMode) {
        QVERIFY(TestFiles::write(notePath(), "old\r\n"));
        QCOMPARE(::chmod(QFile::encodeName(notePath()).constData(), mode_t(*oldMode)), 0);
    }

    const UmaskScope mask{mode_t(umask)};
    const SaveResult result = SaveNote(notePath(), QStringLiteral("new"));
    QVERIFY2(result.saved, qPrintable(result.reason));
    QCOMPARE(TestFiles::mode(notePath()) & 07777, mode_t(mode));
    QCOMPARE(TestFiles::read(notePath()), oldMode ? QByteArray("new") : QByteArray("new\r\n"));
}

// A note without its owner's write bit is never replaced, not even by root, who may write
// anything: its mode and bytes stay.
void TestNoteWriter::readOnlyNoteIsKept_data()
{
    QTest::addColumn<int>("mode");
    for (const int mode : {0400, 0444, 0466, 0000})
        QTest::addRow("%04o", mode) << mode;
}

void TestNoteWriter::readOnlyNoteIsKept()
{
    QFETCH(int, mode);
    QVERIFY(TestFiles::write(notePath(), "old\r\n"));
    QCOMPARE(::chmod(QFile::encodeName(notePath()).constData(), mode_t(mode)), 0);
    const QMap<QString, QByteArray> before = TestFiles::snapshot(m_folder->path());

    const SaveResult result = SaveNote(notePath(), QStringLiteral("new"));
    QVERIFY(!result.saved);
    QVERIFY2(result.reason.startsWith(
                 QStringLiteral("La note est en lecture seule ; elle est laissée telle quelle.\n"
                                "Demandez le droit de modifier la note")),
             qPrintable(result.reason));
    QCOMPARE(TestFiles::snapshot(m_folder->path()), before);
}

// The user's note shared with a group he belongs to, other than his own, stays the group's.
void TestNoteWriter::ownerAndGroupKept()
{
    if (::geteuid() != 0)
        QSKIP("only root may join a group of its choosing");
    const ExtraGroup shared(65534);
    QVERIFY(shared.isSet());
    QVERIFY(TestFiles::write(notePath(), "old\r\n"));
    const QByteArray path = QFile::encodeName(notePath());
    QCOMPARE(::chown(path.constData(), 0, 65534), 0);
    QCOMPARE(::chmod(path.constData(), 0664), 0);

    const SaveResult result = SaveNote(notePath(), QStringLiteral("new"));
    QVERIFY2(result.saved, qPrintable(result.reason));
    QCOMPARE(result.notice, QString());
    struct stat status = {};
    QCOMPARE(::stat(path.constData(), &status), 0);
    QCOMPARE(status.st_uid, uid_t(0));
    QCOMPARE(status.st_gid, gid_t(65534));
    QCOMPARE(status.st_mode & 07777, mode_t(0664));
    QCOMPARE(TestFiles::read(notePath()), QByteArray("new"));
}

// A note shared through an access list (an entry for another user) and carrying a user's
// attribute keeps both, and its mode, whose group bits are the list's mask.
void TestNoteWriter::accessListAndAttributesKept()
{
    QVERIFY(TestFiles::write(notePath(), "old\r\n"));
    const QByteArray path = QFile::encodeName(notePath());
    const QByteArray attribute = "rangée dans « vacances »";
    if (::setxattr(path.constData(), "user.orvane.test", attribute.constData(),
                   size_t(attribute.size()), 0) != 0)
        QSKIP("this file system keeps no user attributes");
    const QByteArray acl = TestFiles::accessList(65534);
    QCOMPARE(::setxattr(path.constData(), "system.posix_acl_access", acl.constData(),
                        size_t(acl.size()), 0),
             0);
    const mode_t mode = TestFiles::mode(notePath());

    const SaveResult result = SaveNote(notePath(), QStringLiteral("new"));
    QVERIFY2(result.saved, qPrintable(result.reason));
    QCOMPARE(TestFiles::read(notePath()), QByteArray("new"));
    QCOMPARE(TestFiles::mode(notePath()), mode);
    QCOMPARE(TestFiles::attribute(notePath(), "system.posix_acl_access"), std::optional(acl));
    QCOMPARE(TestFiles::attribute(notePath(), "user.orvane.test"), std::optional(attribute));
}

// Saving and erasing touch the note alone: the user's copies, backups and look-alike names
// beside it, and even an earlier save's own leftover, stay byte for byte.
void TestNoteWriter::userFilesBesideTheNote()
{
    const QDir folder(m_folder->path());
    const QStringList userFiles = {
        NoteName + QStringLiteral(".backup"),
        NoteName + QStringLiteral(".copie1"),
        NoteName + QStringLiteral(".ancien"),
        NoteName + QStringLiteral(".ABC123"),
        NoteName + u'~',
        u'.' + NoteName + QStringLiteral(".swp"),
        QStringLiteral("vendredi 25 décembre 2026.jnl.backup"),
        QStringLiteral(".orvane-save-abc123"),
    };
    for (const QString &name : userFiles)
        QVERIFY(TestFiles::write(folder.filePath(name), name.toUtf8() + "\r\n"));
    QVERIFY(QFile::link(folder.filePath(userFiles.first()),
                        folder.filePath(QStringLiteral("lien vers la copie"))));
    const QMap<QString, QByteArray> files = TestFiles::snapshot(m_folder->path());

    for (const QString &text : {QStringLiteral("première"), QStringLiteral("seconde")}) {
        const SaveResult result = SaveNote(notePath(), text);
        QVERIFY2(result.saved, qPrintable(result.reason));
        QMap<QString, QByteArray> now = TestFiles::snapshot(m_folder->path());
        QVERIFY(now.remove(NoteName) == 1);
        QCOMPARE(now, files);
    }
    QCOMPARE(EraseNote(notePath()).status, EraseResult::Status::Erased);
    QCOMPARE(TestFiles::snapshot(m_folder->path()), files);
}

// On a real FAT file system (mounted through FUSE, which root may do) there are no Unix modes and
// no unnamed files; some releases' fusefat cannot rename over a file (EEXIST), or lose both files
// when one is renamed onto an accented name, or refuse accented names. Whatever the release, new
// notes are made or refused with nothing made, notes made by another system are replaced,
// everything is erased, and nothing is left behind.
void TestNoteWriter::fatFileSystem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("madeElsewhere");
    for (const QString &name : {QStringLiteral("lundi 30 novembre 2026.jnl"), NoteName}) {
        const QByteArray kind = name == NoteName ? "accented name" : "plain name";
        QTest::addRow("%s, new note", kind.constData()) << name << false;
        QTest::addRow("%s, note made by another system", kind.constData()) << name << true;
    }
}

void TestNoteWriter::fatFileSystem()
{
    QFETCH(QString, name);
    QFETCH(bool, madeElsewhere);
    const QString image = m_folder->filePath(QStringLiteral("cle.img"));
    const QString mount = m_folder->filePath(QStringLiteral("cle"));
    QVERIFY(QDir().mkdir(mount));
    QMap<QString, QByteArray> files;
    if (madeElsewhere)
        files.insert(name, "faite ailleurs\r\n");
    FatMount fat(image, mount, files);
    if (!fat.isMounted())
        QSKIP(qPrintable(QStringLiteral("no FAT file system can be mounted here: ") + fat.why()));
    const QString path = mount + u'/' + name;
    const auto names = [&mount] {
        return QDir(mount).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    QCOMPARE(TestFiles::read(path),
             madeElsewhere ? std::optional<QByteArray>("faite ailleurs\r\n") : std::nullopt);

    if (!madeElsewhere) {
        const SaveResult created = SaveNote(path, QStringLiteral("sur la clé"));
        if (!created.saved) {
            // Only a name that the file system cannot make may be refused, and then nothing is.
            QVERIFY2(name == NoteName, qPrintable(created.reason));
            QVERIFY2(created.reason.startsWith(QStringLiteral(
                         "Le système de fichiers de ce disque n'accepte pas le nom de la note")),
                     qPrintable(created.reason));
            QCOMPARE(names(), QStringList());
            return;
        }
        QCOMPARE(TestFiles::read(path), QByteArray("sur la cl\xc3\xa9\r\n"));
    }
    const SaveResult replaced = SaveNote(path, QStringLiteral("remplacée"));
    QVERIFY2(replaced.saved, qPrintable(replaced.reason));
    QCOMPARE(TestFiles::read(path), QByteArray("remplac\xc3\xa9\x65"));
    QCOMPARE(names(), QStringList{name});
    QCOMPARE(EraseNote(path).status, EraseResult::Status::Erased);
    QCOMPARE(names(), QStringList());
}

// A disk mounted read-only says so, for a new note, a note saved over and an erase alike: the
// note's own rights are not the cause.
void TestNoteWriter::readOnlyDisk()
{
    const QString image = m_folder->filePath(QStringLiteral("cle.img"));
    const QString mount = m_folder->filePath(QStringLiteral("cle"));
    QVERIFY(QDir().mkdir(mount));
    const QString name = QStringLiteral("lundi 30 novembre 2026.jnl");
    FatMount fat(image, mount, {{name, "sur la clé\r\n"}}, true);
    if (!fat.isMounted())
        QSKIP(qPrintable(QStringLiteral("no FAT file system can be mounted here: ") + fat.why()));

    const SaveResult over = SaveNote(mount + u'/' + name, QStringLiteral("autre"));
    const SaveResult created =
        SaveNote(mount + QStringLiteral("/mardi 1 décembre 2026.jnl"), QStringLiteral("autre"));
    const EraseResult erased = EraseNote(mount + u'/' + name);
    for (const QString &reason : {over.reason, created.reason, erased.reason}) {
        QVERIFY2(reason.contains(QStringLiteral("lecture seule")), qPrintable(reason));
        QVERIFY2(!reason.contains(QStringLiteral("pas le droit")), qPrintable(reason));
    }
    QVERIFY(!over.saved);
    QVERIFY(!created.saved);
    QCOMPARE(erased.status, EraseResult::Status::Failed);
    QCOMPARE(TestFiles::read(mount + u'/' + name), QByteArray("sur la cl\xc3\xa9\r\n"));
}

void TestNoteWriter::throughSymbolicLink_data()
{
    QTest::addColumn<bool>("relative");
    QTest::newRow("absolute target") << false;
    // As "ln -s elsewhere/note" makes it: the target is read from the link's folder, not from
    // the diary's working folder.
    QTest::newRow("relative target in a sub-folder") << true;
}

// A note kept elsewhere through a link is read and written where it lies; the link stays a link.
void TestNoteWriter::throughSymbolicLink()
{
    QFETCH(bool, relative);
    const QString target = m_folder->filePath(QStringLiteral("elsewhere/note"));
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("elsewhere")));
    QVERIFY(TestFiles::write(target, "old text\r\n"));
    const QByteArray written = relative ? QByteArray("elsewhere/note") : QFile::encodeName(target);
    QCOMPARE(::symlink(written.constData(), QFile::encodeName(notePath()).constData()), 0);

    RecordingMessenger messenger;
    QCOMPARE(ReadFileText(notePath(), messenger), std::optional(QStringLiteral("old text\r\n")));
    QCOMPARE(messenger.warnings, QStringList());
    const SaveResult result = SaveNote(notePath(), QStringLiteral("new text\r\n"));
    QVERIFY2(result.saved, qPrintable(result.reason));
    QVERIFY(S_ISLNK(TestFiles::mode(notePath())));
    QCOMPARE(QFile::symLinkTarget(notePath()), target);
    QCOMPARE(TestFiles::read(target), QByteArray("new text\r\n"));
    QCOMPARE(
        QDir(m_folder->filePath(QStringLiteral("elsewhere"))).entryList(QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("note")});
}

// Something other than a note under the note's name is never touched, and the save fails.
void TestNoteWriter::otherEntryWithTheName_data()
{
    QTest::addColumn<MakeEntry>("make");
    QTest::newRow("directory") << MakeEntry([](const QDir &folder, const QString &path) {
        return folder.mkdir(path) && TestFiles::write(path + QStringLiteral("/inside"), "keep");
    });
    QTest::newRow("FIFO") << MakeEntry(
        [](const QDir &, const QString &path) { return TestFiles::makeFifo(path); });
    QTest::newRow("dangling link") << MakeEntry([](const QDir &folder, const QString &path) {
        return QFile::link(folder.filePath(QStringLiteral("nowhere")), path);
    });
    QTest::newRow("link to a directory") << MakeEntry([](const QDir &folder, const QString &path) {
        return folder.mkdir(QStringLiteral("sub")) &&
               QFile::link(folder.filePath(QStringLiteral("sub")), path);
    });
}

void TestNoteWriter::otherEntryWithTheName()
{
    QFETCH(MakeEntry, make);
    QVERIFY(make(QDir(m_folder->path()), notePath()));
    const QMap<QString, QByteArray> before = TestFiles::snapshot(m_folder->path());

    const SaveResult result = SaveNote(notePath(), QStringLiteral("text"));
    QVERIFY(!result.saved);
    QVERIFY(!result.reason.isEmpty());
    QCOMPARE(TestFiles::snapshot(m_folder->path()), before);
}

// Where the user may not write, the save fails with the system's reason and changes nothing.
void TestNoteWriter::refused_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("noteMode");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("cause");
    const QString readOnly = QStringLiteral("La note est en lecture seule");
    QTest::newRow("read-only note") << true << 0400 << 0700 << readOnly;
    QTest::newRow("read-only note for all") << true << 0444 << 0700 << readOnly;
    // The save needs a new file beside the note: the folder is the cause, not the note.
    QTest::newRow("note in a read-only folder")
        << true << 0600 << 0500
        << QStringLiteral("Le dossier de la note ne permet pas d'y créer un fichier (l'accès est "
                          "refusé)");
    QTest::newRow("new note in a read-only folder")
        << false << 0 << 0500
        << QStringLiteral("La note ne peut pas être créée dans son dossier : l'accès est refusé.");
}

void TestNoteWriter::refused()
{
    if (TestChild::runAsOrdinaryUser())
        return;
    QFETCH(bool, existing);
    QFETCH(int, noteMode);
    QFETCH(int, folderMode);
    QFETCH(QString, cause);
    const QString folder = m_folder->filePath(QStringLiteral("notes"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + u'/' + NoteName;
    if (existing) {
        QVERIFY(TestFiles::write(path, "old note\r\n"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(noteMode)), 0);
    }
    const PermissionsGuard guard(folder);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
    const QMap<QString, QByteArray> before = TestFiles::snapshot(m_folder->path());

    const SaveResult result = SaveNote(path, QStringLiteral("new note"));
    QVERIFY(!result.saved);
    // The cause, then what the user can do.
    QVERIFY2(result.reason.startsWith(cause), qPrintable(result.reason));
    QVERIFY2(result.reason.contains(QStringLiteral("\nDemandez le droit de modifier")),
             qPrintable(result.reason));
    QCOMPARE(TestFiles::snapshot(m_folder->path()), before);
}

// A disk that fills up part-way through a save leaves the former note as it was.
void TestNoteWriter::fileSizeLimit_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("existing note") << true;
    QTest::newRow("new note") << false;
}

void TestNoteWriter::fileSizeLimit()
{
    QFETCH(bool, existing);
    if (existing)
        QVERIFY(TestFiles::write(notePath(), "old note\r\n"));
    const QMap<QString, QByteArray> before = TestFiles::snapshot(m_folder->path());

    const SaveResult result = saveUnderFileSizeLimit(notePath(), QString(200000, u'é'), 64 * 1024);
    QVERIFY(!result.saved);
    QVERIFY(!result.reason.isEmpty());
    QCOMPARE(TestFiles::snapshot(m_folder->path()), before);
}

void TestNoteWriter::erase_data()
{
    QTest::addColumn<MakeEntry>("make");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("left");
    using Status = EraseResult::Status;
    const auto nothing = [](const QDir &, const QString &) { return true; };
    QTest::newRow("no note") << MakeEntry(nothing) << int(Status::NoNote) << QStringList();
    QTest::newRow("note") << MakeEntry([](const QDir &, const QString &path) {
        return TestFiles::write(path, "x\r\n");
    }) << int(Status::Erased)
                          << QStringList();
    QTest::newRow("empty note") << MakeEntry([](const QDir &, const QString &path) {
        return TestFiles::write(path, {});
    }) << int(Status::Erased) << QStringList();
    QTest::newRow("link to a note") << MakeEntry([](const QDir &folder, const QString &path) {
        return TestFiles::write(folder.filePath(QStringLiteral("target")), "x") &&
               QFile::link(folder.filePath(QStringLiteral("target")), path);
    }) << int(Status::Erased) << QStringList{QStringLiteral("target")};
    QTest::newRow("directory") << MakeEntry([](const QDir &folder, const QString &path) {
        return folder.mkdir(path);
    }) << int(Status::NoNote) << QStringList{NoteName};
    QTest::newRow("dangling link") << MakeEntry([](const QDir &folder, const QString &path) {
        return QFile::link(folder.filePath(QStringLiteral("nowhere")), path);
    }) << int(Status::NoNote) << QStringList{NoteName};
}

// Erasing removes the note only; when there is none, nothing on disk changes.
void TestNoteWriter::erase()
{
    QFETCH(MakeEntry, make);
    QFETCH(int, status);
    QFETCH(QStringList, left);
    QVERIFY(
        TestFiles::write(m_folder->filePath(QStringLiteral("vendredi 25 décembre 2026.jnl")), "y"));
    QVERIFY(make(QDir(m_folder->path()), notePath()));
    QMap<QString, QByteArray> expected = TestFiles::snapshot(m_folder->path());
    if (status == int(EraseResult::Status::Erased))
        expected.remove(NoteName);

    const EraseResult result = EraseNote(notePath());
    QCOMPARE(int(result.status), status);
    QCOMPARE(result.reason, QString());
    QCOMPARE(TestFiles::snapshot(m_folder->path()), expected);
    QStringList names =
        QDir(m_folder->path())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeOne(QStringLiteral("vendredi 25 décembre 2026.jnl"));
    QCOMPARE(names, left);
}

// A note the system refuses to delete is reported with the system's reason and stays.
void TestNoteWriter::eraseRefused()
{
    if (TestChild::runAsOrdinaryUser())
        return;
    const QString folder = m_folder->filePath(QStringLiteral("notes"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + u'/' + NoteName;
    QVERIFY(TestFiles::write(path, "keep\r\n"));
    const PermissionsGuard guard(folder);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0500), 0);

    const EraseResult result = EraseNote(path);
    QCOMPARE(result.status, EraseResult::Status::Failed);
    QVERIFY(!result.reason.isEmpty());
    QCOMPARE(TestFiles::read(path), QByteArray("keep\r\n"));
}

QTEST_GUILESS_MAIN(TestNoteWriter)
#include "tst_notewriter.moc"
