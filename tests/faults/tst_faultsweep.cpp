#include "diary.h"
#include "faultinjection.h"
#include "notefolder.h"
#include "readwords.h"
#include "testdays.h"
#include "testfiles.h"
#include "useractions.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <optional>

using Call = FaultInjection::Call;
Q_DECLARE_METATYPE(Call)

namespace {

const QDate Today = TestDays::usualDay();
// Longer than the new text, so that a note written into but not cut shows torn.
const QByteArray OldNote = QByteArray("une longue journée\r\n").repeated(3);
const QString Typed = QStringLiteral("Été");
// What a save puts in the note: a new note ends with CR LF, a replaced one is the text alone.
const QByteArray NewNote = "\xc3\x89t\xc3\xa9\r\n";
const QByteArray ReplacedNote = "\xc3\x89t\xc3\xa9";
const QString TypingKept = QStringLiteral("toujours dans la zone de saisie");

// What the user does, on which kind of file system.
enum class Route {
    Read,      // a day's note shown again ("Annuler")
    FirstSave, // "Valider" on a day without a note
    Replace,   // "Valider" over the day's note, renamed over it
    InPlace,   // the same where rename cannot replace a file (Debian 13's fusefat)
    Erase,     // "Effacer"
};

struct RouteKind
{
    Route route;
    bool named; // no unnamed files (FAT, some network shares)
    const char *name;
};

const RouteKind Routes[] = {
    {Route::Read, false, "read"},
    {Route::FirstSave, false, "first save"},
    {Route::FirstSave, true, "first save, named file"},
    {Route::Replace, false, "replace"},
    {Route::Replace, true, "replace, named file"},
    {Route::InPlace, false, "in place"},
    {Route::InPlace, true, "in place, named file"},
    {Route::Erase, false, "erase"},
};

const char *callName(Call call)
{
    switch (call) {
    case Call::OpenFolder:
        return "open folder";
    case Call::OpenUnnamed:
        return "open unnamed";
    case Call::OpenNamed:
        return "open named";
    case Call::OpenFile:
        return "open file";
    case Call::LookUp:
        return "look-up";
    case Call::Write:
        return "write";
    case Call::Truncate:
        return "ftruncate";
    case Call::Read:
        return "read";
    case Call::Fdatasync:
        return "fdatasync";
    case Call::Fsync:
        return "fsync";
    case Call::FsyncFolder:
        return "fsync folder";
    case Call::Fchmod:
        return "fchmod";
    case Call::Fchown:
        return "fchown";
    case Call::SetAttribute:
        return "fsetxattr";
    case Call::Link:
        return "linkat";
    case Call::Rename:
        return "rename";
    case Call::RenameNoReplace:
        return "rename noreplace";
    case Call::Close:
        return "close";
    case Call::Unlink:
        return "unlink";
    case Call::ListFolder:
        return "list folder";
    case Call::Stat:
        return "stat";
    case Call::StatAt:
        return "fstatat";
    case Call::Fstat:
        return "fstat";
    case Call::Access:
        return "faccessat";
    }
    return "?";
}

// The errors each call may give on Linux (its manual page), with those of a folder on a FUSE or
// network file system that went away (ENOTCONN, ESTALE). ENOENT only where it is no lie: the
// folder itself may be gone, a file the store just made or looked at may not.
QList<int> errorsOf(Call call)
{
    const QList<int> gone{EIO, ENOTCONN, ESTALE};
    switch (call) {
    case Call::OpenFolder:
        return gone +
               QList<int>{EACCES, ENOENT, ELOOP, ENAMETOOLONG, EMFILE, ENFILE, ENOMEM, EINTR};
    case Call::LookUp:
    case Call::Stat:
    case Call::StatAt:
        return gone + QList<int>{EACCES, ELOOP, ENAMETOOLONG, EMFILE, ENFILE, ENOMEM, EOVERFLOW};
    case Call::OpenUnnamed:
        return gone + QList<int>{EACCES, EPERM,  EROFS, ENOSPC,     EDQUOT, EMFILE,
                                 ENFILE, ENOMEM, EINTR, EOPNOTSUPP, EISDIR};
    case Call::OpenNamed:
        return gone + QList<int>{EACCES, EPERM,  EROFS,  ENOSPC, EDQUOT,
                                 EEXIST, EMFILE, ENFILE, ENOMEM, EINTR};
    case Call::OpenFile:
        return gone + QList<int>{EACCES, EPERM, EROFS, EMFILE, ENFILE, ENOMEM, EINTR, ETXTBSY};
    case Call::Write:
        return gone + QList<int>{ENOSPC, EDQUOT, EFBIG, EINTR, EAGAIN, EPERM};
    case Call::Read:
        return gone + QList<int>{EINTR, EAGAIN, EISDIR, ENOMEM};
    case Call::Truncate:
        return gone + QList<int>{EFBIG, EINTR, EPERM, EROFS};
    case Call::Fdatasync:
    case Call::Fsync:
    case Call::FsyncFolder:
        return gone + QList<int>{ENOSPC, EDQUOT, EROFS, EINVAL, EINTR};
    case Call::Fchmod:
    case Call::Fchown:
        return gone + QList<int>{EPERM, EROFS};
    case Call::SetAttribute:
        return gone + QList<int>{ENOSPC, EDQUOT, EPERM, EOPNOTSUPP};
    case Call::Link:
        return gone + QList<int>{EACCES, EPERM, EEXIST, EMLINK, ENOSPC, EDQUOT, EROFS, EXDEV};
    case Call::Rename:
    case Call::RenameNoReplace:
        return gone + QList<int>{EXDEV, EBUSY, EPERM, EACCES, ENOSPC, EDQUOT, EROFS, EEXIST};
    case Call::Close:
        return gone + QList<int>{EINTR, ENOSPC, EDQUOT};
    case Call::Unlink:
        return gone + QList<int>{EACCES, EPERM, EBUSY, EROFS};
    case Call::Fstat:
        return gone + QList<int>{ENOMEM, EOVERFLOW};
    case Call::Access:
        return gone + QList<int>{EACCES, EROFS, ETXTBSY, ELOOP, ENOMEM};
    case Call::ListFolder:
        break;
    }
    return {};
}

// The cause the user must read for each error, in the message's own French words: what the
// error means, whichever call gave it. Errors without words of their own are said plainly with
// the system's words in brackets.
QStringList causesOf(int error)
{
    switch (error) {
    case ENOSPC:
        return {QStringLiteral("le disque est plein")};
    case EDQUOT:
        return {QStringLiteral("quota d'espace disque")};
    case EFBIG:
        return {QStringLiteral("dépasse la taille permise")};
    case EACCES:
    case EPERM:
        return {QStringLiteral("l'accès est refusé"), QStringLiteral("pas le droit")};
    case EROFS:
        return {QStringLiteral("lecture seule")};
    case EIO:
        return {QStringLiteral("erreur de lecture ou d'écriture sur le disque")};
    case ENOENT:
        return {QStringLiteral("n'existe pas")};
    case ENOTCONN:
        return {QStringLiteral("n'est plus joignable")};
    case ESTALE:
        return {QStringLiteral("dossier réseau ne répond plus")};
    case EMFILE:
    case ENFILE:
        return {QStringLiteral("trop de fichiers sont ouverts")};
    case ENOMEM:
        return {QStringLiteral("la mémoire manque")};
    case ELOOP:
        return {QStringLiteral("trop de liens symboliques")};
    case ENAMETOOLONG:
        return {QStringLiteral("chemin est trop long")};
    case EXDEV:
        return {QStringLiteral("sur un autre disque")};
    case EBUSY:
    case ETXTBSY:
        return {QStringLiteral("le fichier est occupé")};
    case EINTR:
        return {QStringLiteral("interrompue")};
    case EAGAIN:
        return {QStringLiteral("momentanément occupé")};
    case EOPNOTSUPP:
        return {QStringLiteral("ne le permet pas")};
    case EEXIST:
        return {QStringLiteral("existe déjà"), QStringLiteral("autre programme")};
    default:
        return {QStringLiteral("le système a refusé l'opération (")};
    }
}

// Sentences that say the disk holds what it held before the action.
const QStringList NothingChanged{
    QStringLiteral("Rien n'a été modifié"), QStringLiteral("rien n'a été modifié"),
    QStringLiteral("laissée telle quelle"), QStringLiteral("n'est pas dans la note")};
// Sentences that say a hidden file holds a text.
const QStringList HiddenText{QStringLiteral("est resté dans le fichier caché"),
                             QStringLiteral("enregistré en entier dans le fichier caché")};
// Sentences that say the note took its new text.
const QStringList NoteWritten{QStringLiteral("La note est écrite"),
                              QStringLiteral("a pris la place de la note")};

// Sentences that give a cause of their own, and the errors that cause may come from (0: none,
// a read or write cut short).
const QList<std::pair<QString, QList<int>>> ClaimedCauses{
    {QStringLiteral("ne permet pas d'y créer un fichier"), {EACCES, EPERM, EROFS}},
    {QStringLiteral("n'accepte pas le nom"), {EPERM, EINVAL, EILSEQ}},
    {QStringLiteral("Vous n'avez pas le droit"), {EACCES, EPERM}},
    {QStringLiteral("Le disque de la note est en lecture seule"), {EROFS}},
    {QStringLiteral("vient d'être créée par un autre programme"), {EEXIST}},
    {QStringLiteral("a été créée par un autre programme"), {}},
    {QStringLiteral("a été modifiée par un autre programme"), {}},
    {QStringLiteral("a été effacée par un autre programme"), {}},
    {QStringLiteral("ne cesse de la modifier"), {}},
    {QStringLiteral("n'est pas celui que le journal vient d'écrire"), {}},
    {QStringLiteral("a perdu la note"), {}},
    {QStringLiteral("trop grande"), {}},
    {QStringLiteral("mémoire manque"), {ENOMEM}},
    {QStringLiteral("disque est plein"), {ENOSPC, 0}}, // a write that writes nothing
};

// One injected fault: error at the call, or, with error 0, a read or write that moves at most
// bytes bytes.
struct Fault
{
    Call call;
    int skip; // calls of this kind that pass first
    int error;
    qint64 bytes;
};

// What the sweep found, per route.
struct Tally
{
    int rows = 0;
    int falseSuccesses = 0;
    int wrongCauses = 0;
    int badStates = 0;
    int unretried = 0;
};

// The diary on a fresh folder, as the route finds it, the user's typing done.
class Scene
{
public:
    explicit Scene(const RouteKind &kind) : m_kind(kind)
    {
        if (kind.route != Route::FirstSave)
            folder.write(Today, OldNote);
        diary.emplace(folder);
        if (kind.route == Route::Read) {
            diary->type(QStringLiteral("x"));
            return;
        }
        // The whole text replaced by shorter typing.
        QTest::keyClick(diary->box(), Qt::Key_A, Qt::ControlModifier);
        UserActions::typeText(diary->box(), Typed);
    }

