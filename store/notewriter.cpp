#include "notewriter.h"

#include "codepage.h"
#include "noteattributes.h"
#include "noteentry.h"
#include "notefailure.h"
#include "notelimits.h"
#include "notenaming.h"
#include "notestamp.h"
#include "systemerror.h"
#include "temporarynote.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t NewNoteMode = 0600; // a diary is private

// Why the rights of the note at name forbid replacing or erasing it, or nothing when they allow
// it; error is what the system would answer.
struct Refusal
{
    QString reason;
    int error = 0;
};

Refusal rightsRefusal(int folder, const QByteArray &name, const struct stat &note)
{
    // Root may write anything: the owner's write bit is what says that a note is to be kept.
    if ((note.st_mode & S_IWUSR) == 0)
        return {QStringLiteral("La note est en lecture seule ; elle est laissée telle quelle."),
                EACCES};
    // A note that another program erased since the look is simply made again.
    if (::faccessat(folder, name.constData(), W_OK, AT_EACCESS) == 0 || errno == ENOENT)
        return {};
    const int error = errno;
    switch (error) {
    case EROFS:
        return {QStringLiteral("Le disque de la note est en lecture seule ; elle est laissée telle "
                               "quelle."),
                EROFS};
    case EACCES:
    case EPERM:
        return {QStringLiteral("Vous n'avez pas le droit de modifier cette note ; elle est "
                               "laissée telle quelle."),
                error};
    default:
        return {QStringLiteral("Les droits de la note ne peuvent pas être examinés : ") +
                    systemErrorText(error) + QStringLiteral(". Elle est laissée telle quelle."),
                error};
    }
}

// The file where the note's name leads, by the rule for links; reason says why there is none.
struct Target
{
    NoteEntry entry;
    QString reason;
    int error = 0;
};

Target noTarget(const QString &reason, int error)
{
    Target target;
    target.reason = reason;
    target.error = error;
    return target;
}

// A link is followed once: where the user's link leads, a link put there since is not a note.
Target openTarget(const QByteArray &path, bool followLink = true)
{
    NoteEntry entry = OpenNoteEntry(path);
    if (entry.error != 0)
        return noTarget(QStringLiteral("Le dossier de la note ne peut pas être ouvert : ") +
                            systemErrorText(entry.error) + u'.',
                        entry.error);
    const NoteLink link = judgeNoteLink(path);
    switch (link.kind) {
    case NoteLink::Kind::None:
        return {std::move(entry), {}, 0};
    case NoteLink::Kind::Own:
        // A note reached through the user's link is written where it lies; the link stays.
        if (followLink)
            return openTarget(link.target, false);
        return noTarget(NoteFailure::notRegular(), ELOOP);
    case NoteLink::Kind::Foreign:
        return noTarget(foreignLinkReason(), EACCES);
    case NoteLink::Kind::Broken:
        return noTarget(NoteFailure::notRegular(), link.error);
    case NoteLink::Kind::Unknown:
        break;
    }
    return noTarget(QStringLiteral("La note ne peut pas être examinée : ") +
                        systemErrorText(link.error) + u'.',
                    link.error);
}

