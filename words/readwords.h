#pragma once

#include <QString>

// What the diary says when it cannot read a note, or cannot look at what lies at its name: the
// cause, and what the user can do.
namespace DiaryWords {

// The read warning: "Impossible de lire le fichier " and the path.
QString readWarning(const QString &path);
// problem, then that choosing the day again reads the note again.
QString readAgain(const QString &problem);

// Why a note could not be read.
QString noteNotRead(int error);
QString notRegularFile();
QString tooLargeToShow(const QString &limits);
QString noMemoryToShow();
QString keepsChanging();
// The note's name is another user's link, which the diary neither reads nor writes through.
QString foreignLink();
// Why a look at the note's name failed: there may be a note there.
QString lookFailed(int error);

// How large a note may be: at most maximumMebibytes, at most mostLines lines, and at most
// mostMebibytesOnOneLine on a single line. For the messages of a note too large.
QString noteLimits(qint64 maximumMebibytes, qint64 mostLines, double mostMebibytesOnOneLine);

// Why the hidden file of a save cut off cannot be offered.
QString savedFileTooLarge();
QString savedFileNotRead(int error);
// Why the diary cannot see whether such a file lies there: the cause alone.
QString savedFileUnseen(int error);

// Why the folder that holds the notes, the program's, is not found.
QString programFolderNotFound(int error);
QString programFolderMoved();

} // namespace DiaryWords
