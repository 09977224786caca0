#pragma once

#include <QAccessibleObject>
#include <QAccessibleTableInterface>
#include <QHash>

class CalendarDays;
class QAbstractItemView;
class QCalendarWidget;

// What screen readers find in a month calendar, in place of Qt's own table whose cells say a
// bare number: a table of the page's six weeks by seven days, headed by the French names of the
// days and by the week numbers, whose cells say their day in full.
namespace CalendarAccessible {

// Gives the day grid of days this table. Found by the grid's place in the calendar (its parent
// is the CalendarDays), not by the class or name Qt gives its private view.
void install(const CalendarDays &days);
// Tells screen readers that the cell at row and column of the grid's model says another text.
void dayNameChanged(const CalendarDays &days, int row, int column);
// Takes screen readers to the grid's current day.
void currentDayFocused(const CalendarDays &days);
// Names the calendar's month and year buttons and its year field, which show only a value.
void nameNavigation(QCalendarWidget *calendar);

} // namespace CalendarAccessible

// The day grid as a table. Its children are numbered as Qt numbers those of any table view, so
// that the view's own focus and selection events reach the right day: a first row and a first
// column for the view's header sections (hidden here, where the model's first row and column
// serve), then the model's cells row by row.
class CalendarGridAccessible : public QAccessibleObject, public QAccessibleTableInterface
{
public:
    explicit CalendarGridAccessible(QAbstractItemView *grid);
    ~CalendarGridAccessible() override;
    CalendarGridAccessible(const CalendarGridAccessible &) = delete;
    CalendarGridAccessible &operator=(const CalendarGridAccessible &) = delete;

    // The child index of the cell at row and column of grid's model.
    static int childIndex(const QAbstractItemView *grid, int row, int column);
    // Whether the cell of child index has been made since the grid last showed another page.
    bool hasCell(int index) const;

    bool isValid() const override;
    QAccessibleInterface *focusChild() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface *caption() const override;
    QAccessibleInterface *summary() const override;
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

private:
    QAbstractItemView *grid() const;
    const CalendarDays &days() const;
    QAccessibleInterface *modelCell(int row, int column) const;
    void dropCells();

    // The cells made so far, by child index; made when first asked for.
    mutable QHash<int, QAccessible::Id> m_cells;
};
