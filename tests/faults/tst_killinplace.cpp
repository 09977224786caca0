#include "diary.h"
#include "faultinjection.h"
#include "interruptedsave.h"
#include "notefolder.h"
#include "notewriter.h"
#include "testdays.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using Call = FaultInjection::Call;

namespace {

const QDate Today = TestDays::usualDay();
// The new text shorter than the old, so that a note written into but not yet cut shows torn.
const QByteArray OldNote = QByteArray("une longue journée\r\n").repeated(50);
const QByteArray NewNote = "court\r\n";

// A file system whose rename never replaces a file (Debian 13's fusefat), with or without
// unnamed files, for the calls made in folder while the object lives.
class InPlaceOnly
{
public:
    InPlaceOnly(const NoteFolder &folder, bool named)
    {
        FaultInjection::watch(QFile::encodeName(folder.path()));
        FaultInjection::failAlways(Call::Rename, EEXIST);
        if (named)
            FaultInjection::failAlways(Call::OpenUnnamed, EOPNOTSUPP);
    }
    ~InPlaceOnly() { FaultInjection::reset(); }
    InPlaceOnly(const InPlaceOnly &) = delete;
    InPlaceOnly &operator=(const InPlaceOnly &) = delete;
};

enum class Ending { Killed, Saved, Failed };

// Saves NewNote over the note in a child process that is killed just before its call number
// index in the folder.
Ending saveKilledAt(const NoteFolder &folder, bool named, qsizetype index)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const InPlaceOnly inPlace(folder, named);
        FaultInjection::killAt(index);
        ::_exit(SaveNote(folder.notePath(Today), QString::fromUtf8(NewNote)).saved ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return Ending::Failed;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return Ending::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Ending::Saved : Ending::Failed;
}

} // namespace

// Where rename cannot replace a file, a save writes into the note while the new text waits whole
// in a hidden file named after the note. Killed at each of its calls in turn, it leaves the old
// note or the new one whole, or the new text whole in that file; the next start then says so and
// offers to take it, and takes it, or leaves both files as they are, at the user's word.
class TestKillInPlace : public QObject
{
    Q_OBJECT

private slots:
    void killedAtEachCall_data();
    void killedAtEachCall();
};

void TestKillInPlace::killedAtEachCall_data()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("named file") << true;
    QTest::newRow("unnamed file") << false;
}

void TestKillInPlace::killedAtEachCall()
{
    QFETCH(bool, named);
    const QString hiddenName = QString::fromUtf8(
        interruptedSaveName(QFile::encodeName(QFileInfo(NoteFolder().notePath(Today)).fileName())));
    int torn = 0;
    int offered = 0;
    qsizetype index = 0;
    for (;; ++index) {
        NoteFolder folder;
        QVERIFY(folder.write(Today, OldNote));
        const Ending ending = saveKilledAt(folder, named, index);
        QVERIFY2(ending != Ending::Failed, qPrintable(QString::number(index)));
        const QString hidden = QDir(folder.path()).filePath(hiddenName);
        const std::optional<QByteArray> note = folder.read(Today);
        const std::optional<QByteArray> kept = TestFiles::read(hidden);
        if (ending == Ending::Saved) {
            QCOMPARE(note, NewNote);
            QCOMPARE(kept, std::nullopt);
            break;
        }
        QVERIFY(note);
        torn += *note != OldNote && *note != NewNote;
        // Whatever the note holds, the newest whole text is found: in the note, or offered.
        const bool waiting = kept == NewNote && *note != NewNote;
        QVERIFY2(waiting || *note == NewNote || *note == OldNote,
                 qPrintable(QStringLiteral("call %1 left a torn note alone").arg(index)));
        QVERIFY2(!kept || *kept == NewNote, qPrintable(QString::number(index)));

        // Every other offer is taken, the others left.
        const bool take = offered % 2 == 0;
        const InPlaceOnly inPlace(folder, named);
        Diary diary(folder, TestDays::usual(), take);
        QCOMPARE(diary.messenger.questions.size(), waiting ? 1 : 0);
        QVERIFY(diary.messenger.warnings.isEmpty());
        if (!waiting)
            continue;
        ++offered;
        const QString question = diary.messenger.questions.first();
        QVERIFY2(
            question.contains(QStringLiteral("« ") + hiddenName + QStringLiteral(" »")) &&
                question.endsWith(QStringLiteral(" | Reprendre le texte | Laisser le fichier")),
            qPrintable(question));
        if (take) {
            QCOMPARE(folder.read(Today), NewNote);
            QCOMPARE(folder.names(), QStringList{QFileInfo(folder.notePath(Today)).fileName()});
            QCOMPARE(diary.box()->toPlainText(), QStringLiteral("court\n"));
            continue;
        }
        QCOMPARE(folder.read(Today), note);
        QCOMPARE(TestFiles::read(hidden), kept);
        // Left, the text is never written over: a save of other typing is refused, and says why.
        diary.type(QStringLiteral("x"));
        diary.click("BtValider");
        QCOMPARE(diary.messenger.warnings.size(), 1);
        QVERIFY2(
            diary.messenger.warnings.first().contains(hiddenName) &&
                diary.messenger.warnings.first().contains(QStringLiteral("Rien n'a été modifié")),
            qPrintable(diary.messenger.warnings.first()));
        QCOMPARE(folder.read(Today), note);
        QCOMPARE(TestFiles::read(hidden), kept);
    }
    qInfo("%lld calls: %d kills left the note torn, %d offered the new text", qlonglong(index),
          torn, offered);
    // The kills reached the moment the note is written into but not yet cut.
    QVERIFY(torn > 0);
}

QTEST_MAIN(TestKillInPlace)
#include "tst_killinplace.moc"
