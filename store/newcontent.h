#pragma once

#include "filedescriptor.h"
#include "placingresult.h"

#include <QByteArray>

#include <sys/types.h>

// A note's new content as a save places it: the file written in the note's folder, the names it
// has there, and the bytes it holds, which every way of putting it in the note's place shares.
struct NewContent
{
    // What a rename over the note that failed left at the two names.
    enum class AfterRename {
        NoteIsNew,   // the note's name leads to the new file: the rename happened
        BothThere,   // the note and the new file, each under its own name
        NewFileOnly, // the note went, the new file stayed
        NoteOnly,    // the new file went, or its name leads to another file now
        Neither,     // the file system lost both
    };

    // Whether name in the folder leads to the very file written (not one put in its place).
    bool isAt(const char *name) const;
    // Checks, once the new content has taken name, that name leads to the file written, and
    // closes the file.
    PlacingResult confirm(const QByteArray &name);
    // Looks at both names after a rename over the note called name that failed. A temporary name
    // that no longer leads to the new file is no longer the save's to remove.
    AfterRename afterFailedRename(const QByteArray &name);
    // The new file takes the note's name, which the note left: it must not replace a note made
    // there since.
    PlacingResult takeVacantName(const QByteArray &name);
    // The note could not be made whole: the new content stays whole under the name it has, which
    // the failure gives.
    PlacingResult keptAside(int error);

    int folder = -1; // borrowed from the save
    FileDescriptor file;
    QByteArray temporaryName;
    // The note's hidden name, once the new content lies under it (or an earlier save left the
    // same content there, which this save does not own).
    QByteArray keptName;
    bool ownsKeptName = false;
    QByteArray bytes;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0600;
};
