#pragma once

#include "eraseresult.h"
#include "notecoding.h"
#include "saveresult.h"

#include <QString>

// Stores text as the note at notePath, in coding, the coding the text was read in, unless
// Windows-1252 can no longer hold it (see CodePage::noteBytes). A new note is the text followed
// by CR LF; an existing note becomes the text alone, so that a loaded note saved unchanged keeps
// its bytes. The save is
// atomic and durable: the note is either exactly as it was or exactly the new bytes, written to
// the disk, with the former note's mode, access list and extended attributes, and its group
// (and owner, for root). Those rights are kept only when they are the user's own: another user's
// note is never replaced, and the user's own note of a group he is not in becomes his alone
// (0600, his group, no access list), which the notice says. A note without its owner's write
// bit, or that the user may not write, is never replaced, nor is a note made larger than the diary
// can read again (see NoteShape). A symbolic link at the note's name is followed only when it is
// the user's or the folder owner's. Nothing else in the folder is touched. Where the file system
// cannot rename over a file, the note is written into while its new content waits whole under a
// hidden name beside it. A failed save says why, what is on the disk, and what the user can do.
SaveResult SaveNote(const QString &notePath, const QString &text,
                    NoteCoding coding = NoteCoding::Utf8);

// Deletes the note at notePath when there is one, durably, unless its rights would keep
// SaveNote from replacing it. A link of the user's at the name is removed, not its target.
EraseResult EraseNote(const QString &notePath);
