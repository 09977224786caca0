#include "testdays.h"

#include <QTimeZone>

namespace TestDays {

Clock usual()
{
    return Clock(QDateTime(usualDay(), QTime(10, 0)));
}

QDate usualDay()
{
    return {2027, 6, 16};
}

QList<Day> awkward()
{
    const QTime morning(10, 0);
    return {
        {"Saturday 2 January 2027", QDateTime({2027, 1, 2}, morning), {2027, 1, 2}},
        {"Sunday 3 January 2027", QDateTime({2027, 1, 3}, morning), {2027, 1, 3}},
        {"Wednesday 6 January 2027", QDateTime({2027, 1, 6}, morning), {2027, 1, 6}},
        {"Monday 1 February 2027", QDateTime({2027, 2, 1}, morning), {2027, 2, 1}},
        {"Sunday 28 February 2027", QDateTime({2027, 2, 28}, morning), {2027, 2, 28}},
        {"Tuesday 29 February 2028", QDateTime({2028, 2, 29}, morning), {2028, 2, 29}},
        {"Friday 31 December 2027, 23:59",
         QDateTime({2027, 12, 31}, QTime(23, 59)),
         {2027, 12, 31}},
        // The hour after the clocks went forward, and the first of the two hours from 2:00 when
        // they go back.
        {"Sunday 28 March 2027, 3:30",
         QDateTime({2027, 3, 28}, QTime(1, 30), QTimeZone::utc()),
         {2027, 3, 28}},
        {"Sunday 31 October 2027, 2:30",
         QDateTime({2027, 10, 31}, QTime(0, 30), QTimeZone::utc()),
         {2027, 10, 31}},
    };
}

} // namespace TestDays
