#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class CalendarDays;
class QAbstractItemView;

// One cell of the day grid: a day, named in French words ("jeudi 24 décembre 2026", then
// ", une note" when it has one and ", aujourd'hui" for today); a column header named by its day
// of the week ("lundi") or, above the week numbers, "semaine"; or a row header named by its week
// ("semaine 52"). The view's own header sections, which it hides, stand in row or column -1 of
// the model, unnamed and invisible.
// A day gives no table-cell interface, so it tells no row: Orca, a screen reader, reads the
// whole week again at each vertical move in a table whose cells tell their row, and never says
// which day is selected. A day's name says its weekday, so its column header would add nothing.
class CalendarCellAccessible : public QAccessibleInterface
{
public:
    CalendarCellAccessible(QAbstractItemView *grid, int row, int column);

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

private:
    const CalendarDays &days() const;
    QDate day() const;
    bool isHiddenSection() const { return m_row < 0 || m_column < 0; }
    QModelIndex index() const;
    bool isSelected() const;

    QPointer<QAbstractItemView> m_grid;
    int m_row;
    int m_column;
};
