#pragma once

#include "notenaming.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// Which days of a calendar page hold a note in a folder, each found as findNote finds it: under
// its UTF-8 name, else under its Windows-1252 one where nothing lies at the first. The names
// are worked out once for the page, as the French long dates cost far more than the looks;
// each look then only asks the system what lies at them, so that notes that another program
// wrote or took away show.
class PageNotes
{
public:
    PageNotes() = default;
    PageNotes(const QList<QDate> &days, const QString &noteDirectory);

    // Whether this is the page of days in noteDirectory.
    bool isPage(const QList<QDate> &days, const QString &noteDirectory) const;
    // The note of day in noteDirectory as findNote finds it, from the names worked out for the
    // page; nothing for a day of another page or folder.
    std::optional<NoteLocation> findNote(QDate day, const QString &noteDirectory) const;
    // The page's days that hold a note now, first to last; linked is set when a name of the page
    // is a symbolic link, whose target may change without its folder changing.
    QList<QDate> withNotes(bool *linked) const;

private:
    struct Day
    {
        QDate date;
        NoteLocation location;
        std::optional<QString> windowsText;
        // The same paths in the names' code page; the second is empty when the day's
        // Windows-1252 name is its UTF-8 one.
        QByteArray path;
        QByteArray windowsPath;
    };

    QString m_noteDirectory;
    QList<QDate> m_dates;
    QList<Day> m_days;
};
