#include "monthcalendar.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScopedValueRollback>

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
}

void MonthCalendar::setValue(QDate day)
{
    const QScopedValueRollback setting(m_settingValue, true);
    setSelectedDate(day);
    setCurrentPage(day.year(), day.month());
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