    // Watches the folder with the route's own conditions, then does what the user does.
    void act(const std::optional<Fault> &fault)
    {
        FaultInjection::watch(QFile::encodeName(folder.path()));
        // Other days' notes, which the calendar's marks look at, are not this route's.
        const QByteArray noteName = QFile::encodeName(QFileInfo(folder.notePath(Today)).fileName());
        FaultInjection::passThrough([noteName](QByteArrayView name) {
            return name.endsWith(".jnl") && !name.startsWith('.') && name != noteName;
        });
        const QMap<Call, int> always = lasting();
        for (auto each = always.cbegin(); each != always.cend(); ++each)
            FaultInjection::failAlways(each.key(), each.value());
        if (fault && fault->error != 0)
            FaultInjection::fail(fault->call, fault->error, fault->skip);
        else if (fault)
            FaultInjection::shorten(fault->call, fault->bytes, fault->skip);
        diary->click(m_kind.route == Route::Read    ? "BtAnnuler"
                     : m_kind.route == Route::Erase ? "BtEffacer"
                                                    : "BtValider");
        calls = FaultInjection::calls();
        pending = FaultInjection::pendingFaults();
        FaultInjection::reset();
    }

    // The calls that fail at every try on this route's file system.
    QMap<Call, int> lasting() const
    {
        QMap<Call, int> always;
        if (m_kind.named)
            always.insert(Call::OpenUnnamed, EOPNOTSUPP);
        if (m_kind.route == Route::InPlace)
            always.insert(Call::Rename, EEXIST);
        return always;
    }

