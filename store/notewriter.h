#pragma once

#include "notecoding.h"
#include "notestamp.h"

#include <QString>

// What became of a save; reason says in French why it failed.
struct SaveResult
{
    bool saved = false;
    QString reason;
    // The file the save put at the note's name, even when its durability is in doubt; not looked
    // at (NotLooked) when the note was left as it was.
    NoteStamp stamp = {};
    // The coding the text was written in, with that stamp.
    NoteCoding coding = NoteCoding::Utf8;
    // The note was in Windows-1252 and is now in UTF-8, which the user is to be told once.
    bool becameUtf8 = false;
};

// What became of an erase; reason says in French why it failed.
struct EraseResult
{
    enum class Status { Erased, NoNote, Failed };
    Status status = Status::NoNote;
    QString reason;
};

// Stores text as the note at notePath, in coding, the coding the text was read in, unless
// Windows-1252 can no longer hold it (see CodePage::noteBytes). A new note is the text followed
// by CR LF; an existing note becomes the text alone, so that a loaded note saved unchanged keeps
// its bytes. The save is
// atomic and durable: the note is either exactly as it was or exactly the new bytes, written to
// the disk, with the former note's mode, access list and extended attributes, and its group
// where the user may give it. A note without its owner's write bit, or that the user may not
// write, is never replaced, nor is a note made larger than the diary can read again (see
// NoteShape). A symbolic link at the note's name is followed only when it is the user's or the
// folder owner's. Nothing else in the folder is touched. Where the file system cannot rename
// over a file, the note is written into while its new content waits whole under a hidden name
// beside it. A failed save says why, what is on the disk, and what the user can do.
SaveResult SaveNote(const QString &notePath, const QString &text,
                    NoteCoding coding = NoteCoding::Utf8);

// Deletes the note at notePath when there is one, durably, unless its rights would keep
// SaveNote from replacing it. A link of the user's at the name is removed, not its target.
EraseResult EraseNote(const QString &notePath);
