#include "calendarpage.h"

#include <QCalendarWidget>
#include <QTableView>

namespace CalendarPage {

QList<Cell> shownCells(const QCalendarWidget &calendar)
{
    const QAbstractItemModel *model = calendar.findChild<QTableView *>()->model();
    const QDate first(calendar.yearShown(), calendar.monthShown(), 1);
    QList<Cell> cells;
    int ones = 0;
    for (int row = model->rowCount() - 6; row < model->rowCount(); ++row) {
        for (int column = model->columnCount() - 7; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const int number = index.data().toInt();
            if (number == 1)
                ++ones;
            const QDate month = first.addMonths(ones - 1);
            cells.append({QDate(month.year(), month.month(), number), index});
        }
    }
    return cells;
}

QDate otherDayOfMonth(QDate day)
{
    return day.day() == 1 ? day.addDays(1) : day.addDays(-1);
}

QModelIndex cellOf(const QCalendarWidget &calendar, QDate day)
{
    for (const Cell &cell : shownCells(calendar)) {
        if (cell.day == day)
            return cell.index;
    }
    return {};
}

QRect cellRect(const QCalendarWidget &calendar, const QModelIndex &index)
{
    const auto *view = calendar.findChild<QTableView *>();
    const QRect inView = view->visualRect(index);
    return inView.translated(view->viewport()->mapTo(&calendar, QPoint(0, 0)));
}

} // namespace CalendarPage
