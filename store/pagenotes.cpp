#include "pagenotes.h"

#include "codepage.h"
#include "notenaming.h"
#include "notestamp.h"

PageNotes::PageNotes(const QList<QDate> &days, const QString &noteDirectory)
    : m_noteDirectory(noteDirectory), m_dates(days)
{
    m_days.reserve(days.size());
    for (const QDate date : days) {
        const NoteLocation location = NotePathFor(date, noteDirectory);
        const std::optional<QString> windowsPath =
            windows1252Path(location.dateText, noteDirectory);
        m_days.append({date, CodePage::toBytes(location.notePath),
                       windowsPath ? CodePage::toBytes(*windowsPath) : QByteArray()});
    }
}

bool PageNotes::isPage(const QList<QDate> &days, const QString &noteDirectory) const
{
    return days == m_dates && noteDirectory == m_noteDirectory;
}

QList<QDate> PageNotes::withNotes(bool *linked) const
{
    QList<QDate> found;
    *linked = false;
    for (const Day &day : m_days) {
        NoteStamp stamp = NoteStamp::current(day.path, linked);
        // Only where nothing lies at the first name does findNote take the second.
        if (stamp.seen() == NoteStamp::Seen::NoNote && !day.windowsPath.isEmpty())
            stamp = NoteStamp::current(day.windowsPath, linked);
        if (stamp.isNote())
            found.append(day.date);
    }
    return found;
}
