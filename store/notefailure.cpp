#include "notefailure.h"

#include "codepage.h"

#include <cerrno>
#include <grp.h>
#include <pwd.h>

namespace NoteFailure {

SaveResult refused(const QString &reason, int error)
{
    return {false, reason + DiaryWords::saveAdvice(error)};
}

SaveResult unchanged(DiaryWords::NoteStep step, int error)
{
    return refused(DiaryWords::stepFailedUnchanged(step, error), error);
}

SaveResult leftBehind(DiaryWords::NoteStep step, int error, const QByteArray &left)
{
    return refused(DiaryWords::stepFailedLeftBehind(step, error, CodePage::toText(left)), error);
}

SaveResult notUsersNote(uid_t owner)
{
    const passwd *user = ::getpwuid(owner);
    return {false, DiaryWords::otherUsersNote(user != nullptr ? user->pw_name : nullptr, owner)};
}

QString madePrivate(gid_t group)
{
    const struct group *found = ::getgrgid(group);
    return DiaryWords::madePrivate(found != nullptr ? found->gr_name : nullptr, group);
}

QString copyLeft(const QByteArray &left, int error)
{
    return DiaryWords::copyLeft(CodePage::toText(left), error);
}

SaveResult notConfirmed(int error)
{
    return refused(DiaryWords::writtenNotConfirmed(error), error);
}

SaveResult creationRefused(bool existing, int error)
{
    if (!existing)
        return unchanged(DiaryWords::NoteStep::Create, error);
    // Why a note the user may write needs a new file beside it is told only where the folder's
    // rights refuse one; a full disk or a folder gone is said as such.
    if (error != EACCES && error != EPERM && error != EROFS)
        return unchanged(DiaryWords::NoteStep::PrepareFile, error);
    return refused(DiaryWords::folderRefusesFile(error), error);
}

SaveResult placementFailed(const PlacingResult &placement, bool existing)
{
    const int error = placement.error;
    switch (placement.fate) {
    case PlacingResult::Fate::Placed:
        break;
    case PlacingResult::Fate::Unconfirmed:
        return notConfirmed(error);
    case PlacingResult::Fate::Unverified:
        return refused(DiaryWords::placedNotVerified(error), error);
    case PlacingResult::Fate::NotPlaced:
        if (error == EEXIST && !existing)
            return refused(DiaryWords::createdByAnother(), EEXIST);
        return unchanged(DiaryWords::NoteStep::Place, error);
    case PlacingResult::Fate::NameRefused:
        return refused(DiaryWords::nameRefused(error), error);
    case PlacingResult::Fate::Foreign:
        // Either someone put his own file at the save's temporary name, or another program
        // replaced the note at once: the text is not in the note either way.
        return refused(DiaryWords::replacedAtOnce(), error);
    case PlacingResult::Fate::KeptAside:
        return refused(DiaryWords::keptAside(error, CodePage::toText(placement.keptAs)), error);
    case PlacingResult::Fate::Waiting:
        return refused(DiaryWords::earlierSaveWaiting(CodePage::toText(placement.keptAs)), error);
    case PlacingResult::Fate::Lost:
        return refused(DiaryWords::lostInReplacing(error), error);
    }
    return {true, {}};
}

EraseResult eraseRefused(const QString &reason, int error)
{
    return {EraseResult::Status::Failed, reason + DiaryWords::eraseAdvice(error)};
}

} // namespace NoteFailure
