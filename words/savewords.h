#pragma once

#include <QString>

// What a save or an erase that failed says: the cause, what is now on the disk, and what the
// user can do about the cause (free some space, make the folder writable). That the typing is
// still in the box, the window adds (see saveFailed).
namespace DiaryWords {

// A step of a save or an erase that the system can refuse: examining the note, opening its
// folder, creating it, preparing the file of its new text, taking another user's note, keeping
// its owner, mode or attributes, writing it, having the disk confirm it, putting it in place,
// preparing the text, erasing the note.
enum class NoteStep {
    Examine,
    OpenFolder,
    Create,
    PrepareFile,
    OtherUsersNote,
    KeepOwner,
    KeepMode,
    KeepAttributes,
    Write,
    ConfirmWrite,
    Place,
    Prepare,
    Erase,
};

// problem, and that nothing was changed.
QString nothingChanged(const QString &problem);
// "Step : cause."
QString stepFailed(NoteStep step, int error);
// "Step : cause. Rien n'a été modifié."
QString stepFailedUnchanged(NoteStep step, int error);
// The step failed before the note was touched, and the save's own file could not be removed:
// it stays beside the note under leftName.
QString stepFailedLeftBehind(NoteStep step, int error, const QString &leftName);

// What the user can do about the cause of a failed save, as a paragraph of its own; nothing
// where only trying again helps.
QString saveAdvice(int error);
// That the note is still there, and what the user can do about the cause of a failed erase, as
// a paragraph of its own.
QString eraseAdvice(int error);

// The rights of the note forbid replacing or erasing it.
QString readOnlyNote();
QString readOnlyDisk();
QString noRightToModify();
QString rightsNotExamined(int error);
// The note's name is taken by something other than a regular file.
QString notRegularUnchanged();
// The note at the name is another user's: ownerName as the system gives it (nullptr when it
// knows none), owner his number.
QString otherUsersNote(const char *ownerName, unsigned owner);
// The notice of a save that made the user's own note, of a group not his, his alone.
QString madePrivate(const char *groupName, unsigned group);
// The new text would make a note larger than the diary can read again (see noteLimits).
QString tooLargeToSave(const QString &limits);
// The folder lets no new file be made beside the existing note.
QString folderRefusesFile(int error);

// What a placing of the new text that did not succeed left on the disk.
QString writtenNotConfirmed(int error);
QString placedNotVerified(int error);
QString createdByAnother();
QString nameRefused(int error);
QString replacedAtOnce();
QString keptAside(int error, const QString &keptAs);
QString earlierSaveWaiting(const QString &keptAs);
QString lostInReplacing(int error);

// The notice of a save that could not remove the hidden file leftName, which holds the note's
// new text too, for error.
QString copyLeft(const QString &leftName, int error);
// The note was removed, but the disk did not confirm it.
QString erasedNotConfirmed(int error);

} // namespace DiaryWords
