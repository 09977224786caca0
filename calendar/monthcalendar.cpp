#include "monthcalendar.h"

#include "calendarviewaccessible.h"
#include "contrast.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QToolButton>

namespace {

constexpr int WeeksShown = 6;
constexpr int DaysPerWeek = 7;
constexpr int DaysShown = WeeksShown * DaysPerWeek;

// Contrast against the background, by WCAG's ratio. The strokes of small text are thinner than
// a pixel and their smoothed edges blend with the background, so its colours take the level
// above the one they must reach: 7 : 1 for the text that must read 4.5 : 1, 4.5 : 1 for the
// greyed days that must show their bold at 3 : 1. The focus frame, two whole pixels, takes the
// 3 : 1 asked of the parts of a control.
constexpr double TextContrast = 7.0;
constexpr double GreyedContrast = 4.5;
constexpr double FrameContrast = 3.0;
constexpr int FocusFrameWidth = 2;

// Posted to the calendar itself when its grid takes the focus.
constexpr auto DayFocusEvent = QEvent::Type(QEvent::User);

QLocale french()
{
    return {QLocale::French, QLocale::France};
}

} // namespace

MonthCalendar::MonthCalendar(QWidget *parent)
    : QCalendarWidget(parent), m_grid(findChild<QAbstractItemView *>())
{
    CalendarViewAccessible::install(m_grid);

    // Mouse, arrow and page keys all change the selection: each change is one pick.
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (!m_settingValue)
            emit dayPicked();
    });
    // A click on the day already selected changes nothing, yet picks that day again.
    connect(this, &QCalendarWidget::clicked, this, &MonthCalendar::onClicked);
    connect(this, &QCalendarWidget::currentPageChanged, this, &MonthCalendar::nameNavigation);
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);

    // Bold is kept for marked days, whatever the calendar's own font; the days the calendar
    // colours are the weekend.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        QTextCharFormat format = weekdayTextFormat(Qt::DayOfWeek(day));
        format.setFontWeight(QFont::Normal);
        setWeekdayTextFormat(Qt::DayOfWeek(day), format);
        if (format.hasProperty(QTextFormat::ForegroundBrush))
            m_weekendColours.append({Qt::DayOfWeek(day), format.foreground().color()});
    }
    chooseColours();

    findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth"))
        ->setAccessibleName(QStringLiteral("Mois précédent"));
    findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth"))
        ->setAccessibleName(QStringLiteral("Mois suivant"));
    findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"))
        ->menu()
        ->setAccessibleName(QStringLiteral("Mois"));
    findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit"))
        ->setAccessibleName(QStringLiteral("Année"));
    nameNavigation();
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
            CalendarViewAccessible::dayTextChanged(m_grid, headerRows() + i / DaysPerWeek,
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
    const QDate today = QDate::currentDate();
    QTextCharFormat todayFormat = dateTextFormat(today);
    todayFormat.setFontUnderline(true);
    todayFormat.setForeground(m_todayColour);
    setDateTextFormat(today, todayFormat);
}

void MonthCalendar::chooseColours()
{
    // Day names lie on the alternate base, days on the base; an inactive window draws both from
    // its inactive colours.
    const QPalette colours = palette();
    QList<QColor> days;
    QList<QColor> daysAndNames;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        days.append(colours.color(group, QPalette::Base));
        daysAndNames.append(colours.color(group, QPalette::Base));
        daysAndNames.append(colours.color(group, QPalette::AlternateBase));
    }
    for (const auto &[day, colour] : std::as_const(m_weekendColours)) {
        QTextCharFormat format = weekdayTextFormat(day);
        format.setForeground(ReadableColour(colour, daysAndNames, TextContrast));
        setWeekdayTextFormat(day, format);
    }
    m_todayColour = ReadableColour(colours.color(QPalette::Link), days, TextContrast);
    // The days of the neighbouring months are drawn in the disabled text colour: greyed, yet
    // dark enough for a bold one to show.
    QPalette gridColours = m_grid->palette();
    gridColours.setColor(
        QPalette::Disabled, QPalette::Text,
        ReadableColour(colours.color(QPalette::Disabled, QPalette::Text), days, GreyedContrast));
    m_grid->setPalette(gridColours);
    // The focus frame lies between the selected day and the days around it.
    m_focusColour = ReadableColour(
        colours.color(QPalette::Text),
        {colours.color(QPalette::Highlight), colours.color(QPalette::Base)}, FrameContrast);
    drawMarks();
}

void MonthCalendar::nameNavigation()
{
    // The month and the year buttons show only their value; a screen reader says what it is.
    const QDate page(yearShown(), monthShown(), 1);
    findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"))
        ->setAccessibleName(QStringLiteral("Mois : ") +
                            french().standaloneMonthName(page.month(), QLocale::LongFormat));
    findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton"))
        ->setAccessibleName(QStringLiteral("Année : ") + QString::number(page.year()));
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
        CalendarViewAccessible::currentDayFocused(m_grid);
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
    QPen pen(m_focusColour, FocusFrameWidth);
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
