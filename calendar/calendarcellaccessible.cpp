#include "calendarcellaccessible.h"

#include "calendardays.h"
#include "controlwords.h"
#include "frenchdate.h"

#include <QAbstractItemView>

CalendarCellAccessible::CalendarCellAccessible(QAbstractItemView *grid, int row, int column)
    : m_grid(grid), m_row(row), m_column(column)
{}

const CalendarDays &CalendarCellAccessible::days() const
{
    return *CalendarDays::ofGrid(m_grid);
}

QDate CalendarCellAccessible::day() const
{
    return days().dayAt(m_row, m_column);
}

QModelIndex CalendarCellAccessible::index() const
{
    return m_grid->model()->index(m_row, m_column);
}

bool CalendarCellAccessible::isValid() const
{
    return CalendarDays::ofGrid(m_grid) != nullptr;
}

QObject *CalendarCellAccessible::object() const
{
    return nullptr;
}

QWindow *CalendarCellAccessible::window() const
{
    return m_grid->window()->windowHandle();
}

QAccessibleInterface *CalendarCellAccessible::childAt(int /*x*/, int /*y*/) const
{
    return nullptr;
}

QAccessibleInterface *CalendarCellAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(m_grid);
}

QAccessibleInterface *CalendarCellAccessible::child(int /*index*/) const
{
    return nullptr;
}

int CalendarCellAccessible::childCount() const
{
    return 0;
}

int CalendarCellAccessible::indexOfChild(const QAccessibleInterface * /*child*/) const
{
    return -1;
}

QString CalendarCellAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name || isHiddenSection())
        return {};
    if (const QDate shown = day(); shown.isValid())
        return DiaryWords::spokenDay(shown, days().hasNote(shown), shown == days().today());
    const bool dayNames = m_row < days().headerRows();
    const bool weekNumbers = m_column < days().headerColumns();
    if (dayNames && weekNumbers)
        return DiaryWords::weekColumnName();
    if (dayNames) {
        const QDate inColumn = days().dayAt(days().headerRows(), m_column);
        return DiaryWords::weekdayName(inColumn.dayOfWeek());
    }
    return DiaryWords::weekName(index().data().toString());
}

void CalendarCellAccessible::setText(QAccessible::Text /*t*/, const QString & /*text*/) {}

QRect CalendarCellAccessible::rect() const
{
    if (isHiddenSection())
        return {};
    const QRect cell = m_grid->visualRect(index());
    return cell.translated(m_grid->viewport()->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role CalendarCellAccessible::role() const
{
    if (day().isValid())
        return QAccessible::Cell;
    // The corner above the week numbers heads their column.
    if (m_row < 0 || (m_column >= 0 && m_row < days().headerRows()))
        return QAccessible::ColumnHeader;
    return QAccessible::RowHeader;
}

QAccessible::State CalendarCellAccessible::state() const
{
    QAccessible::State state;
    if (isHiddenSection()) {
        state.invisible = true;
        return state;
    }
    if (day().isValid()) {
        state.focusable = true;
        state.selectable = true;
        state.selected = isSelected();
        state.focused = m_grid->hasFocus() && m_grid->currentIndex() == index();
    }
    return state;
}

bool CalendarCellAccessible::isSelected() const
{
    return m_grid->selectionModel()->isSelected(index());
}
