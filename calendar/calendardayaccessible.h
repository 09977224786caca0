#pragma once

#include <QAccessibleInterface>
#include <QAccessibleTableCellInterface>
#include <QPointer>

class MonthCalendar;
class QAbstractItemView;

// One day of a MonthCalendar's page as screen readers find it: a table cell named by its day in
// French words, "jeudi 24 décembre 2026", then ", une note" when the calendar marks it and
// ", aujourd'hui" for today.
class CalendarDayAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    // The cell at row and column of grid's model.
    CalendarDayAccessible(QAbstractItemView *grid, int row, int column);

    static QString spokenDay(QDate day, bool marked);

    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override;
    int rowExtent() const override;
    QAccessibleInterface *table() const override;

private:
    MonthCalendar *calendar() const;
    QModelIndex index() const;
    // The sibling at row and column of the model, a header cell.
    QAccessibleInterface *modelCell(int row, int column) const;

    QPointer<QAbstractItemView> m_grid;
    int m_row;
    int m_column;
};
