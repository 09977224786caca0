#pragma once

#include "filedescriptor.h"

#include <QByteArray>
#include <QString>

// A name in an open folder. Every change to a note goes through the folder's descriptor, so that
// the folder is looked up once per action and the change can be made durable with its fsync.
struct NoteEntry
{
    FileDescriptor folder;
    QByteArray name;
    // errno of the failure when the folder could not be opened, else 0.
    int error = 0;
};

// Opens the folder of path (its bytes, as CodePage gives them) and keeps the last name.
NoteEntry openNoteEntry(const QByteArray &path);

// What a symbolic link at a note's name is worth. A link is followed only when it belongs to the
// user running the diary or to the owner of its folder, as Linux itself does in shared folders
// (fs.protected_symlinks): in a folder that others may write, a link planted by another user must
// not lead a save, a read or an erase to a file outside the folder.
struct NoteLink
{
    enum class Verdict {
        None,    // the name is no link (or nothing is there)
        Own,     // a link of the user or of the folder's owner; target is where it leads
        Foreign, // a link of someone else's, never followed
        Broken,  // a link that leads to nothing; error says why
        Unknown, // the name could not be looked at; error says why
    };
    Verdict verdict = Verdict::None;
    QByteArray target;
    int error = 0;
};

// Judges what lies at path (its bytes, as CodePage gives them), without following it.
NoteLink judgeNoteLink(const QByteArray &path);
