#include "calendarviewaccessible.h"

#include "calendardayaccessible.h"
#include "calendarheaderaccessible.h"
#include "monthcalendar.h"

#include <QAbstractItemView>

CalendarViewAccessible::CalendarViewAccessible(QAbstractItemView *grid) : QAccessibleObject(grid) {}

CalendarViewAccessible::~CalendarViewAccessible()
{
    dropCells();
}

void CalendarViewAccessible::install(QAbstractItemView *grid)
{
    QAccessible::installFactory(&CalendarViewAccessible::create);
    // Anything that asked for the grid's interface while the calendar was being built got Qt's
    // own table: it makes way for this one.
    QAccessibleInterface *existing = QAccessible::queryAccessibleInterface(grid);
    if (existing != nullptr && dynamic_cast<CalendarViewAccessible *>(existing) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

QAccessibleInterface *CalendarViewAccessible::create(const QString &className, QObject *object)
{
    if (className != QLatin1String("QCalendarView"))
        return nullptr;
    auto *view = qobject_cast<QAbstractItemView *>(object);
    if (view == nullptr || qobject_cast<MonthCalendar *>(view->parentWidget()) == nullptr)
        return nullptr;
    return new CalendarViewAccessible(view);
}

int CalendarViewAccessible::childIndex(const QAbstractItemView *grid, int row, int column)
{
    return (row + 1) * (grid->model()->columnCount() + 1) + column + 1;
}

void CalendarViewAccessible::dayTextChanged(QAbstractItemView *grid, int row, int column)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(grid, QAccessible::NameChanged);
    event.setChild(childIndex(grid, row, column));
    QAccessible::updateAccessibility(&event);
}

void CalendarViewAccessible::currentDayFocused(QAbstractItemView *grid)
{
    const QModelIndex current = grid->currentIndex();
    if (!QAccessible::isActive() || !grid->hasFocus() || !current.isValid())
        return;
    QAccessibleEvent event(grid, QAccessible::Focus);
    event.setChild(childIndex(grid, current.row(), current.column()));
    QAccessible::updateAccessibility(&event);
}

QAbstractItemView *CalendarViewAccessible::grid() const
{
    return qobject_cast<QAbstractItemView *>(object());
}

MonthCalendar *CalendarViewAccessible::calendar() const
{
    return qobject_cast<MonthCalendar *>(grid()->parentWidget());
}

QAccessibleInterface *CalendarViewAccessible::modelCell(int row, int column) const
{
    return child(childIndex(grid(), row, column));
}

void CalendarViewAccessible::dropCells()
{
    for (QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
    m_cells.clear();
}

QAccessibleInterface *CalendarViewAccessible::focusChild() const
{
    const QModelIndex current = grid()->currentIndex();
    if (!grid()->hasFocus() || !current.isValid())
        return nullptr;
    return modelCell(current.row(), current.column());
}

QAccessibleInterface *CalendarViewAccessible::childAt(int x, int y) const
{
    const QModelIndex index = grid()->indexAt(grid()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? modelCell(index.row(), index.column()) : nullptr;
}

QAccessibleInterface *CalendarViewAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(grid()->parent());
}

QAccessibleInterface *CalendarViewAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const auto known = m_cells.constFind(index); known != m_cells.constEnd())
        return QAccessible::accessibleInterface(*known);

    const int columns = grid()->model()->columnCount() + 1;
    const int row = index / columns - 1;
    const int column = index % columns - 1;
    QAccessibleInterface *cell = nullptr;
    if (calendar()->dayAt(row, column).isValid())
        cell = new CalendarDayAccessible(grid(), row, column);
    else
        cell = new CalendarHeaderAccessible(grid(), row, column);
    m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int CalendarViewAccessible::childCount() const
{
    return (grid()->model()->rowCount() + 1) * (grid()->model()->columnCount() + 1);
}

int CalendarViewAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (auto cell = m_cells.cbegin(); cell != m_cells.cend(); ++cell) {
        if (QAccessible::accessibleInterface(cell.value()) == child)
            return cell.key();
    }
    return -1;
}

QString CalendarViewAccessible::text(QAccessible::Text t) const
{
    // The grid takes the focus for the whole calendar: it answers by the calendar's name.
    switch (t) {
    case QAccessible::Name:
        return calendar()->accessibleName();
    case QAccessible::Description:
        return calendar()->accessibleDescription();
    default:
        return {};
    }
}

QRect CalendarViewAccessible::rect() const
{
    if (!grid()->isVisible())
        return {};
    return {grid()->mapToGlobal(QPoint(0, 0)), grid()->size()};
}

QAccessible::Role CalendarViewAccessible::role() const
{
    return QAccessible::Table;
}

QAccessible::State CalendarViewAccessible::state() const
{
    QAccessible::State state;
    state.focusable = true;
    state.focused = grid()->hasFocus();
    state.invisible = !grid()->isVisible();
    state.disabled = !grid()->isEnabled();
    return state;
}

void *CalendarViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleObject::interface_cast(type);
}

QAccessibleInterface *CalendarViewAccessible::caption() const
{
    return nullptr;
}

QAccessibleInterface *CalendarViewAccessible::summary() const
{
    return nullptr;
}

QAccessibleInterface *CalendarViewAccessible::cellAt(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    return modelCell(row + calendar()->headerRows(), column + calendar()->headerColumns());
}

int CalendarViewAccessible::selectedCellCount() const
{
    return int(selectedCells().size());
}

QList<QAccessibleInterface *> CalendarViewAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    for (const QModelIndex &index : grid()->selectionModel()->selectedIndexes()) {
        if (calendar()->dayAt(index.row(), index.column()).isValid())
            cells.append(modelCell(index.row(), index.column()));
    }
    return cells;
}

QString CalendarViewAccessible::columnDescription(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    return CalendarHeaderAccessible::dayName(
        calendar()->dayAt(calendar()->headerRows(), column + calendar()->headerColumns()));
}

QString CalendarViewAccessible::rowDescription(int row) const
{
    if (row < 0 || row >= rowCount() || calendar()->headerColumns() == 0)
        return {};
    return modelCell(row + calendar()->headerRows(), 0)->text(QAccessible::Name);
}

// A calendar selects one day, never a whole row or column.
int CalendarViewAccessible::selectedColumnCount() const
{
    return 0;
}

int CalendarViewAccessible::selectedRowCount() const
{
    return 0;
}

int CalendarViewAccessible::columnCount() const
{
    return grid()->model()->columnCount() - calendar()->headerColumns();
}

int CalendarViewAccessible::rowCount() const
{
    return grid()->model()->rowCount() - calendar()->headerRows();
}

QList<int> CalendarViewAccessible::selectedColumns() const
{
    return {};
}

QList<int> CalendarViewAccessible::selectedRows() const
{
    return {};
}

bool CalendarViewAccessible::isColumnSelected(int /*column*/) const
{
    return false;
}

bool CalendarViewAccessible::isRowSelected(int /*row*/) const
{
    return false;
}

bool CalendarViewAccessible::selectRow(int /*row*/)
{
    return false;
}

bool CalendarViewAccessible::selectColumn(int /*column*/)
{
    return false;
}

bool CalendarViewAccessible::unselectRow(int /*row*/)
{
    return false;
}

bool CalendarViewAccessible::unselectColumn(int /*column*/)
{
    return false;
}

void CalendarViewAccessible::modelChange(QAccessibleTableModelChangeEvent * /*event*/)
{
    // Another page puts other days in the cells: each cell is made afresh, so that no screen
    // reader keeps the name it read of the day that was there.
    dropCells();
}
