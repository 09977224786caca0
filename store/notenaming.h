#pragma once

#include <QDate>
#include <QString>

#include <optional>

class NoteStamp;

// A day's note: its long-date text and the full path of its file.
struct NoteLocation
{
    QString dateText;
    QString notePath;
    // A second note of the day that findNote saw beside the one at notePath, under the name's
    // Windows-1252 bytes; empty when there is none.
    QString otherNotePath;
};

// The file of a day's note lies in noteDirectory and is named after the day's long date in
// French (DiaryWords::frenchLongDate), "jeudi 24 décembre 2026.jnl", whatever the user's locale, so
// that every note is found again whatever language the diary is started in.
NoteLocation NotePathFor(QDate day, const QString &noteDirectory);

// The path of the day's note named in Windows-1252 bytes, when they differ from its UTF-8 ones
// (dateText as NotePathFor gives it).
std::optional<QString> windows1252Path(const QString &dateText, const QString &noteDirectory);

// The day's note as it lies in noteDirectory: under NotePathFor's name, else under the same name
// in Windows-1252 bytes, as notes kept on a French Windows system are named ("jeudi 24
// d\xE9cembre 2026.jnl"), when a note lies there and nothing lies at the first. Where both names
// hold a note, the first is the day's note and otherNotePath names the second. Looks at the two
// names and opens nothing.
NoteLocation findNote(QDate day, const QString &noteDirectory);
// The same, from the day's names already worked out: location as NotePathFor gives it, and
// windowsPath as windows1252Path does.
NoteLocation findNote(NoteLocation location, const std::optional<QString> &windowsPath);

// True when a regular file (or a symbolic link to one) lies at notePath. Opens nothing. found,
// when given, receives what that one look saw, a look that failed included (a folder that may
// not be searched, a disk error): such a failure is no proof that there is no note.
bool NoteExists(const QString &notePath, NoteStamp *found = nullptr);
