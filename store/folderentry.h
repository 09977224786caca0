#pragma once

#include "filedescriptor.h"

#include <QByteArray>
#include <QString>

// A name in an open folder. Every change to a note goes through the folder's descriptor, so that
// the folder is looked up once per action and the change can be made durable with its fsync.
struct FolderEntry
{
    FileDescriptor folder;
    QByteArray name;
    // errno of the failure when the folder could not be opened, else 0.
    int error = 0;
};

// Opens the folder of path (its bytes, as CodePage gives them) and keeps the last name.
FolderEntry OpenFolderEntry(const QByteArray &path);
