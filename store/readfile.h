#pragma once

#include "notecoding.h"
#include "notelimits.h"
#include "notestamp.h"

#include <QString>

#include <optional>

class Messenger;

// What lies at path now, a note's bytes read as ReadFileText reads them, warning no one: a note
// that cannot be read gives a stamp equal to no other.
NoteStamp readNoteStamp(const QString &path);

// What a read found besides the text.
struct NoteRead
{
    // The bytes that were read, and the coding of their text; left alone when nothing was read.
    NoteStamp stamp;
    NoteCoding coding = NoteCoding::Utf8;
    // Why the note could not be read and what the user can do, in French; empty when it was.
    QString problem;
};

// The whole content of the file at path as text, every byte of it, in UTF-8 or Windows-1252
// (see CodePage::noteText). A file that
// changes while it is read (its size, or the file at the name) is read again, so that the text
// is one the file really held. When the file cannot be read (refused by the system, not a
// regular file, too large to show (see NoteShape), changing at every try, or more than the
// memory can hold), warns once through messenger with the read warning (DiaryWords::readWarning)
// and returns nothing.
std::optional<QString> ReadFileText(const QString &path, Messenger &messenger,
                                    NoteRead *read = nullptr);
