#include "calendaraccessible.h"

#include "calendarcellaccessible.h"
#include "calendardays.h"
#include "controlwords.h"
#include "frenchdate.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>

namespace {

QAccessibleInterface *createGrid(const QString & /*className*/, QObject *object)
{
    // Asked for each class of an object in turn: the grid is known by its place, whatever Qt
    // calls its view.
    if (CalendarDays::ofGrid(object) == nullptr)
        return nullptr;
    return new CalendarGridAccessible(qobject_cast<QAbstractItemView *>(object));
}

// Names the child of calendar called objectName, if Qt still has it.
template <typename Control>
void setName(const QCalendarWidget *calendar, const char *objectName, const QString &name)
{
    if (auto *control = calendar->findChild<Control *>(QLatin1String(objectName)))
        control->setAccessibleName(name);
}

} // namespace

namespace CalendarAccessible {

void install(const CalendarDays &days)
{
    QAccessible::installFactory(&createGrid);
    // Anything that asked for the grid's interface while the calendar was being built got Qt's
    // own table: it makes way for this one.
    QAccessibleInterface *existing = QAccessible::queryAccessibleInterface(days.dayGrid());
    if (existing != nullptr && dynamic_cast<CalendarGridAccessible *>(existing) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

void dayNameChanged(const CalendarDays &days, int row, int column)
{
    if (!QAccessible::isActive())
        return;
    // A day that no screen reader has asked for since its page was made has no old name to
    // correct; told of it anyway, Orca says the selected day a second time.
    const auto *grid = dynamic_cast<const CalendarGridAccessible *>(
        QAccessible::queryAccessibleInterface(days.dayGrid()));
    const int child = CalendarGridAccessible::childIndex(days.dayGrid(), row, column);
    if (grid == nullptr || !grid->hasCell(child))
        return;
    QAccessibleEvent event(days.dayGrid(), QAccessible::NameChanged);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

void currentDayFocused(const CalendarDays &days)
{
    QAbstractItemView *grid = days.dayGrid();
    const QModelIndex current = grid->currentIndex();
    if (!QAccessible::isActive() || !grid->hasFocus() || !current.isValid())
        return;
    QAccessibleEvent event(grid, QAccessible::Focus);
    event.setChild(CalendarGridAccessible::childIndex(grid, current.row(), current.column()));
    QAccessible::updateAccessibility(&event);
}

void nameNavigation(QCalendarWidget *calendar)
{
    // Qt gives the navigation bar's controls these names; a Qt that renamed them would leave
    // them as Qt names them, which the tests tell.
    const QDate page(calendar->yearShown(), calendar->monthShown(), 1);
    setName<QToolButton>(calendar, "qt_calendar_prevmonth", DiaryWords::previousMonthName());
    setName<QToolButton>(calendar, "qt_calendar_nextmonth", DiaryWords::nextMonthName());
    setName<QToolButton>(calendar, "qt_calendar_monthbutton",
                         DiaryWords::monthButtonName(page.month()));
    setName<QToolButton>(calendar, "qt_calendar_yearbutton",
                         DiaryWords::yearButtonName(page.year()));
    setName<QSpinBox>(calendar, "qt_calendar_yearedit", DiaryWords::yearFieldName());
    if (auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        month != nullptr && month->menu() != nullptr)
        month->menu()->setAccessibleName(DiaryWords::monthMenuName());
}

} // namespace CalendarAccessible

CalendarGridAccessible::CalendarGridAccessible(QAbstractItemView *grid) : QAccessibleObject(grid) {}

CalendarGridAccessible::~CalendarGridAccessible()
{
    dropCells();
}

int CalendarGridAccessible::childIndex(const QAbstractItemView *grid, int row, int column)
{
    return (row + 1) * (grid->model()->columnCount() + 1) + column + 1;
}

bool CalendarGridAccessible::hasCell(int index) const
{
    return m_cells.contains(index);
}

QAbstractItemView *CalendarGridAccessible::grid() const
{
    return qobject_cast<QAbstractItemView *>(object());
}

const CalendarDays &CalendarGridAccessible::days() const
{
    return *CalendarDays::ofGrid(object());
}

bool CalendarGridAccessible::isValid() const
{
    return QAccessibleObject::isValid() && CalendarDays::ofGrid(object()) != nullptr;
}

QAccessibleInterface *CalendarGridAccessible::modelCell(int row, int column) const
{
    return child(childIndex(grid(), row, column));
}

void CalendarGridAccessible::dropCells()
{
    for (QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
    m_cells.clear();
}

QAccessibleInterface *CalendarGridAccessible::focusChild() const
{
    const QModelIndex current = grid()->currentIndex();
    if (!grid()->hasFocus() || !current.isValid())
        return nullptr;
    return modelCell(current.row(), current.column());
}

QAccessibleInterface *CalendarGridAccessible::childAt(int x, int y) const
{
    const QModelIndex index = grid()->indexAt(grid()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? modelCell(index.row(), index.column()) : nullptr;
}

QAccessibleInterface *CalendarGridAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(grid()->parent());
}

QAccessibleInterface *CalendarGridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const auto known = m_cells.constFind(index); known != m_cells.constEnd())
        return QAccessible::accessibleInterface(*known);

    const int columns = grid()->model()->columnCount() + 1;
    auto *cell = new CalendarCellAccessible(grid(), index / columns - 1, index % columns - 1);
    m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int CalendarGridAccessible::childCount() const
{
    return (grid()->model()->rowCount() + 1) * (grid()->model()->columnCount() + 1);
}

int CalendarGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (auto cell = m_cells.cbegin(); cell != m_cells.cend(); ++cell) {
        if (QAccessible::accessibleInterface(cell.value()) == child)
            return cell.key();
    }
    return -1;
}

QString CalendarGridAccessible::text(QAccessible::Text t) const
{
    // The grid takes the focus for the whole calendar: it answers by the calendar's name.
    switch (t) {
    case QAccessible::Name:
        return grid()->parentWidget()->accessibleName();
    case QAccessible::Description:
        return grid()->parentWidget()->accessibleDescription();
    default:
        return {};
    }
}

QRect CalendarGridAccessible::rect() const
{
    if (!grid()->isVisible())
        return {};
    return {grid()->mapToGlobal(QPoint(0, 0)), grid()->size()};
}

QAccessible::Role CalendarGridAccessible::role() const
{
    return QAccessible::Table;
}

QAccessible::State CalendarGridAccessible::state() const
{
    QAccessible::State state;
    state.focusable = true;
    state.focused = grid()->hasFocus();
    state.invisible = !grid()->isVisible();
    state.disabled = !grid()->isEnabled();
    return state;
}

void *CalendarGridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleObject::interface_cast(type);
}

QAccessibleInterface *CalendarGridAccessible::caption() const
{
    return nullptr;
}

QAccessibleInterface *CalendarGridAccessible::summary() const
{
    return nullptr;
}

QAccessibleInterface *CalendarGridAccessible::cellAt(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    return modelCell(row + days().headerRows(), column + days().headerColumns());
}

int CalendarGridAccessible::selectedCellCount() const
{
    return int(selectedCells().size());
}

QList<QAccessibleInterface *> CalendarGridAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    for (const QModelIndex &index : grid()->selectionModel()->selectedIndexes()) {
        if (days().dayAt(index.row(), index.column()).isValid())
            cells.append(modelCell(index.row(), index.column()));
    }
    return cells;
}

