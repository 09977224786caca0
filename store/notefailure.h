#pragma once

#include "eraseresult.h"
#include "saveresult.h"
#include "savewords.h"
#include "temporarynote.h"

#include <QString>

#include <sys/types.h>

// A save or an erase that failed, as the value that travels to the window: the sentence of its
// cause and of what is now on the disk (see DiaryWords), then what the user can do about the
// cause.
namespace NoteFailure {

// A save refused for reason, whose system cause is error (0 when there is none).
SaveResult refused(const QString &reason, int error);
// A step before the note took its new content failed: the note, or its absence, is as it was.
SaveResult unchanged(DiaryWords::NoteStep step, int error);
// The note holds its new content, but the system did not confirm that it is on the disk.
SaveResult notConfirmed(int error);
// A step before the note took its new content failed, and the file of the new content could not
// be removed: it stays under left.
SaveResult leftBehind(DiaryWords::NoteStep step, int error, const QByteArray &left);
// The new file beside the note could not be made.
SaveResult creationRefused(bool existing, int error);
// What a placing that did not end in Placed left on the disk.
SaveResult placementFailed(const PlacingResult &placement, bool existing);
// The note at the note's name is owner's, not the user's.
SaveResult notUsersNote(uid_t owner);
// The notice of a save that made the user's own note of group his alone.
QString madePrivate(gid_t group);
// The notice of a save that left a copy of the note's new text under left, which could not be
// removed for error.
QString copyLeft(const QByteArray &left, int error);

// An erase refused for reason, whose system cause is error: the note is still there.
EraseResult eraseRefused(const QString &reason, int error);

} // namespace NoteFailure
