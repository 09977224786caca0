#include "monthcalendar.h"

#include "calendaraccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTextCharFormat>

namespace {

constexpr int WeeksShown = 6;
constexpr int DaysPerWeek = 7;
constexpr int DaysShown = WeeksShown * DaysPerWeek;

// The focus frame, two whole pixels.
constexpr int FocusFrameWidth = 2;

// Posted to the calendar itself when its grid takes the focus.
constexpr auto DayFocusEvent = QEvent::Type(QEvent::User);

} // namespace

MonthCalendar::MonthCalendar(QWidget *parent)
    : QCalendarWidget(parent), m_grid(findChild<QAbstractItemView *>())
{
    CalendarAccessible::install(*this);

    // Mouse, arrow and page keys all change the selection: each change is one pick.
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (!m_settingValue)
            emit dayPicked();
    });
    // A click on the day already selected changes nothing, yet picks that day again.
    connect(this, &QCalendarWidget::clicked, this, &MonthCalendar::onClicked);
    connect(this, &QCalendarWidget::currentPageChanged, this,
            [this] { CalendarAccessible::nameNavigation(this); });
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);

    // Bold is kept for marked days, whatever the calendar's own font; the days the calendar
    // colours are the weekend.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        QTextCharFormat format = weekdayTextFormat(Qt::DayOfWeek(day));
        format.setFontWeight(QFont::Normal);
        setWeekdayTextFormat(Qt::DayOfWeek(day), format);
        if (format.hasProperty(QTextFormat::ForegroundBrush))
            m_weekend.append({Qt::DayOfWeek(day), format.foreground().color()});
    }
    chooseColours();

    CalendarAccessible::nameNavigation(this);
}

void MonthCalendar::setValue(QDate day)
{
    const QScopedValueRollback setting(m_settingValue, true);
    setSelectedDate(day);
    setCurrentPage(day.year(), day.month());
}

QDate MonthCalendar::firstShownDay() const
{
    // The page always opens with the end of the month before: a whole week of it when the month
    // begins on the first day of the week.
    const QDate first(yearShown(), monthShown(), 1, calendar());
    const int before =
        (first.dayOfWeek(calendar()) - firstDayOfWeek() + DaysPerWeek - 1) % DaysPerWeek + 1;
    return first.addDays(-before);
}

QList<QDate> MonthCalendar::shownDays() const
{
    const QDate first = firstShownDay();
    QList<QDate> days;
    days.reserve(DaysShown);
    for (int i = 0; i < DaysShown; ++i)
        days.append(first.addDays(i));
    return days;
}

int MonthCalendar::headerRows() const
{
    return horizontalHeaderFormat() == NoHorizontalHeader ? 0 : 1;
}

int MonthCalendar::headerColumns() const
{
    return verticalHeaderFormat() == NoVerticalHeader ? 0 : 1;
}

QDate MonthCalendar::dayAt(int row, int column) const
{
    const int week = row - headerRows();
    const int weekday = column - headerColumns();
    if (week < 0 || week >= WeeksShown || weekday < 0 || weekday >= DaysPerWeek)
        return {};
    return firstShownDay().addDays(week * DaysPerWeek + weekday);
}

void MonthCalendar::setMarkedDays(const QList<QDate> &days)
{
    const QSet<QDate> marked(days.begin(), days.end());
    // A screen reader learns of the shown days that gained or lost their note.
    const QList<QDate> shown = shownDays();
    for (int i = 0; i < shown.size(); ++i) {
        if (m_markedDays.contains(shown.at(i)) != marked.contains(shown.at(i))) {
            CalendarAccessible::dayNameChanged(*this, headerRows() + i / DaysPerWeek,
                                               headerColumns() + i % DaysPerWeek);
        }
    }
    m_markedDays = marked;
    drawMarks();
}

void MonthCalendar::drawMarks()
{
    setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (QDate day : std::as_const(m_markedDays))
        setDateTextFormat(day, bold);

    // Underlined, today shows even when selected or on a greyed day of a neighbouring month.
    QTextCharFormat todayFormat = dateTextFormat(today());
    todayFormat.setFontUnderline(true);
    todayFormat.setForeground(m_colours.today);
    setDateTextFormat(today(), todayFormat);
}

void MonthCalendar::chooseColours()
{
    m_colours = CalendarColours::choose(palette(), m_weekend);
    for (const auto &[day, colour] : std::as_const(m_colours.weekend)) {
        QTextCharFormat format = weekdayTextFormat(day);
        format.setForeground(colour);
        setWeekdayTextFormat(day, format);
    }
    // The days of the neighbouring months are drawn in the grid's disabled text colour.
    QPalette gridColours = m_grid->palette();
    gridColours.setColor(QPalette::Disabled, QPalette::Text, m_colours.greyed);
    m_grid->setPalette(gridColours);
    drawMarks();
}

bool MonthCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress)
        m_selectedAtPress = selectedDate();
    // Entering the calendar says the selected day, not only the grid: Qt tells of the grid once
    // the focus has moved in, and the day follows.
    if (watched == m_grid && event->type() == QEvent::FocusIn && QAccessible::isActive())
        QCoreApplication::postEvent(this, new QEvent(DayFocusEvent));
    return QCalendarWidget::eventFilter(watched, event);
}

void MonthCalendar::customEvent(QEvent *event)
{
    if (event->type() == DayFocusEvent)
        CalendarAccessible::currentDayFocused(*this);
    QCalendarWidget::customEvent(event);
}

void MonthCalendar::changeEvent(QEvent *event)
{
    QCalendarWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        chooseColours();
}

void MonthCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    QCalendarWidget::paintCell(painter, rect, date);
    // Where the keys act shows plainly: a frame around the selected day while the grid has the
    // focus.
    if (date != selectedDate() || !m_grid->hasFocus())
        return;
    painter->save();
    QPen pen(m_colours.focusFrame, FocusFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const qreal inset = FocusFrameWidth / 2.0;
    painter->drawRect(QRectF(rect).adjusted(inset, inset, -inset, -inset));
    painter->restore();
}

void MonthCalendar::onClicked(QDate day)
{
    if (day == m_selectedAtPress && day == selectedDate())
        emit dayPicked();
}
