#pragma once

#include <QDate>
#include <QString>

class NoteStamp;

// A day's note: its long-date text and the full path of its file.
struct NoteLocation
{
    QString dateText;
    QString notePath;
};

// The day's long date in French, "jeudi 24 décembre 2026", whatever the user's locale: the name
// of its note, and how the diary says the day to the user.
QString frenchLongDate(QDate day);

// The file of a day's note lies in noteDirectory and is named after the day's long date in
// French, "jeudi 24 décembre 2026.jnl", whatever the user's locale, so that every note is found
// again whatever language the diary is started in.
NoteLocation NotePathFor(QDate day, const QString &noteDirectory);

// True when a regular file (or a symbolic link to one) lies at notePath. Opens nothing. found,
// when given, receives what that one look saw, a look that failed included (a folder that may
// not be searched, a disk error): such a failure is no proof that there is no note.
bool NoteExists(const QString &notePath, NoteStamp *found = nullptr);
