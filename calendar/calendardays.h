#pragma once

#include <QDate>

class QAbstractItemView;
class QObject;

// What a month calendar tells screen readers of its page: the view that shows the days, which
// day each cell of the view's model holds, and what is said of a day. The calendar's
// accessibility knows the calendar through this alone.
class CalendarDays
{
public:
    virtual ~CalendarDays() = default;

    // The days of the calendar whose day grid is grid, or none while that calendar is not whole
    // (being built or destroyed).
    static const CalendarDays *ofGrid(const QObject *grid);

    // The view of the days, whose model's rows and columns the cells are.
    virtual QAbstractItemView *dayGrid() const = 0;
    // The model holds a row of day names and a column of week numbers before the days, each
    // unless hidden.
    virtual int headerRows() const = 0;
    virtual int headerColumns() const = 0;
    // The day of a cell of the model; no date for a header cell.
    virtual QDate dayAt(int row, int column) const = 0;
    virtual bool hasNote(QDate day) const = 0;
    virtual QDate today() const = 0;

protected:
    CalendarDays() = default;
    CalendarDays(const CalendarDays &) = default;
    CalendarDays &operator=(const CalendarDays &) = default;
};
