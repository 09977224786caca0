#include "noteentry.h"
#include "notewriter.h"
#include "readfile.h"
#include "readwords.h"
#include "recordingmessenger.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <grp.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// What other users of a shared folder, and their links, may not make the diary do: write, read
// or erase outside the folder, or erase a note that a save would keep. Only root can make the
// files of several users, so each case is set up as root and run as root or as uid 65534.
class TestOtherUsers : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void linkAtTheNotesName_data();
    void linkAtTheNotesName();
    void eraseKeepsWhatSaveKeeps_data();
    void eraseKeepsWhatSaveKeeps();
    void textNeverShownToOthers_data();
    void textNeverShownToOthers();

private:
    std::optional<QTemporaryDir> m_folder;
};

namespace {

constexpr uid_t User = 65534;    // runs the diary in the cases "as a user"
constexpr uid_t Neighbour = 655; // another user who may write in the shared folder
const QString NoteName = QStringLiteral("jeudi 24 décembre 2026.jnl");

// Runs work in a child process, as uid 65534 without other groups when asUser, and gives back
// its answer; nothing when the child did not answer.
std::optional<QByteArray> run(bool asUser, const std::function<QByteArray()> &work)
{
    int answer[2];
    if (::pipe(answer) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        if (asUser && (::setgroups(0, nullptr) != 0 || ::setresgid(User, User, User) != 0 ||
                       ::setresuid(User, User, User) != 0))
            ::_exit(2);
        const QByteArray message = work();
        const bool sent =
            ::write(answer[1], message.constData(), size_t(message.size())) == message.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(answer[1]);
    QByteArray message;
    char buffer[4096];
    for (ssize_t count; (count = ::read(answer[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, count);
    ::close(answer[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    return message;
}

// A save, a read and an erase of the note at path, each answered on a line of its own.
QByteArray saveReadErase(const QString &path)
{
    const SaveResult saved = SaveNote(path, QStringLiteral("le texte tapé"));
    RecordingMessenger messenger;
    const std::optional<QString> read = ReadFileText(path, messenger);
    const EraseResult erased = EraseNote(path);
    return (saved.saved ? "saved " : "refused ") + saved.reason.toUtf8().replace('\n', ' ') + '\n' +
           (read ? "read " + read->toUtf8()
                 : "unreadable " + messenger.warnings.join(u'|').toUtf8()) +
           '\n' + QByteArray::number(int(erased.status)) + ' ' +
           erased.reason.toUtf8().replace('\n', ' ');
}

bool give(const QString &path, uid_t owner, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::lchown(name.constData(), owner, owner) == 0 && ::chmod(name.constData(), mode) == 0;
}

} // namespace

void TestOtherUsers::init()
{
    if (::geteuid() != 0)
        QSKIP("only root can make the files of several users");
    m_folder.emplace();
    QVERIFY(m_folder->isValid());
    // uid 65534 must be able to reach the folders below.
    QVERIFY(QFile::setPermissions(
        m_folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ExeGroup | QFileDevice::ExeOther));
}

// A link at today's name leads to a file elsewhere that the diary's user could write. It is
// followed only when it belongs to that user or to the folder's owner; another user's link is
// refused by the save, the read and the erase alike, and nothing anywhere changes.
void TestOtherUsers::linkAtTheNotesName_data()
{
    QTest::addColumn<bool>("asUser");
    QTest::addColumn<uint>("folderOwner");
    QTest::addColumn<uint>("linkOwner");
    QTest::addColumn<bool>("followed");
    QTest::newRow("root, a neighbour's link in a shared folder")
        << false << 0u << uint(Neighbour) << false;
    QTest::newRow("root, a neighbour's link in a user's folder")
        << false << uint(User) << uint(Neighbour) << false;
    QTest::newRow("root, the folder owner's link") << false << uint(User) << uint(User) << true;
    QTest::newRow("root's own link") << false << uint(User) << 0u << true;
    QTest::newRow("user, a neighbour's link in the user's folder")
        << true << uint(User) << uint(Neighbour) << false;
    QTest::newRow("user, a neighbour's link in a folder of root's")
        << true << 0u << uint(Neighbour) << false;
    QTest::newRow("user's own link") << true << uint(User) << uint(User) << true;
    QTest::newRow("user, the folder owner's link") << true << 0u << 0u << true;
}

void TestOtherUsers::linkAtTheNotesName()
{
    QFETCH(bool, asUser);
    QFETCH(uint, folderOwner);
    QFETCH(uint, linkOwner);
    QFETCH(bool, followed);
    const QDir top(m_folder->path());
    QVERIFY(top.mkdir(QStringLiteral("notes")) && top.mkdir(QStringLiteral("ailleurs")));
    const QString notes = top.filePath(QStringLiteral("notes"));
    const QString elsewhere = top.filePath(QStringLiteral("ailleurs"));
    // Both folders are open to all, so that rights never stop what the link rule must stop.
    QVERIFY(give(notes, folderOwner, 0777));
    QVERIFY(give(elsewhere, Neighbour, 0777));
    // The user's own note there, that anyone may write.
    const QString target = elsewhere + QStringLiteral("/cible");
    QVERIFY(TestFiles::write(target, "le fichier visé\n"));
    QVERIFY(give(target, asUser ? User : 0, 0666));
    const QString note = notes + u'/' + NoteName;
    QVERIFY(QFile::link(target, note));
    QCOMPARE(::lchown(QFile::encodeName(note).constData(), linkOwner, linkOwner), 0);
    const QMap<QString, QByteArray> before = TestFiles::snapshot(m_folder->path());

    const std::optional<QByteArray> answer = run(asUser, [&note] { return saveReadErase(note); });
    QVERIFY(answer);
    const QList<QByteArray> lines = answer->split('\n');
    QCOMPARE(lines.size(), 3);
    if (followed) {
        QVERIFY2(lines[0] == "saved ", answer->constData());
        QCOMPARE(lines[1], QByteArray("read le texte tap\xc3\xa9"));
        QCOMPARE(lines[2], QByteArray::number(int(EraseResult::Status::Erased)) + ' ');
        // The link went; the note it led to holds the text.
        QCOMPARE(TestFiles::read(target), QByteArray("le texte tap\xc3\xa9"));
        QCOMPARE(TestFiles::mode(note), mode_t(0));
        return;
    }
    const QByteArray refusal = DiaryWords::foreignLink().toUtf8();
    QVERIFY2(lines[0].startsWith("refused " + refusal), answer->constData());
    QCOMPARE(lines[1], "unreadable " + QStringLiteral("Impossible de lire le fichier ").toUtf8() +
                           QFile::encodeName(note));
    QVERIFY2(lines[2].startsWith(QByteArray::number(int(EraseResult::Status::Failed)) + ' ' +
                                 refusal + " La note est toujours là : "),
             answer->constData());
    QCOMPARE(TestFiles::snapshot(m_folder->path()), before);
}

// "Effacer" refuses, for the same reason, every note that "Valider" would not replace for its
// rights; a note that its user may write but not read can still go.
void TestOtherUsers::eraseKeepsWhatSaveKeeps_data()
{
    QTest::addColumn<bool>("asUser");
    QTest::addColumn<uint>("noteOwner");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("refusal");
    const QString readOnly =
        QStringLiteral("La note est en lecture seule ; elle est laissée telle quelle.");
    const QString notAllowed = QStringLiteral(
        "Vous n'avez pas le droit de modifier cette note ; elle est laissée telle quelle.");
    QTest::newRow("root, read-only note") << false << 0u << 0444 << readOnly;
    QTest::newRow("root, a user's read-only note") << false << uint(User) << 0400 << readOnly;
    QTest::newRow("user, read-only note") << true << uint(User) << 0444 << readOnly;
    QTest::newRow("user, a neighbour's note") << true << uint(Neighbour) << 0644 << notAllowed;
    QTest::newRow("user, a neighbour's note for his group")
        << true << uint(Neighbour) << 0664 << notAllowed;
    QTest::newRow("user, unreadable note of the user's") << true << uint(User) << 0200 << QString();
}

void TestOtherUsers::eraseKeepsWhatSaveKeeps()
{
    QFETCH(bool, asUser);
    QFETCH(uint, noteOwner);
    QFETCH(int, mode);
    QFETCH(QString, refusal);
    // A folder that everyone may write, as a group's folder is for its members.
    const QString notes = m_folder->filePath(QStringLiteral("groupe"));
    QVERIFY(QDir().mkdir(notes));
    QVERIFY(give(notes, 0, 0777));
    const QString note = notes + u'/' + NoteName;
    QVERIFY(TestFiles::write(note, "la note\r\n"));
    QVERIFY(give(note, noteOwner, mode_t(mode)));
    const QMap<QString, QByteArray> before = TestFiles::snapshot(m_folder->path());

    const std::optional<QByteArray> answer = run(asUser, [&note] {
        const SaveResult saved = SaveNote(note, QStringLiteral("autre"));
        return saved.saved ? QByteArray("saved")
                           : "refused " + saved.reason.section(u'\n', 0, 0).toUtf8();
    });
    QVERIFY(answer);
    if (!refusal.isEmpty()) {
        QCOMPARE(*answer, "refused " + refusal.toUtf8());
        QCOMPARE(TestFiles::snapshot(m_folder->path()), before);
    } else {
        QCOMPARE(*answer, QByteArray("saved"));
    }

    const std::optional<QByteArray> erased = run(asUser, [&note] {
        const EraseResult result = EraseNote(note);
        return QByteArray::number(int(result.status)) + ' ' + result.reason.toUtf8();
    });
    QVERIFY(erased);
    if (refusal.isEmpty()) {
        QCOMPARE(*erased, QByteArray::number(int(EraseResult::Status::Erased)) + ' ');
        QCOMPARE(TestFiles::mode(note), mode_t(0));
    } else {
        QVERIFY2(erased->startsWith(QByteArray::number(int(EraseResult::Status::Failed)) + ' ' +
                                    refusal.toUtf8() + "\nLa note est toujours là : "),
                 erased->constData());
        QCOMPARE(TestFiles::snapshot(m_folder->path()), before);
    }
}

// After a save, only those who could read a fresh note of the user's (0600) can read the text,
// unless the user's own note gave others that right: another user's note, even one open to all,
// is refused; the user's own note of a group he is not in becomes his alone, and he is told.
void TestOtherUsers::textNeverShownToOthers_data()
{
    QTest::addColumn<bool>("asUser");
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("savedMode"); // 0: refused
    QTest::addColumn<QString>("said");
    const QString notYours = QStringLiteral("appartient à un autre utilisateur");
    const QString alone = QStringLiteral("pour vous seul (droits 0600)");
    QTest::newRow("user, own note of his group")
        << true << uint(User) << uint(User) << 0640 << 0640 << QString();
    QTest::newRow("user, own note open to all")
        << true << uint(User) << uint(User) << 0666 << 0666 << QString();
    QTest::newRow("user, own note of a group he is not in")
        << true << uint(User) << 0u << 0640 << 0600 << alone;
    QTest::newRow("user, a neighbour's empty note open to all")
        << true << uint(Neighbour) << uint(Neighbour) << 0666 << 0 << notYours;
    QTest::newRow("root, a user's private note")
        << false << uint(User) << uint(User) << 0600 << 0 << notYours;
    QTest::newRow("root, a neighbour's note open to all")
        << false << uint(Neighbour) << uint(Neighbour) << 0666 << 0 << notYours;
    QTest::newRow("root, own note of a group it is not in")
        << false << 0u << uint(Neighbour) << 0640 << 0600 << alone;
    QTest::newRow("root, own note of its group") << false << 0u << 0u << 0640 << 0640 << QString();
}

void TestOtherUsers::textNeverShownToOthers()
{
    QFETCH(bool, asUser);
    QFETCH(uint, owner);
    QFETCH(uint, group);
    QFETCH(int, mode);
    QFETCH(int, savedMode);
    QFETCH(QString, said);
    // A folder that everyone may write, where another user may plant a note.
    const QString notes = m_folder->filePath(QStringLiteral("partage"));
    QVERIFY(QDir().mkdir(notes));
    QVERIFY(give(notes, 0, 0777));
    const QString note = notes + u'/' + NoteName;
    QVERIFY(TestFiles::write(note, "la note\r\n"));
    const QByteArray path = QFile::encodeName(note);
    QCOMPARE(::chown(path.constData(), owner, group), 0);
    QCOMPARE(::chmod(path.constData(), mode_t(mode)), 0);
    const QMap<QString, QByteArray> before = TestFiles::snapshot(m_folder->path());

    const std::optional<QByteArray> answer = run(asUser, [&note] {
        const SaveResult saved = SaveNote(note, QStringLiteral("secret"));
        return (saved.saved ? "saved " + saved.notice : "refused " + saved.reason).toUtf8();
    });
    QVERIFY(answer);
    QVERIFY2(answer->contains(said.toUtf8()), answer->constData());
    if (savedMode == 0) {
        QVERIFY2(answer->startsWith("refused ") && answer->contains("laissée telle quelle"),
                 answer->constData());
        QCOMPARE(TestFiles::snapshot(m_folder->path()), before);
        return;
    }
    QVERIFY2(answer->startsWith("saved "), answer->constData());
    QCOMPARE(said.isEmpty(), *answer == "saved ");
    QCOMPARE(TestFiles::read(note), QByteArray("secret"));
    struct stat status = {};
    QCOMPARE(::stat(path.constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(savedMode));
    QCOMPARE(status.st_uid, uid_t(owner));
    // Kept, or the user's own.
    QCOMPARE(status.st_gid, gid_t(savedMode == mode ? group : (asUser ? User : 0)));
}

QTEST_GUILESS_MAIN(TestOtherUsers)
#include "tst_otherusers.moc"
