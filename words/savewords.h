#pragma once

#include <QString>

// What a save or an erase that failed says: the cause, what is now on the disk, and what the
// user can do about the cause (free some space, make the folder writable). That the typing is
// still in the box, the window adds (see saveFailed).
namespace DiaryWords {

// A step of a save or an erase that the system can refuse, as the sentences below name it.
enum class NoteStep {
    Examine,        // "La note ne peut pas être examinée"
    OpenFolder,     // "Le dossier de la note ne peut pas être ouvert"
    Create,         // "La note ne peut pas être créée dans son dossier"
    PrepareFile,    // "Le fichier du nouveau texte ne peut pas être préparé"
    OtherUsersNote, // "La note appartient à un autre utilisateur"
    KeepOwner,      // "Le propriétaire ou le groupe de la note ne peuvent pas être gardés"
    KeepMode,       // "Les droits d'accès de la note ne peuvent pas être gardés"
    KeepAttributes, // "La liste d'accès ou les attributs de la note ne peuvent pas être gardés"
    Write,          // "La note ne peut pas être écrite en entier"
    ConfirmWrite,   // "Le disque n'a pas confirmé l'écriture de la note"
    Place,          // "La note ne peut pas prendre son nouveau contenu"
    Prepare,        // "La note ne peut pas être préparée"
    Erase,          // "La note ne peut pas être effacée"
};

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
