#pragma once

#include <QDateTime>

#include <optional>

// Where the diary learns what day it is: the system's clock, or one stopped at a given instant,
// so that whatever depends on today (the day the window opens on, today's mark, "aujourd'hui")
// can be tried on any day.
class Clock
{
public:
    // The system's clock.
    Clock() = default;
    // A clock stopped at now.
    explicit Clock(const QDateTime &now) : m_stoppedAt(now) {}

    // Today in the local time zone.
    QDate today() const;

private:
    std::optional<QDateTime> m_stoppedAt;
};
