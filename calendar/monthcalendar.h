#pragma once

#include "calendarcolours.h"
#include "calendardays.h"
#include "clock.h"

#include <QCalendarWidget>
#include <QSet>

class QAbstractItemView;

// The month calendar of the diary: a value (the selected day) that the program reads and
// writes, and dayPicked(), raised once each time the user picks a day, even the one already
// selected. Writing the value raises nothing. Day numbers are regular, the days it is told to
// mark are bold, and today is underlined. Its colours read well against the palette in use and
// are chosen again whenever the palette or the style changes; the weekend, today and the days
// of the neighbouring months each keep a colour unlike an ordinary day's. While the calendar has
// the focus, the day the keys act on is framed: the selected day, or the same day of a page
// turned away from it. The year box above the days, however it is left, gives the focus back to
// the days. Screen readers say each day in full, in French.
class MonthCalendar : public QCalendarWidget, public CalendarDays
{
    Q_OBJECT

public:
    // Today is the clock's.
    explicit MonthCalendar(Clock clock, QWidget *parent = nullptr);

    QDate value() const { return selectedDate(); }
    // Selects day and shows its month.
    void setValue(QDate day);

    // The days of the page shown, first to last: six whole weeks around the shown month.
    QList<QDate> shownDays() const;
    // Draws exactly these days in bold, and marks today afresh; draws nothing again where
    // neither they nor today changed.
    void setMarkedDays(const QList<QDate> &days);

    QAbstractItemView *dayGrid() const override { return m_grid; }
    int headerRows() const override;
    int headerColumns() const override;
    QDate dayAt(int row, int column) const override;
    bool hasNote(QDate day) const override { return m_markedDays.contains(day); }
    QDate today() const override { return m_clock.today(); }

signals:
    void dayPicked();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent *event) override;
    void customEvent(QEvent *event) override;
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    void onClicked(QDate day);
    QDate firstShownDay() const;
    void chooseColours();
    QPalette gridColours() const;
    QPalette barColours(const QWidget *widget) const;
    void holdColours();
    bool holdsColours() const;
    void drawMarks();

    const Clock m_clock;
    QAbstractItemView *m_grid;
    // Qt's year box, shown over the year while the user types one.
    QWidget *m_yearBox;
    // What draws on the highlight above the days: the bar, its month and its year.
    QList<QWidget *> m_onHighlight;
    // The weekend days and the colour the calendar gave them, before any palette was looked at.
    CalendarColours::Weekend m_weekend;
    CalendarColours m_colours;
    QSet<QDate> m_markedDays;
    // Today and the page's first day as drawMarks() last marked them.
    QDate m_markedToday;
    QDate m_markedFirst;
    bool m_settingValue = false;
    bool m_holdingColours = false;
    QDate m_selectedAtPress;
};
