#include "monthcalendar.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScopedValueRollback>
#include <QTextCharFormat>

namespace {

constexpr int WeeksShown = 6;
constexpr int DaysPerWeek = 7;
constexpr int DaysShown = WeeksShown * DaysPerWeek;

} // namespace

MonthCalendar::MonthCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    // Mouse, arrow and page keys all change the selection: each change is one pick.
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (!m_settingValue)
            emit dayPicked();
    });
    // A click on the day already selected changes nothing, yet picks that day again.
    connect(this, &QCalendarWidget::clicked, this, &MonthCalendar::onClicked);
    if (auto *view = findChild<QAbstractItemView *>())
        view->viewport()->installEventFilter(this);

    // Bold is kept for marked days, whatever the calendar's own font; weekend colours stay.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        QTextCharFormat format = weekdayTextFormat(Qt::DayOfWeek(day));
        format.setFontWeight(QFont::Normal);
        setWeekdayTextFormat(Qt::DayOfWeek(day), format);
    }
}

void MonthCalendar::setValue(QDate day)
{
    const QScopedValueRollback setting(m_settingValue, true);
    setSelectedDate(day);
    setCurrentPage(day.year(), day.month());
}

QList<QDate> MonthCalendar::shownDays() const
{
    // The page always opens with the end of the month before: a whole week of it when the month
    // begins on the first day of the week.
    const QDate first(yearShown(), monthShown(), 1, calendar());
    const int before =
        (first.dayOfWeek(calendar()) - firstDayOfWeek() + DaysPerWeek - 1) % DaysPerWeek + 1;
    QList<QDate> days;
    days.reserve(DaysShown);
    for (int i = 0; i < DaysShown; ++i)
        days.append(first.addDays(i - before));
    return days;
}

void MonthCalendar::setMarkedDays(const QList<QDate> &days)
{
    setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (QDate day : days)
        setDateTextFormat(day, bold);

    // Underlined, today shows even when selected or on a greyed day of a neighbouring month.
    const QDate today = QDate::currentDate();
    QTextCharFormat todayFormat = dateTextFormat(today);
    todayFormat.setFontUnderline(true);
    todayFormat.setForeground(palette().link());
    setDateTextFormat(today, todayFormat);
}

bool MonthCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        m_selectedAtPress = selectedDate();
    return QCalendarWidget::eventFilter(watched, event);
}

void MonthCalendar::onClicked(QDate day)
{
    if (day == m_selectedAtPress && day == selectedDate())
        emit dayPicked();
}
