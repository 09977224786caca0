#pragma once

#include <QString>
#include <QStringList>

// What the window says: its title and captions, the names screen readers give its controls, its
// warnings and questions, and what it announces after a save or an erase; and, where there is
// no window at all, that there is no desktop.
namespace DiaryWords {

// The diary's name: the window's title, its message boxes' and the application's.
QString diaryTitle();
QString annulerCaption();
QString effacerCaption();
QString validerCaption();
QString quitterCaption();

QString calendarName();
QString calendarDescription();
// The box names the day it shows, dateText (see frenchLongDate).
QString boxName(const QString &dateText);
QString boxDescription();

// Said to screen readers alone once a save or an erase is done.
QString savedAnnouncement();
QString erasedAnnouncement();

// The save of the note at path failed for reason; the typing is still in the box.
QString saveFailed(const QString &path, const QString &reason);
// The erase of the note at path failed for reason; the typing is still in the box.
QString eraseFailed(const QString &path, const QString &reason);
// A reason for an erase: problem, and that nothing was erased (see nothingChanged for a save).
QString nothingErased(const QString &problem);
// A reason for refusing to save over a note that could not be read, for problem.
QString unreadableKept(const QString &problem);
QString noMemoryToSave();
// The note folder, lost for why, keeps the day of dateText from being read, saved or erased.
QString notReadNoFolder(const QString &dateText, const QString &why);
QString notSavedNoFolder(const QString &dateText, const QString &why);
QString notErasedNoFolder(const QString &dateText, const QString &why);

// The note at path is saved, and notice says what the user must know of it.
QString savedWithNotice(const QString &path, const QString &notice);
// The note of dateText, read as Windows-1252, is now saved in UTF-8.
QString nowUtf8(const QString &dateText);
// The day of dateText has a second note under its Windows-1252 name.
QString twoNotes(const QString &dateText);
// The spelling choice is not kept beyond this run.
QString spellingChoiceNotSaved();

// A save of the note of dateText was cut off; its text lies whole in the hidden file fileName.
// Either that file cannot be read, for problem, or the user is asked to take its text.
QString interruptedSaveUnreadable(const QString &dateText, const QString &fileName,
                                  const QString &problem);
QString takeInterruptedText(const QString &dateText, const QString &fileName);
// The look at the hidden file fileName of a save of the note of dateText failed, for problem:
// such a file may lie there.
QString interruptedSaveUnseen(const QString &dateText, const QString &fileName,
                              const QString &problem);
QString takeTextCaption();
QString leaveFileCaption();

// How the note at the day's name differs from the one the box was filled from.
enum class NoteChange {
    Unverifiable, // its bytes cannot be read again to tell
    NotShown,     // the box shows another note, or none
    Created,      // a note was made where there was none
    Erased,       // the note is gone
    Modified,     // its bytes changed
};
// The questions asked before the save or the erase of a note that changed so, on the day of
// dateText, and the captions of their two buttons; error is why an Unverifiable note could not be
// read again (0 when no call failed).
QString saveAnyway(NoteChange change, const QString &dateText, int error = 0);
QString eraseAnyway(NoteChange change, const QString &dateText, int error = 0);
QString replaceAnywayCaption();
QString eraseAnywayCaption();
QString leaveNoteCaption();

// For standard error when no desktop can be opened: none is named, or each of named (a
// variable and its value, "DISPLAY=:1") was tried and none opened.
QString noDesktop(const QStringList &named);

} // namespace DiaryWords
