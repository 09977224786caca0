#pragma once

#include "clock.h"

#include <QList>

// The days the window's tests live on, never the machine's own: a diary opens on usual() unless
// a test gives it another clock, and what draws or names days is tried on every awkward() day.
// The times are Paris's, as the suites run with TZ=Europe/Paris; each day is the same in UTC.
namespace TestDays {

// An ordinary Wednesday in the middle of a month, at ten in the morning.
Clock usual();
QDate usualDay();

struct Day
{
    const char *name;
    // The instant a clock stops at, and the day it falls on.
    QDateTime now;
    QDate today;
};

// A Saturday, a Sunday, one- and two-digit days, the first and the last day of a month,
// 29 February, 31 December late in the evening, and both nights of a clock change.
QList<Day> awkward();

} // namespace TestDays
