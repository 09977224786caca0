#pragma once

#include <QCalendarWidget>

// The month calendar of the diary: a value (the selected day) that the program reads and
// writes, and dayPicked(), raised once each time the user picks a day, even the one already
// selected. Writing the value raises nothing. Day numbers are regular, the days it is told to
// mark are bold, and today is underlined in the link colour.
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

signals:
    void dayPicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onClicked(QDate day);

    bool m_settingValue = false;
    QDate m_selectedAtPress;
};
