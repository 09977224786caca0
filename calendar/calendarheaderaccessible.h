#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class MonthCalendar;
class QAbstractItemView;

// A header of a MonthCalendar's day grid as screen readers find it: a column header named by
// its day of the week in French ("lundi"), or a row header named by its week ("semaine 52");
// the corner above the week numbers is "semaine". The view's own header sections, which it
// hides, stand in row or column -1 of the model, unnamed and invisible.
class CalendarHeaderAccessible : public QAccessibleInterface
{
public:
    // The cell at row and column of grid's model, or a hidden header section.
    CalendarHeaderAccessible(QAbstractItemView *grid, int row, int column);

    // The French name of day's day of the week.
    static QString dayName(QDate day);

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
    MonthCalendar *calendar() const;
    QModelIndex index() const;
    bool isHiddenSection() const { return m_row < 0 || m_column < 0; }

    QPointer<QAbstractItemView> m_grid;
    int m_row;
    int m_column;
};
