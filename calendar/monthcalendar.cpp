#include "monthcalendar.h"

#include "calendaraccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int WeeksShown = 6;
constexpr int DaysPerWeek = 7;
constexpr int DaysShown = WeeksShown * DaysPerWeek;

// The groups of colours the calendar chooses for: an active window's and an inactive one's.
constexpr std::array ChosenGroups = {QPalette::Active, QPalette::Inactive};

// Posted to the calendar itself when its grid takes the focus.
constexpr auto DayFocusEvent = QEvent::Type(QEvent::User);

// The month bar and its month and year buttons, drawn on the highlight, as far as Qt still
// names them so: a Qt that renamed them would draw them in its own colours.
QList<QWidget *> monthBar(const QCalendarWidget *calendar)
{
    QList<QWidget *> found;
    for (const char *name :
         {"qt_calendar_navigationbar", "qt_calendar_monthbutton", "qt_calendar_yearbutton"}) {
        if (auto *widget = calendar->findChild<QWidget *>(QLatin1String(name)))
            found.append(widget);
    }
    return found;
}

} // namespace

MonthCalendar::MonthCalendar(Clock clock, QWidget *parent)
    : QCalendarWidget(parent), m_clock(std::move(clock)), m_grid(findChild<QAbstractItemView *>()),
      m_yearBox(findChild<QWidget *>(QLatin1String("qt_calendar_yearedit"))),
      m_onHighlight(monthBar(this))
{
    CalendarAccessible::install(*this);
    // Its names are the diary's, in French, but its weeks begin on the desktop's first day.
    setFirstDayOfWeek(QLocale::system().firstDayOfWeek());

    // Mouse, arrow and page keys all change the selection: each change is one pick.
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (!m_settingValue)
            emit dayPicked();
    });
    // A click on the day already selected changes nothing, yet picks that day again.
    connect(this, &QCalendarWidget::clicked, this, &MonthCalendar::onClicked);
    connect(this, &QCalendarWidget::currentPageChanged, this,
            [this] { CalendarAccessible::nameNavigation(this); });
    // The weekend's days are coloured on the page shown. Queued, so that the marks that the
    // page's owner sets as it turns are drawn with them at once, not after them again; it comes
    // before the page's paint, which Qt posts at a low priority.
    connect(
        this, &QCalendarWidget::currentPageChanged, this,
        [this] {
            if (firstShownDay() != m_markedFirst)
                drawMarks();
        },
        Qt::QueuedConnection);
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    // The rows share the height the calendar is given: some styles (Breeze) ask for margins
    // around each row's text that would push the last week out of it.
    if (auto *table = qobject_cast<QTableView *>(m_grid))
        table->verticalHeader()->setMinimumSectionSize(1);
    for (QWidget *widget : std::as_const(m_onHighlight))
        widget->installEventFilter(this);

    // A click on the bar above the days gives the calendar, so its days, the focus, and the month
    // menu gives it back on closing; only the year box keeps it, until it closes or Tab leaves it.
    if (m_yearBox != nullptr)
        m_yearBox->installEventFilter(this);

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
    QSet<QDate> marked(days.begin(), days.end());
    // Every day is drawn again when the marks are: not for each day loaded, whose marks seldom
    // change. A page that turned is drawn with its marks.
    if (marked == m_markedDays && m_clock.today() == m_markedToday &&
        firstShownDay() == m_markedFirst)
        return;
    const QSet<QDate> before = std::exchange(m_markedDays, std::move(marked));
    drawMarks();
    // A screen reader learns of the shown days that gained or lost their note, by their new
    // names.
    const QList<QDate> shown = shownDays();
    for (int i = 0; i < shown.size(); ++i) {
        if (before.contains(shown.at(i)) != m_markedDays.contains(shown.at(i))) {
            CalendarAccessible::dayNameChanged(*this, headerRows() + i / DaysPerWeek,
                                               headerColumns() + i % DaysPerWeek);
        }
    }
}

void MonthCalendar::drawMarks()
{
    setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (QDate day : std::as_const(m_markedDays))
        setDateTextFormat(day, bold);

    // The weekend's days of the month shown; those of the neighbouring months are greyed.
    for (QDate day : shownDays()) {
        if (day.month() != monthShown())
            continue;
        for (const CalendarColours::WeekendDay &weekend : std::as_const(m_colours.weekend)) {
            if (day.dayOfWeek() != weekend.day)
                continue;
            QTextCharFormat format = dateTextFormat(day);
            format.setForeground(weekend.ink);
            if (weekend.cell.isValid())
                format.setBackground(weekend.cell);
            setDateTextFormat(day, format);
        }
    }

    // Underlined, today shows even when selected or on a greyed day of a neighbouring month.
    // From the clock itself: this also runs while the calendar is made.
    const QDate now = m_clock.today();
    m_markedToday = now;
    m_markedFirst = firstShownDay();
    QTextCharFormat todayFormat = dateTextFormat(now);
    todayFormat.setFontUnderline(true);
    todayFormat.setForeground(m_colours.today);
    setDateTextFormat(now, todayFormat);
}

void MonthCalendar::chooseColours()
{
    m_colours = CalendarColours::choose(palette(), m_weekend);
    for (const CalendarColours::WeekendDay &weekend : std::as_const(m_colours.weekend)) {
        QTextCharFormat format = weekdayTextFormat(weekend.day);
        format.setForeground(weekend.name);
        setWeekdayTextFormat(weekend.day, format);
    }
    holdColours();
    drawMarks();
}

