#pragma once

#include <QString>

// What became of a save; reason holds the system's explanation of a failure.
struct SaveResult
{
    bool saved = false;
    QString reason;
};

// What became of an erase.
struct EraseResult
{
    enum class Status { Erased, NoNote, Failed };
    Status status = Status::NoNote;
    QString reason;
};

// Stores text as the note at notePath. A new note is the text followed by CR LF; an existing
// note becomes the text alone, so that a loaded note saved unchanged keeps its bytes. The save is
// atomic: on any failure the former note is left exactly as it was.
SaveResult SaveNote(const QString &notePath, const QString &text);

// Deletes the note at notePath when there is one.
EraseResult EraseNote(const QString &notePath);
