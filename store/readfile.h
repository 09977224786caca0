#pragma once

#include <QString>

#include <optional>

class Messenger;

// Notes larger than this are refused before they are read: the text box would take too long to
// show them, and far more memory than the note's size.
constexpr qint64 MaximumNoteSize = qint64(64) * 1024 * 1024;

// The whole content of the file at path as text, every byte of it (see CodePage). When the file
// cannot be read (refused by the system, not a regular file, larger than MaximumNoteSize, or
// more than the memory can hold), warns once through messenger with "Impossible de lire le
// fichier " and the path, and returns nothing.
std::optional<QString> ReadFileText(const QString &path, Messenger &messenger);
