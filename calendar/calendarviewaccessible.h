#pragma once

#include <QAccessibleObject>
#include <QAccessibleTableInterface>
#include <QHash>

class MonthCalendar;
class QAbstractItemView;

// What screen readers find in a MonthCalendar's day grid, in place of Qt's own table whose cells
// say a bare number: a table of the page's six weeks by seven days, headed by the French names
// of the days and by the week numbers, whose cells say their day in full. The grid's model
// stays the calendar's own. The children are numbered as Qt numbers those of any table view, so
// that the view's own focus and selection events reach the right day: a first row and a first
// column for the view's header sections (hidden here, where the model's first row and column
// serve), then the model's cells row by row.
class CalendarViewAccessible : public QAccessibleObject, public QAccessibleTableInterface
{
public:
    explicit CalendarViewAccessible(QAbstractItemView *grid);
    ~CalendarViewAccessible() override;
    CalendarViewAccessible(const CalendarViewAccessible &) = delete;
    CalendarViewAccessible &operator=(const CalendarViewAccessible &) = delete;

    // Gives grid, the day grid of a MonthCalendar, this interface.
    static void install(QAbstractItemView *grid);
    // Tells screen readers that the cell at row and column of the grid's model says another text.
    static void dayTextChanged(QAbstractItemView *grid, int row, int column);
    // Takes screen readers to the grid's current day.
    static void currentDayFocused(QAbstractItemView *grid);

    // The child index of the cell at row and column of grid's model; -1 for a header section.
    static int childIndex(const QAbstractItemView *grid, int row, int column);

    QAbstractItemView *grid() const;
    MonthCalendar *calendar() const;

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
    static QAccessibleInterface *create(const QString &className, QObject *object);
    QAccessibleInterface *modelCell(int row, int column) const;
    void dropCells();

    // The cells made so far, by child index; made when first asked for.
    mutable QHash<int, QAccessible::Id> m_cells;
};
