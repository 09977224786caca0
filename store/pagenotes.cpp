#include "pagenotes.h"

#include "codepage.h"
#include "notestamp.h"

#include <algorithm>

PageNotes::PageNotes(const QList<QDate> &days, const QString &noteDirectory)
    : m_noteDirectory(noteDirectory), m_dates(days)
{
    m_days.reserve(days.size());
    for (const QDate date : days) {
        NoteLocation location = NotePathFor(date, noteDirectory);
        std::optional<QString> windowsPath = windows1252Path(location.dateText, noteDirectory);
        QByteArray path = CodePage::toBytes(location.notePath);
        QByteArray windowsBytes = windowsPath ? CodePage::toBytes(*windowsPath) : QByteArray();
        m_days.append({date, std::move(location), std::move(windowsPath), std::move(path),
                       std::move(windowsBytes)});
    }
}

std::optional<NoteLocation> PageNotes::findNote(QDate day, const QString &noteDirectory) const
{
    const auto shown = std::find_if(m_days.begin(), m_days.end(),
                                    [day](const Day &each) { return each.date == day; });
    if (noteDirectory != m_noteDirectory || shown == m_days.end())
        return std::nullopt;
    return ::findNote(shown->location, shown->windowsText);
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