SaveResult save(const QByteArray &path, const QString &text, NoteCoding coding)
{
    const Target target = openTarget(path);
    if (!target.reason.isEmpty())
        return NoteFailure::refused(target.reason, target.error);
    const int folder = target.entry.folder.get();
    const QByteArray &name = target.entry.name;

    // One look at the name decides the route, the mode and the owner; the note is held open
    // (without reading it) for its access list and attributes.
    const FileDescriptor old(::openat(folder, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat note = {};
    const bool existing = old.isOpen() && ::fstat(old.get(), &note) == 0;
    if (!existing && errno != ENOENT)
        return NoteFailure::unchanged(QStringLiteral("La note ne peut pas être examinée"), errno);
    if (existing && !S_ISREG(note.st_mode))
        return NoteFailure::refused(NoteFailure::notRegular(), EEXIST);
    if (existing) {
        if (const Refusal refusal = rightsRefusal(folder, name, note); !refusal.reason.isEmpty())
            return NoteFailure::refused(refusal.reason, refusal.error);
    }

    NoteBytes content = CodePage::noteBytes(text, coding);
    QByteArray &bytes = content.bytes;
    const auto written = [&](SaveResult result, const NoteStamp &stamp) {
        result.stamp = stamp;
        result.coding = content.coding;
        result.becameUtf8 = content.coding != coding;
        return result;
    };
    if (!existing)
        bytes.append("\r\n");
    if (!NoteShape::of(bytes).fits())
        return NoteFailure::refused(
            QStringLiteral("La note deviendrait trop grande pour que le journal puisse la relire : "
                           "une note peut faire ") +
                noteLimitsText() + QStringLiteral(". Rien n'a été modifié."),
            EFBIG);

    TemporaryNote temporary(folder);
    // A failure before the note is touched leaves nothing of the save's beside it, or says what.
    const auto unchanged = [&temporary](const QString &step, int error) {
        const QByteArray left = temporary.discard();
        return left.isEmpty() ? NoteFailure::unchanged(step, error)
                              : NoteFailure::leftBehind(step, error, left);
    };
    if (const int error = temporary.create()) {
        const QByteArray left = temporary.discard();
        return left.isEmpty() ? NoteFailure::creationRefused(existing, error)
                              : NoteFailure::leftBehind(
                                    QStringLiteral("Le fichier du nouveau texte ne peut pas être "
                                                   "préparé"),
                                    error, left);
    }
    // The note's rights are kept only where they are the user's own: another user's rights, or
    // those of a group the user is not in, would show the text to people the user never chose.
    // (A file system without modes gives every file the same ones.)
    const bool ownersKept = existing && temporary.keepsModes();
    if (ownersKept && note.st_uid != ::geteuid()) {
        const QByteArray left = temporary.discard();
        return left.isEmpty()
                   ? NoteFailure::notUsersNote(note.st_uid)
                   : NoteFailure::leftBehind(
                         QStringLiteral("La note appartient à un autre utilisateur"), EPERM, left);
    }
    const bool madePrivate = ownersKept && !isUsersGroup(note.st_gid);
    const bool rightsKept = existing && !madePrivate;
    if (rightsKept) {
        if (const int error = temporary.takeOwner(note.st_uid, note.st_gid))
            return unchanged(QStringLiteral("Le propriétaire ou le groupe de la note ne peuvent "
                                            "pas être gardés"),
                             error);
    }
    if (const int error = temporary.setMode(rightsKept ? note.st_mode & 07777 : NewNoteMode))
        return unchanged(QStringLiteral("Les droits d'accès de la note ne peuvent pas être gardés"),
                         error);
    if (existing) {
        if (const int error = temporary.copyAttributes(old.get(), rightsKept))
            return unchanged(QStringLiteral("La liste d'accès ou les attributs de la note ne "
                                            "peuvent pas être gardés"),
                             error);
    }
    if (const int error = temporary.write(bytes))
        return unchanged(QStringLiteral("La note ne peut pas être écrite en entier"), error);
    if (const int error = temporary.sync())
        return unchanged(QStringLiteral("Le disque n'a pas confirmé l'écriture de la note"), error);

    const PlacingResult placement =
        existing ? temporary.placeOver(name) : temporary.placeAsNew(name);
    if (placement.fate != PlacingResult::Fate::Placed) {
        // What the save did not place, it removes; what it cannot remove, it names.
        if (const QByteArray left = temporary.discard(); !left.isEmpty())
            return NoteFailure::leftBehind(
                QStringLiteral("La note ne peut pas prendre son nouveau contenu"), placement.error,
                left);
        SaveResult failed = NoteFailure::placementFailed(placement, existing);
        // The note holds the new content all the same: the window remembers it as its own.
        if (placement.fate == PlacingResult::Fate::Unconfirmed ||
            placement.fate == PlacingResult::Fate::Unverified)
            return written(std::move(failed), NoteStamp::ofBytes(bytes));
        return failed;
    }
    // What the note now holds, as the window will remember it.
    const NoteStamp placed = NoteStamp::ofBytes(bytes);
    // The rename lives in the folder: without this, a power cut could bring the old note back.
    if (::fsync(folder) != 0)
        return written(NoteFailure::notConfirmed(errno), placed);
    SaveResult saved;
    saved.saved = true;
    if (madePrivate)
        saved.notice = NoteFailure::madePrivate(note.st_gid);
    return written(std::move(saved), placed);
}

} // namespace

SaveResult SaveNote(const QString &notePath, const QString &text, NoteCoding coding)
{
    try {
        return save(CodePage::toBytes(notePath), text, coding);
    } catch (const std::bad_alloc &) {
        return NoteFailure::unchanged(QStringLiteral("La note ne peut pas être préparée"), ENOMEM);
    }
}

EraseResult EraseNote(const QString &notePath)
{
    // A look that fails is no proof that there is no note.
    NoteStamp found;
    if (!NoteExists(notePath, &found)) {
        if (found.lookFailed())
            return NoteFailure::eraseRefused(found.problem(), found.error());
        return {EraseResult::Status::NoNote, {}};
    }
    const auto systemFailed = [](const QString &what, int error) {
        return NoteFailure::eraseRefused(
            what + QStringLiteral(" : ") + systemErrorText(error) + u'.', error);
    };
    const QByteArray path = CodePage::toBytes(notePath);
    const NoteEntry entry = OpenNoteEntry(path);
    if (entry.error != 0)
        return systemFailed(QStringLiteral("Le dossier de la note ne peut pas être ouvert"),
                            entry.error);

    // What "Valider" would refuse to replace for its rights, "Effacer" refuses to erase; through
    // the user's link, the rights are those of the note it leads to, and the link alone goes.
    const Target target = openTarget(path);
    if (!target.reason.isEmpty())
        return NoteFailure::eraseRefused(target.reason, target.error);
    struct stat note = {};
    if (::fstatat(target.entry.folder.get(), target.entry.name.constData(), &note,
                  AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT
                   ? EraseResult{EraseResult::Status::NoNote, {}}
                   : systemFailed(QStringLiteral("La note ne peut pas être examinée"), errno);
    if (const Refusal refusal = rightsRefusal(target.entry.folder.get(), target.entry.name, note);
        !refusal.reason.isEmpty())
        return NoteFailure::eraseRefused(refusal.reason, refusal.error);

    if (::unlinkat(entry.folder.get(), entry.name.constData(), 0) != 0) {
        // Another program erased it first: there is no note any more, as the user asked.
        if (errno == ENOENT)
            return {EraseResult::Status::NoNote, {}};
        return systemFailed(QStringLiteral("La note ne peut pas être effacée"), errno);
    }
    // Without this, a power cut could bring the erased note back.
    if (::fsync(entry.folder.get()) != 0)
        return EraseResult{EraseResult::Status::Failed,
                           QStringLiteral("La note est effacée, mais le disque n'a pas confirmé "
                                          "l'effacement : ") +
                               systemErrorText(errno) +
                               QStringLiteral(". Elle pourrait revenir après une coupure de "
                                              "courant.")};
    return {EraseResult::Status::Erased, {}};
}