    NoteFolder folder;
    std::optional<Diary> diary;
    QList<Call> calls;
    qsizetype pending = 0;

private:
    RouteKind m_kind;
};

} // namespace

Q_DECLARE_METATYPE(std::optional<Fault>)

// Every call that reading, saving and erasing a note make, failing in turn with each error it may
// give, and every read and write cut short or to nothing: whatever the diary says is true. A
// success leaves exactly what was asked on the disk; a failure leaves the old note or the new
// text whole, names any file it leaves, never says that nothing changed when something did, gives
// the error's real cause, and says once that the typing is kept.
class TestFaultSweep : public QObject
{
    Q_OBJECT

private slots:
    void sweep_data();
    void sweep();
    void cleanupTestCase();

private:
    QMap<QString, Tally> m_tallies;
};

void TestFaultSweep::sweep_data()
{
    QTest::addColumn<int>("route");
    QTest::addColumn<std::optional<Fault>>("fault");
    for (int r = 0; r < int(std::size(Routes)); ++r) {
        const RouteKind &kind = Routes[r];
        Scene recording(kind);
        recording.act(std::nullopt);
        const QMap<Call, int> lasting = recording.lasting();
        QTest::addRow("%s, no fault", kind.name) << r << std::optional<Fault>();
        QMap<Call, int> seen;
        for (qsizetype index = 0; index < recording.calls.size(); ++index) {
            const Call call = recording.calls.at(index);
            const int skip = seen[call]++;
            if (lasting.contains(call))
                continue;
            const auto row = [&](const char *what) -> QTestData & {
                return QTest::addRow("%s, call %lld (%s #%d), %s", kind.name, qlonglong(index),
                                     callName(call), skip, what)
                       << r;
            };
            for (const int error : errorsOf(call))
                row(strerrorname_np(error)) << std::optional(Fault{call, skip, error, 0});
            if (call == Call::Read || call == Call::Write) {
                row("one byte") << std::optional(Fault{call, skip, 0, 1});
                row("nothing") << std::optional(Fault{call, skip, 0, 0});
            }
        }
    }
}

