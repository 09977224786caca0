#include "notewriter.h"

#include "codepage.h"
#include "noteattributes.h"
#include "noteentry.h"
#include "notefailure.h"
#include "notelimits.h"
#include "notenaming.h"
#include "notestamp.h"
#include "readwords.h"
#include "restarting.h"
#include "savewords.h"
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
        return {DiaryWords::readOnlyNote(), EACCES};
    // A note that another program erased since the look is simply made again.
    if (::faccessat(folder, name.constData(), W_OK, AT_EACCESS) == 0 || errno == ENOENT)
        return {};
    const int error = errno;
    switch (error) {
    case EROFS:
        return {DiaryWords::readOnlyDisk(), EROFS};
    case EACCES:
    case EPERM:
        return {DiaryWords::noRightToModify(), error};
    default:
        return {DiaryWords::rightsNotExamined(error), error};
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
    NoteEntry entry = openNoteEntry(path);
    if (entry.error != 0)
        return noTarget(DiaryWords::stepFailed(DiaryWords::NoteStep::OpenFolder, entry.error),
                        entry.error);
    const NoteLink link = judgeNoteLink(path);
    switch (link.verdict) {
    case NoteLink::Verdict::None:
        return {std::move(entry), {}, 0};
    case NoteLink::Verdict::Own:
        // A note reached through the user's link is written where it lies; the link stays.
        if (followLink)
            return openTarget(link.target, false);
        return noTarget(DiaryWords::notRegularUnchanged(), ELOOP);
    case NoteLink::Verdict::Foreign:
        return noTarget(DiaryWords::foreignLink(), EACCES);
    case NoteLink::Verdict::Broken:
        return noTarget(DiaryWords::notRegularUnchanged(), link.error);
    case NoteLink::Verdict::Unknown:
        break;
    }
    return noTarget(DiaryWords::stepFailed(DiaryWords::NoteStep::Examine, link.error), link.error);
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
        return NoteFailure::unchanged(DiaryWords::NoteStep::Examine, errno);
    if (existing && !S_ISREG(note.st_mode))
        return NoteFailure::refused(DiaryWords::notRegularUnchanged(), EEXIST);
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
        return NoteFailure::refused(DiaryWords::tooLargeToSave(noteLimitsText()), EFBIG);

    TemporaryNote temporary(folder);
    // A failure before the note is touched leaves nothing of the save's beside it, or says what.
    const auto unchanged = [&temporary](DiaryWords::NoteStep step, int error) {
        const QByteArray left = temporary.discard();
        return left.isEmpty() ? NoteFailure::unchanged(step, error)
                              : NoteFailure::leftBehind(step, error, left);
    };
    if (const int error = temporary.create()) {
        const QByteArray left = temporary.discard();
        return left.isEmpty()
                   ? NoteFailure::creationRefused(existing, error)
                   : NoteFailure::leftBehind(DiaryWords::NoteStep::PrepareFile, error, left);
    }
    // The note's rights are kept only where they are the user's own: another user's rights, or
    // those of a group the user is not in, would show the text to people the user never chose.
    // (A file system without modes gives every file the same ones.)
    const bool ownersKept = existing && temporary.keepsModes();
    if (ownersKept && note.st_uid != ::geteuid()) {
        const QByteArray left = temporary.discard();
        return left.isEmpty()
                   ? NoteFailure::notUsersNote(note.st_uid)
                   : NoteFailure::leftBehind(DiaryWords::NoteStep::OtherUsersNote, EPERM, left);
    }
    const bool madePrivate = ownersKept && !isUsersGroup(note.st_gid);
    const bool rightsKept = existing && !madePrivate;
    if (rightsKept) {
        if (const int error = temporary.takeOwner(note.st_uid, note.st_gid))
            return unchanged(DiaryWords::NoteStep::KeepOwner, error);
    }
    if (const int error = temporary.setMode(rightsKept ? note.st_mode & 07777 : NewNoteMode))
        return unchanged(DiaryWords::NoteStep::KeepMode, error);
    if (existing) {
        if (const int error = temporary.copyAttributes(old.get(), rightsKept))
            return unchanged(DiaryWords::NoteStep::KeepAttributes, error);
    }
    if (const int error = temporary.write(bytes))
        return unchanged(DiaryWords::NoteStep::Write, error);
    if (const int error = temporary.sync())
        return unchanged(DiaryWords::NoteStep::ConfirmWrite, error);

    const PlacingResult placement =
        existing ? temporary.placeOver(name) : temporary.placeAsNew(name);
    if (placement.fate != PlacingResult::Fate::Placed) {
        // What the save did not place, it removes; what it cannot remove, it names.
        if (const QByteArray left = temporary.discard(); !left.isEmpty())
            return NoteFailure::leftBehind(DiaryWords::NoteStep::Place, placement.error, left);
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
    if (restarting(::fsync, folder) != 0)
        return written(NoteFailure::notConfirmed(errno), placed);
    SaveResult saved;
    saved.saved = true;
    if (madePrivate)
        saved.notice = NoteFailure::madePrivate(note.st_gid);
    if (!placement.keptAs.isEmpty())
        saved.notice += (saved.notice.isEmpty() ? QString() : QStringLiteral("\n")) +
                        NoteFailure::copyLeft(placement.keptAs, placement.error);
    return written(std::move(saved), placed);
}

} // namespace

SaveResult SaveNote(const QString &notePath, const QString &text, NoteCoding coding)
{
    try {
        return save(CodePage::toBytes(notePath), text, coding);
    } catch (const std::bad_alloc &) {
        return NoteFailure::unchanged(DiaryWords::NoteStep::Prepare, ENOMEM);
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
    const auto systemFailed = [](DiaryWords::NoteStep step, int error) {
        return NoteFailure::eraseRefused(DiaryWords::stepFailed(step, error), error);
    };
    const QByteArray path = CodePage::toBytes(notePath);
    const NoteEntry entry = openNoteEntry(path);
    if (entry.error != 0)
        return systemFailed(DiaryWords::NoteStep::OpenFolder, entry.error);

    // What "Valider" would refuse to replace for its rights, "Effacer" refuses to erase; through
    // the user's link, the rights are those of the note it leads to, and the link alone goes.
    const Target target = openTarget(path);
    if (!target.reason.isEmpty())
        return NoteFailure::eraseRefused(target.reason, target.error);
    struct stat note = {};
    if (::fstatat(target.entry.folder.get(), target.entry.name.constData(), &note,
                  AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? EraseResult{EraseResult::Status::NoNote, {}}
                               : systemFailed(DiaryWords::NoteStep::Examine, errno);
    if (const Refusal refusal = rightsRefusal(target.entry.folder.get(), target.entry.name, note);
        !refusal.reason.isEmpty())
        return NoteFailure::eraseRefused(refusal.reason, refusal.error);

    if (::unlinkat(entry.folder.get(), entry.name.constData(), 0) != 0) {
        // Another program erased it first: there is no note any more, as the user asked.
        if (errno == ENOENT)
            return {EraseResult::Status::NoNote, {}};
        return systemFailed(DiaryWords::NoteStep::Erase, errno);
    }
    // Without this, a power cut could bring the erased note back.
    if (restarting(::fsync, entry.folder.get()) != 0)
        return EraseResult{EraseResult::Status::Failed, DiaryWords::erasedNotConfirmed(errno)};
    return {EraseResult::Status::Erased, {}};
}