QPalette MonthCalendar::gridColours() const
{
    // The days of the neighbouring months are drawn in the grid's disabled text colour, the
    // selected day on the grid's highlight in its highlighted text.
    QPalette colours;
    colours.setColor(QPalette::Disabled, QPalette::Text, m_colours.greyed);
    colours.setColor(QPalette::Active, QPalette::Highlight, m_colours.selection);
    colours.setColor(QPalette::Inactive, QPalette::Highlight, m_colours.inactiveSelection);
    for (QPalette::ColorGroup group : ChosenGroups)
        colours.setColor(group, QPalette::HighlightedText, m_colours.onSelection);
    return colours;
}

QPalette MonthCalendar::barColours(const QWidget *widget) const
{
    // The month's name and year are drawn in the bar's highlighted text; some styles
    // (adwaita-qt's) draw the buttons that hold them in their button or window text instead.
    // The bar itself keeps those, for the year box that opens on it.
    const bool button = qobject_cast<const QToolButton *>(widget) != nullptr;
    QPalette colours;
    for (QPalette::ColorGroup group : ChosenGroups) {
        colours.setColor(group, QPalette::HighlightedText, m_colours.onHighlight);
        if (button) {
            colours.setColor(group, QPalette::ButtonText, m_colours.onHighlight);
            colours.setColor(group, QPalette::WindowText, m_colours.onHighlight);
        }
    }
    return colours;
}

void MonthCalendar::holdColours()
{
    const QScopedValueRollback holding(m_holdingColours, true);
    // Only the colours chosen here are the grid's and the month bar's own: the others follow
    // the palette in use.
    m_grid->setPalette(gridColours());
    for (QWidget *widget : std::as_const(m_onHighlight))
        widget->setPalette(barColours(widget));
}

bool MonthCalendar::holdsColours() const
{
    const auto holds = [](const QWidget *widget, const QPalette &colours) {
        return colours.resolve(widget->palette()) == widget->palette();
    };
    return holds(m_grid, gridColours()) &&
           std::all_of(m_onHighlight.cbegin(), m_onHighlight.cend(),
                       [&](const QWidget *widget) { return holds(widget, barColours(widget)); });
}

bool MonthCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress)
        m_selectedAtPress = selectedDate();
    // The year box closes on Enter, on Escape, on a click elsewhere, and when the window is left
    // while it is open: Qt would hand its focus on to the next control, "Effacer", where the next
    // Space would erase the note.
    if (watched == m_yearBox && event->type() == QEvent::Hide) {
        const QWidget *focus = window()->focusWidget();
        if (focus == m_yearBox || m_yearBox->isAncestorOf(focus))
            m_grid->setFocus();
    }
    // Entering the calendar says the selected day, not only the grid: Qt tells of the grid once
    // the focus has moved in, and the day follows.
    if (watched == m_grid && event->type() == QEvent::FocusIn && QAccessible::isActive())
        QCoreApplication::postEvent(this, new QEvent(DayFocusEvent));
    // A theme may give each widget its whole palette, the calendar's inner ones too (qt6ct
    // does), over the colours chosen for them: they get them back.
    if (event->type() == QEvent::PaletteChange && !m_holdingColours && !holdsColours())
        holdColours();
    return QCalendarWidget::eventFilter(watched, event);
}

bool MonthCalendar::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab leave the year box for the days too, the year taken.
    if (m_yearBox != nullptr && m_yearBox->hasFocus()) {
        m_grid->setFocus();
        return true;
    }
    return QCalendarWidget::focusNextPrevChild(next);
}

void MonthCalendar::customEvent(QEvent *event)
{
    if (event->type() == DayFocusEvent)
        CalendarAccessible::currentDayFocused(*this);
    QCalendarWidget::customEvent(event);
}

bool MonthCalendar::event(QEvent *event)
{
    const bool handled = QCalendarWidget::event(event);
    // A new application palette reaches the calendar here, and as a change of its own palette
    // only where that differs.
    if (event->type() == QEvent::ApplicationPaletteChange)
        chooseColours();
    return handled;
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
    // Where the keys act shows plainly: a frame around the current day while the grid has the
    // focus. That is the selected day, but for a page turned away from it, where the keys start
    // from the same day of the month shown.
    const QModelIndex current = m_grid->currentIndex();
    if (date != dayAt(current.row(), current.column()) || !m_grid->hasFocus())
        return;
    painter->save();
    painter->setBrush(Qt::NoBrush);
    // Two rings of one pixel, the outer against the days around, the inner against the
    // selection, or against the day's own cell where it is not selected.
    const QColor inner = date == selectedDate() ? m_colours.innerFrame : m_colours.outerFrame;
    const QList<QColor> rings = {m_colours.outerFrame, inner};
    for (int ring = 0; ring < rings.size(); ++ring) {
        QPen pen(rings.at(ring), 1);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        const qreal inset = ring + 0.5;
        painter->drawRect(QRectF(rect).adjusted(inset, inset, -inset, -inset));
    }
    painter->restore();
}

void MonthCalendar::onClicked(QDate day)
{
    if (day == m_selectedAtPress && day == selectedDate())
        emit dayPicked();
}
