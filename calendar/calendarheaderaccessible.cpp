#include "calendarheaderaccessible.h"

#include "monthcalendar.h"

#include <QAbstractItemView>
#include <QLocale>

CalendarHeaderAccessible::CalendarHeaderAccessible(QAbstractItemView *grid, int row, int column)
    : m_grid(grid), m_row(row), m_column(column)
{}

QString CalendarHeaderAccessible::dayName(QDate day)
{
    return QLocale(QLocale::French, QLocale::France).dayName(day.dayOfWeek(), QLocale::LongFormat);
}

MonthCalendar *CalendarHeaderAccessible::calendar() const
{
    return qobject_cast<MonthCalendar *>(m_grid->parentWidget());
}

QModelIndex CalendarHeaderAccessible::index() const
{
    return m_grid->model()->index(m_row, m_column);
}

bool CalendarHeaderAccessible::isValid() const
{
    return m_grid != nullptr && calendar() != nullptr;
}

QObject *CalendarHeaderAccessible::object() const
{
    return nullptr;
}

QWindow *CalendarHeaderAccessible::window() const
{
    return m_grid->window()->windowHandle();
}

QAccessibleInterface *CalendarHeaderAccessible::childAt(int /*x*/, int /*y*/) const
{
    return nullptr;
}

QAccessibleInterface *CalendarHeaderAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(m_grid);
}

QAccessibleInterface *CalendarHeaderAccessible::child(int /*index*/) const
{
    return nullptr;
}

int CalendarHeaderAccessible::childCount() const
{
    return 0;
}

int CalendarHeaderAccessible::indexOfChild(const QAccessibleInterface * /*child*/) const
{
    return -1;
}

QString CalendarHeaderAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name || isHiddenSection())
        return {};
    const bool dayNames = m_row < calendar()->headerRows();
    const bool weekNumbers = m_column < calendar()->headerColumns();
    if (dayNames && weekNumbers)
        return QStringLiteral("semaine");
    if (dayNames)
        return dayName(calendar()->dayAt(calendar()->headerRows(), m_column));
    return QStringLiteral("semaine ") + index().data().toString();
}

void CalendarHeaderAccessible::setText(QAccessible::Text /*t*/, const QString & /*text*/) {}

QRect CalendarHeaderAccessible::rect() const
{
    if (isHiddenSection())
        return {};
    const QRect cell = m_grid->visualRect(index());
    return cell.translated(m_grid->viewport()->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role CalendarHeaderAccessible::role() const
{
    if (m_row < 0)
        return QAccessible::ColumnHeader;
    if (m_column < 0)
        return QAccessible::RowHeader;
    return m_row < calendar()->headerRows() ? QAccessible::ColumnHeader : QAccessible::RowHeader;
}

QAccessible::State CalendarHeaderAccessible::state() const
{
    QAccessible::State state;
    state.invisible = isHiddenSection();
    return state;
}