QString CalendarGridAccessible::columnDescription(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    const QDate day = days().dayAt(days().headerRows(), column + days().headerColumns());
    return DiaryWords::weekdayName(day.dayOfWeek());
}

QString CalendarGridAccessible::rowDescription(int row) const
{
    if (row < 0 || row >= rowCount() || days().headerColumns() == 0)
        return {};
    return modelCell(row + days().headerRows(), 0)->text(QAccessible::Name);
}

// A calendar selects one day, never a whole row or column.
int CalendarGridAccessible::selectedColumnCount() const
{
    return 0;
}

int CalendarGridAccessible::selectedRowCount() const
{
    return 0;
}

int CalendarGridAccessible::columnCount() const
{
    return grid()->model()->columnCount() - days().headerColumns();
}

int CalendarGridAccessible::rowCount() const
{
    return grid()->model()->rowCount() - days().headerRows();
}

QList<int> CalendarGridAccessible::selectedColumns() const
{
    return {};
}

QList<int> CalendarGridAccessible::selectedRows() const
{
    return {};
}

bool CalendarGridAccessible::isColumnSelected(int /*column*/) const
{
    return false;
}

bool CalendarGridAccessible::isRowSelected(int /*row*/) const
{
    return false;
}

bool CalendarGridAccessible::selectRow(int /*row*/)
{
    return false;
}

bool CalendarGridAccessible::selectColumn(int /*column*/)
{
    return false;
}

bool CalendarGridAccessible::unselectRow(int /*row*/)
{
    return false;
}

bool CalendarGridAccessible::unselectColumn(int /*column*/)
{
    return false;
}

void CalendarGridAccessible::modelChange(QAccessibleTableModelChangeEvent * /*event*/)
{
    // Another page puts other days in the cells: each cell is made afresh, so that no screen
    // reader keeps the name it read of the day that was there.
    dropCells();
}
