#pragma once

#include "notecoding.h"

#include <QByteArray>
#include <QString>

// A note's text and the coding of the file it came from.
struct NoteText
{
    QString text;
    NoteCoding coding = NoteCoding::Utf8;
};

// A note's text as the bytes of its file, and the coding they are in.
struct NoteBytes
{
    QByteArray bytes;
    NoteCoding coding = NoteCoding::Utf8;
};

namespace CodePage {

// The code page of file names, and of notes in UTF-8: UTF-8, with every byte that is not part
// of a valid UTF-8 sequence carried in the text as the lone surrogate U+DC80 + (byte - 0x80).
// No valid text holds a lone surrogate and no keyboard types one, so an escaped byte cannot be
// mistaken for a character, and toBytes(toText(b)) == b for every byte string b.
QString toText(QByteArrayView bytes);
QByteArray toBytes(QStringView text);

// A note's bytes as text. Valid UTF-8 (plain ASCII included) is UTF-8. Bytes that are not are
// Windows-1252 when the bytes outside any valid multi-byte UTF-8 sequence outnumber such
// sequences, so a note from Windows whose words happen to form a UTF-8 sequence or two (an
// accent before a no-break space, or words the diary once added in UTF-8) reads as Windows;
// otherwise UTF-8 with its stray bytes carried as above. Either reading keeps every byte:
// noteBytes(t.text, t.coding).bytes == bytes for t = noteText(bytes).
NoteText noteText(QByteArrayView bytes);

// The bytes of a note's text in coding. Windows-1252 is kept while it holds every character
// and its bytes read back as the same text; otherwise the whole note is UTF-8, never a mixture
// of the two. Valid text comes back whole: noteText(noteBytes(text, c).bytes).text == text.
NoteBytes noteBytes(QStringView text, NoteCoding coding);

} // namespace CodePage
