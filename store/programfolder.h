#pragma once

#include <QString>

#include <functional>

// Where notes are kept, as found at one moment: the folder's path, or why it could not be found.
struct FolderLookup
{
    QString path;
    QString reason;

    bool found() const { return reason.isEmpty(); }
};

// Finds the folder where notes are kept, afresh at each call.
using FolderSource = std::function<FolderLookup()>;

// The folder that held the running executable when this was called, found again at each call
// of the answer by its device and inode: at its path while it is still there, else wherever the
// system now says the executable lies (a folder renamed while the diary runs is followed), even
// when the executable file itself has been replaced in it, as installing the program again does.
// A folder that comes back at its path (a stick put back, a network folder mounted again) is
// found again, and followed from then on, when it holds the very program file that was started:
// the same name, size and modification time. Not found when the folder is gone, moved out of
// reach, or another folder has taken its path; nor when the system cannot give the executable's
// path at all (a folder deeper than the system's path limit). Paths go through CodePage, so that a
// name that is not UTF-8 is kept.
FolderSource programFolder();

// Always the same folder: for a window on a folder of the caller's choice.
FolderSource fixedFolder(const QString &path);
