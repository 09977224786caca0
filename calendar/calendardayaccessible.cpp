#include "calendardayaccessible.h"

#include "calendarviewaccessible.h"
#include "monthcalendar.h"

#include <QAbstractItemView>
#include <QLocale>

CalendarDayAccessible::CalendarDayAccessible(QAbstractItemView *grid, int row, int column)
    : m_grid(grid), m_row(row), m_column(column)
{}

QString CalendarDayAccessible::spokenDay(QDate day, bool marked)
{
    // Said in French whatever the desktop's language, as the diary's own words and note names.
    QString spoken = QLocale(QLocale::French, QLocale::France).toString(day, u"dddd d MMMM yyyy");
    if (marked)
        spoken += QStringLiteral(", une note");
    if (day == QDate::currentDate())
        spoken += QStringLiteral(", aujourd'hui");
    return spoken;
}

MonthCalendar *CalendarDayAccessible::calendar() const
{
    return qobject_cast<MonthCalendar *>(m_grid->parentWidget());
}

QModelIndex CalendarDayAccessible::index() const
{
    return m_grid->model()->index(m_row, m_column);
}

QAccessibleInterface *CalendarDayAccessible::modelCell(int row, int column) const
{
    return parent()->child(CalendarViewAccessible::childIndex(m_grid, row, column));
}

bool CalendarDayAccessible::isValid() const
{
    return m_grid != nullptr && calendar() != nullptr;
}

QObject *CalendarDayAccessible::object() const
{
    return nullptr;
}

QWindow *CalendarDayAccessible::window() const
{
    return m_grid->window()->windowHandle();
}

QAccessibleInterface *CalendarDayAccessible::childAt(int /*x*/, int /*y*/) const
{
    return nullptr;
}

QAccessibleInterface *CalendarDayAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(m_grid);
}

QAccessibleInterface *CalendarDayAccessible::child(int /*index*/) const
{
    return nullptr;
}

int CalendarDayAccessible::childCount() const
{
    return 0;
}

int CalendarDayAccessible::indexOfChild(const QAccessibleInterface * /*child*/) const
{
    return -1;
}

QString CalendarDayAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return {};
    const QDate day = calendar()->dayAt(m_row, m_column);
    return spokenDay(day, calendar()->isMarked(day));
}

void CalendarDayAccessible::setText(QAccessible::Text /*t*/, const QString & /*text*/) {}

QRect CalendarDayAccessible::rect() const
{
    const QRect cell = m_grid->visualRect(index());
    return cell.translated(m_grid->viewport()->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role CalendarDayAccessible::role() const
{
    return QAccessible::Cell;
}

QAccessible::State CalendarDayAccessible::state() const
{
    QAccessible::State state;
    state.focusable = true;
    state.selectable = true;
    state.selected = isSelected();
    state.focused = m_grid->hasFocus() && m_grid->currentIndex() == index();
    return state;
}

void *CalendarDayAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface *>(this);
    return nullptr;
}

bool CalendarDayAccessible::isSelected() const
{
    return m_grid->selectionModel()->isSelected(index());
}

QList<QAccessibleInterface *> CalendarDayAccessible::columnHeaderCells() const
{
    if (calendar()->headerRows() == 0)
        return {};
    return {modelCell(0, m_column)};
}

QList<QAccessibleInterface *> CalendarDayAccessible::rowHeaderCells() const
{
    if (calendar()->headerColumns() == 0)
        return {};
    return {modelCell(m_row, 0)};
}

int CalendarDayAccessible::columnIndex() const
{
    return m_column - calendar()->headerColumns();
}

int CalendarDayAccessible::rowIndex() const
{
    return m_row - calendar()->headerRows();
}

int CalendarDayAccessible::columnExtent() const
{
    return 1;
}

int CalendarDayAccessible::rowExtent() const
{
    return 1;
}

QAccessibleInterface *CalendarDayAccessible::table() const
{
    return parent();
}
