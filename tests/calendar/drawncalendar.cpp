#include "drawncalendar.h"

#include "calendarpage.h"
#include "contrast.h"

#include <QCalendarWidget>
#include <QHash>
#include <QPalette>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace DrawnCalendar {

namespace {

using CalendarPage::Cell;

// Two inks an eye tells apart at once in small text: CIE76's distance, twenty times the least
// difference seen side by side.
constexpr double Distinct = 20;

// WCAG 2's relative luminance.
double luminance(QColor colour)
{
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The least readable of these cells.
Reading worstOf(const QCalendarWidget &calendar, const QImage &image,
                const QList<QModelIndex> &cells)
{
    Reading worst;
    worst.ratio = 22;
    for (const QModelIndex &index : cells) {
        const Reading reading = readCell(image, CalendarPage::cellRect(calendar, index));
        if (reading.ratio < worst.ratio)
            worst = reading;
    }
    return worst;
}

// How far apart two colours' hues lie on the colour wheel, in degrees.
int hueDifference(QColor a, QColor b)
{
    const int apart = std::abs(a.hslHue() - b.hslHue());
    return std::min(apart, 360 - apart);
}

bool isWeekend(QDate day)
{
    return day.dayOfWeek() == Qt::Saturday || day.dayOfWeek() == Qt::Sunday;
}

// The weekend days of the shown month, but today and the selected day.
QList<QModelIndex> weekendDays(const QCalendarWidget &calendar, QDate today)
{
    QList<QModelIndex> cells;
    for (const Cell &cell : CalendarPage::shownCells(calendar)) {
        if (cell.day.month() == calendar.monthShown() && isWeekend(cell.day) && cell.day != today &&
            cell.day != calendar.selectedDate())
            cells.append(cell.index);
    }
    return cells;
}

// The names of the weekend days, above the days.
QList<QModelIndex> weekendNames(const QCalendarWidget &calendar)
{
    const QList<Cell> cells = CalendarPage::shownCells(calendar);
    QList<QModelIndex> names;
    for (qsizetype i = 0; i < 7; ++i) {
        if (isWeekend(cells.at(i).day))
            names.append(cells.at(i).index.siblingAtRow(0));
    }
    return names;
}

// The days of the neighbouring months on the page.
QList<QModelIndex> neighbouringDays(const QCalendarWidget &calendar)
{
    QList<QModelIndex> cells;
    for (const Cell &cell : CalendarPage::shownCells(calendar)) {
        if (cell.day.month() != calendar.monthShown())
            cells.append(cell.index);
    }
    return cells;
}

// An ordinary day of the shown month: no weekend, not today, not selected.
QModelIndex ordinaryDay(const QCalendarWidget &calendar, QDate today)
{
    for (const Cell &cell : CalendarPage::shownCells(calendar)) {
        if (cell.day.month() == calendar.monthShown() && !isWeekend(cell.day) &&
            cell.day != today && cell.day != calendar.selectedDate())
            return cell.index;
    }
    return {};
}

// The selected day within the focus frame that may run round it.
Reading selectedDay(const QCalendarWidget &calendar, const QImage &image)
{
    const QModelIndex cell = CalendarPage::cellOf(calendar, calendar.selectedDate());
    constexpr int Frame = 3;
    return readCell(image,
                    CalendarPage::cellRect(calendar, cell).adjusted(Frame, Frame, -Frame, -Frame));
}

// The less readable of the month and the year in the bar above the days.
Reading monthHeader(const QCalendarWidget &calendar, const QImage &image)
{
    Reading worst;
    worst.ratio = 22;
    for (const char *name : {"qt_calendar_monthbutton", "qt_calendar_yearbutton"}) {
        const auto *button = calendar.findChild<QToolButton *>(name);
        const Reading reading =
            readCell(image, QRect(button->mapTo(&calendar, QPoint(0, 0)), button->size()));
        if (reading.ratio < worst.ratio)
            worst = reading;
    }
    return worst;
}

} // namespace

double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Reading readCell(const QImage &image, const QRect &area)
{
    // The area in the image's own pixels: two to a point each way at scale 2.
    const qreal scale = image.devicePixelRatio();
    const QRect cell(QPoint(qRound(area.left() * scale), qRound(area.top() * scale)),
                     QSize(qRound(area.width() * scale), qRound(area.height() * scale)));
    QHash<QRgb, int> counts;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    Reading reading;
    reading.background = QColor::fromRgb(
        std::max_element(counts.cbegin(), counts.cend(), [](int a, int b) { return a < b; }).key());
    for (auto colour = counts.cbegin(); colour != counts.cend(); ++colour) {
        const double ratio = contrast(QColor::fromRgb(colour.key()), reading.background);
        if (ratio > reading.ratio) {
            reading.ratio = ratio;
            reading.text = QColor::fromRgb(colour.key());
        }
    }
    return reading;
}

QString Reading::described() const
{
    return QStringLiteral("%1 (%2 on %3)")
        .arg(ratio, 0, 'f', 2)
        .arg(text.name(), background.name());
}

Look lookOf(QCalendarWidget &calendar, QDate today)
{
    const QImage image = drawn(&calendar);
    Look look;
    look.today = today;
    look.monthShown = calendar.monthShown();
    look.weekendDays = worstOf(calendar, image, weekendDays(calendar, today));
    look.weekendNames = worstOf(calendar, image, weekendNames(calendar));
    look.todayMark = worstOf(calendar, image, {CalendarPage::cellOf(calendar, today)});
    look.ordinaryDay = worstOf(calendar, image, {ordinaryDay(calendar, today)});
    look.greyedDays = worstOf(calendar, image, neighbouringDays(calendar));
    look.selectedDay = selectedDay(calendar, image);
    look.monthHeader = monthHeader(calendar, image);
    return look;
}

QString Look::described() const
{
    return QStringLiteral("today %1: weekend days %2, weekend names %3, today %4, other months %5, "
                          "selected day %6, month header %7, ordinary day %8")
        .arg(today.toString(Qt::ISODate), weekendDays.described(), weekendNames.described(),
             todayMark.described(), greyedDays.described(), selectedDay.described(),
             monthHeader.described(), ordinaryDay.described());
}

void verifyReadable(const Look &look, const QPalette &palette)
{
    const double weekendApart = colourDifference(look.weekendDays.text, look.ordinaryDay.text);
    const double todayApart = colourDifference(look.todayMark.text, look.ordinaryDay.text);
    const double greyedApart = colourDifference(look.greyedDays.text, look.ordinaryDay.text);
    qInfo("%s; apart from an ordinary day: weekend %.0f, today %.0f, other months %.0f",
          qPrintable(look.described()), weekendApart, todayApart, greyedApart);

    QVERIFY2(look.weekendDays.ratio >= 4.5, qPrintable(look.weekendDays.described()));
    QVERIFY2(look.weekendNames.ratio >= 4.5, qPrintable(look.weekendNames.described()));
    QVERIFY2(look.todayMark.ratio >= 4.5, qPrintable(look.todayMark.described()));
    // Greyed, the days of the neighbouring months still show their bold.
    QVERIFY2(look.greyedDays.ratio >= 3, qPrintable(look.greyedDays.described()));
    QVERIFY2(look.selectedDay.ratio >= 4.5, qPrintable(look.selectedDay.described()));
    QVERIFY2(look.monthHeader.ratio >= 4.5, qPrintable(look.monthHeader.described()));

    QVERIFY2(weekendApart >= Distinct, qPrintable(QString::number(weekendApart)));
    QVERIFY2(todayApart >= Distinct, qPrintable(QString::number(todayApart)));
    QVERIFY2(greyedApart >= Distinct, qPrintable(QString::number(greyedApart)));

    // The bar keeps the theme's highlight, as the style draws it; the selection keeps its hue,
    // made lighter or darker where the day's number would not read on it.
    const QColor highlight = palette.color(QPalette::Highlight);
    QVERIFY2(hueDifference(look.selectedDay.background, highlight) < 10,
             qPrintable(look.selectedDay.described()));
    QVERIFY2(colourDifference(look.monthHeader.background, highlight) < 10,
             qPrintable(look.monthHeader.described()));
    // Today in the month shown lies on the cell of its kind of day.
    const bool weekendToday = isWeekend(look.today) && look.today.month() == look.monthShown;
    QCOMPARE(look.todayMark.background,
             weekendToday ? look.weekendDays.background : look.ordinaryDay.background);
    QVERIFY(look.todayMark.background != highlight);
}

QImage drawn(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace DrawnCalendar
