#pragma once

#include <QDate>
#include <QList>
#include <QModelIndex>
#include <QRect>

class QCalendarWidget;

// The page of a calendar as its day grid shows it, read back from the view alone.
namespace CalendarPage {

// One day cell of the page.
struct Cell
{
    QDate day;
    QModelIndex index;
};

// Every day cell of the page, first to last: its numbers before the first 1 are the month
// before, those after the second 1 the month after.
QList<Cell> shownCells(const QCalendarWidget &calendar);

// Another day of day's month, where a click picks a day without turning the page.
QDate otherDayOfMonth(QDate day);

// The cell of day, invalid when the page does not show it.
QModelIndex cellOf(const QCalendarWidget &calendar, QDate day);

// Where a cell of the grid's model lies in the calendar, in the calendar's own pixels.
QRect cellRect(const QCalendarWidget &calendar, const QModelIndex &index);

} // namespace CalendarPage