void TestFaultSweep::sweep()
{
    QFETCH(int, route);
    QFETCH(std::optional<Fault>, fault);
    const RouteKind &kind = Routes[route];
    Scene scene(kind);
    const QString typed = scene.diary->box()->toPlainText();
    scene.act(fault);
    QCOMPARE(scene.pending, 0);

    Diary &diary = *scene.diary;
    const QString notePath = scene.folder.notePath(Today);
    const QString noteName = QFileInfo(notePath).fileName();
    const std::optional<QByteArray> note = scene.folder.read(Today);
    QStringList others = scene.folder.names();
    others.removeOne(noteName);
    const std::optional<QByteArray> before =
        kind.route == Route::FirstSave ? std::nullopt : std::optional(OldNote);
    const std::optional<QByteArray> asked = kind.route == Route::FirstSave ? std::optional(NewNote)
                                            : kind.route == Route::Erase   ? std::nullopt
                                            : kind.route == Route::Read    ? before
                                                                           : ReplacedNote;
    // What the user was told: the action's warning, or the question a save or an erase asks
    // before it goes on; and whether that says the action failed. After an erase, the day shown
    // again may warn of its own look.
    QStringList said = diary.messenger.warnings + diary.messenger.questions;
    if (kind.route == Route::Erase && said == QStringList(DiaryWords::readWarning(notePath)))
        said.clear();
    // A save that succeeded may add a notice, which starts with the note's path.
    const QString failure = kind.route == Route::Erase ? QStringLiteral("Impossible d'effacer")
                                                       : QStringLiteral("Impossible d'enregistrer");
    const bool reported =
        !diary.messenger.questions.isEmpty() ||
        std::any_of(said.begin(), said.end(), [&](const QString &warning) {
            return warning.startsWith(failure) ||
                   (kind.route != Route::Erase && !warning.startsWith(notePath + u'\n'));
        });

    QStringList problems;
    bool falseSuccess = false;
    bool wrongCause = false;
    bool badState = false;
    bool unretried = false;
    const auto problem = [&problems](bool *kindOf, const QString &what) {
        *kindOf = true;
        problems += what;
    };
    const QString shown =
        QString::fromUtf8(OldNote).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const bool readFailed =
        diary.messenger.warnings == QStringList(DiaryWords::readWarning(notePath));
    if (kind.route == Route::Read && !readFailed) {
        // Shown: what else was said is about the hidden file of a save cut off.
        if (diary.box()->toPlainText() != shown)
            problem(&falseSuccess,
                    QStringLiteral("shown without a word: ") + diary.box()->toPlainText());
    } else if (kind.route == Route::Read) {
        if (!diary.box()->document()->isEmpty())
            problem(&falseSuccess, QStringLiteral("a note not read is shown"));
        // The cause is said when the user saves over the note that could not be read.
        diary.messenger.warnings.clear();
        diary.type(QStringLiteral("Z"));
        diary.click("BtValider");
        said = diary.messenger.warnings;
    } else if (!reported) {
        if (note != asked)
            problem(&falseSuccess, QStringLiteral("the note holds ") +
                                       QString::fromUtf8(note.value_or("nothing")));
        for (const QString &name : others) {
            if (!said.join(u'\n').contains(QStringLiteral("« ") + name + QStringLiteral(" »")))
                problem(&falseSuccess, QStringLiteral("left unsaid: ") + name);
        }
    }

    if (kind.route != Route::Read && reported) {
        // Where the note is written into, it may be left torn only while the whole new text
        // lies in a hidden file that the message names.
        const bool keptWhole = std::any_of(others.begin(), others.end(), [&](const QString &name) {
            return TestFiles::read(QDir(scene.folder.path()).filePath(name)) == asked &&
                   said.join(u'\n').contains(name);
        });
        if (note != before && note != asked &&
            !(keptWhole && said.join(u'\n').contains(QStringLiteral("peut être incomplet"))))
            problem(&badState, QStringLiteral("the note is torn: ") +
                                   QString::fromUtf8(note.value_or("nothing")));
        if (!diary.pendingEdit() || diary.box()->toPlainText() != typed)
            problem(&badState, QStringLiteral("the typing is gone"));
    }
    // A call interrupted by a signal before it did anything is made again, never the end of
    // the action.
    if (fault && fault->error == EINTR && (kind.route == Route::Read ? readFailed : reported))
        problem(&unretried, QStringLiteral("an interrupted call was not made again"));
    if (note != before && kind.route == Route::Read)
        problem(&badState, QStringLiteral("a read changed the note"));
    if (!said.isEmpty()) {
        const QString message = said.join(u'\n');
        if (said.size() != 1)
            problem(&wrongCause, QStringLiteral("%1 messages").arg(said.size()));
        // A question says in its own words that the typing stays.
        if (diary.messenger.questions.isEmpty() &&
            (kind.route == Route::Read ? readFailed : reported) && message.count(TypingKept) != 1)
            problem(&wrongCause,
                    QStringLiteral("the typing said kept %1 times").arg(message.count(TypingKept)));
        if (fault && fault->error != 0) {
            const QStringList causes = causesOf(fault->error);
            if (std::none_of(causes.begin(), causes.end(),
                             [&](const QString &cause) { return message.contains(cause); }))
                problem(&wrongCause, QStringLiteral("cause not named"));
        }
        const int error = fault ? fault->error : 0;
        for (const auto &[sentence, errors] : ClaimedCauses) {
            if (message.contains(sentence) && !errors.contains(error))
                problem(&wrongCause, QStringLiteral("says \"%1\"").arg(sentence));
        }
        const bool changed = note != before || !others.isEmpty();
        for (const QString &sentence : NothingChanged) {
            if (changed && message.contains(sentence))
                problem(&wrongCause, QStringLiteral("says \"%1\"").arg(sentence));
        }
        for (const QString &sentence : NoteWritten) {
            if (note != asked && message.contains(sentence))
                problem(&wrongCause, QStringLiteral("says \"%1\"").arg(sentence));
        }
        for (const QString &sentence : HiddenText) {
            if (others.isEmpty() && message.contains(sentence))
                problem(&wrongCause, QStringLiteral("says \"%1\"").arg(sentence));
        }
        for (const QString &name : others) {
            if (!message.contains(QStringLiteral("« ") + name + QStringLiteral(" »")))
                problem(&badState, QStringLiteral("leftover not named: ") + name);
        }
        if (kind.route == Route::Erase && !note && message.contains(QStringLiteral("toujours là")))
            problem(&wrongCause, QStringLiteral("says the erased note is still there"));
        if (!problems.isEmpty())
            problems += message;
    }

    Tally &tally = m_tallies[QString::fromLatin1(kind.name)];
    ++tally.rows;
    tally.falseSuccesses += falseSuccess;
    tally.wrongCauses += wrongCause;
    tally.badStates += badState;
    tally.unretried += unretried;
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n  "))));
}

void TestFaultSweep::cleanupTestCase()
{
    Tally all;
    const auto report = [](const char *what, const Tally &tally) {
        qInfo("%s: %d rows, %d false successes, %d wrong causes, %d bad states, %d interrupted "
              "calls not made again",
              what, tally.rows, tally.falseSuccesses, tally.wrongCauses, tally.badStates,
              tally.unretried);
    };
    for (auto tally = m_tallies.cbegin(); tally != m_tallies.cend(); ++tally) {
        report(qPrintable(tally.key()), *tally);
        all.rows += tally->rows;
        all.falseSuccesses += tally->falseSuccesses;
        all.wrongCauses += tally->wrongCauses;
        all.badStates += tally->badStates;
        all.unretried += tally->unretried;
    }
    report("sweep", all);
}

QTEST_MAIN(TestFaultSweep)
#include "tst_faultsweep.moc"
