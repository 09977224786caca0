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

// The folder of the running executable, read from the system at each call, so that a folder
// renamed while the diary runs is followed. Its bytes go through CodePage, so that a name that is
// not UTF-8 is kept exactly. Not found when the system cannot give the path (a folder deeper than
// the system's path limit) or the path no longer leads to this program.
FolderLookup ProgramFolder();

// Always the same folder: for a window on a folder of the caller's choice.
FolderSource FixedFolder(const QString &path);
