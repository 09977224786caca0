#pragma once

#include <QCalendarWidget>
#include <QSet>

class QAbstractItemView;

// The month calendar of the diary: a value (the selected day) that the program reads and
// writes, and dayPicked(), raised once each time the user picks a day, even the one already
// selected. Writing the value raises nothing. Day numbers are regular, the days it is told to
// mark are bold, and today is underlined. Its colours read well against the palette in use,
// the selected day is framed while the calendar has the focus, and screen readers say each day
// in full, in French.
class MonthCalendar : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit MonthCalendar(QWidget *parent = nullptr);

    QDate value() const { return selectedDate(); }
    // Selects day and shows its month.
    void setValue(QDate day);

    // The days of the page shown, first to last: six whole weeks around the shown month.
    QList<QDate> shownDays() const;
    // Draws exactly these days in bold, and marks today afresh.
    void setMarkedDays(const QList<QDate> &days);
    bool isMarked(QDate day) const { return m_markedDays.contains(day); }

    // The day grid's model holds a row of day names and a column of week numbers before the
    // days, each unless hidden.
    int headerRows() const;
    int headerColumns() const;
    // The day of a cell of the day grid's model; no date for the header cells.
    QDate dayAt(int row, int column) const;

signals:
    void dayPicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void customEvent(QEvent *event) override;
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    void onClicked(QDate day);
    QDate firstShownDay() const;
    void chooseColours();
    void drawMarks();
    void nameNavigation();

    QAbstractItemView *m_grid;
    // The weekend days and the colour the calendar gave them, before any palette was looked at.
    QList<QPair<Qt::DayOfWeek, QColor>> m_weekendColours;
    QColor m_todayColour;
    QColor m_focusColour;
    QSet<QDate> m_markedDays;
    bool m_settingValue = false;
    QDate m_selectedAtPress;
};
