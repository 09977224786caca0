#pragma once

#include <QColor>
#include <QDate>
#include <QImage>
#include <QString>

class QCalendarWidget;
class QPalette;
class QWidget;

// The calendar as drawn: its picture read pixel by pixel, as a user's eye meets it.
namespace DrawnCalendar {

// WCAG 2's contrast ratio, from the colours' relative luminances.
double contrast(QColor a, QColor b);

// What a cell shows: its background, its commonest colour, and its text, the pixel that stands
// out most from it.
struct Reading
{
    QColor background;
    QColor text;
    double ratio = 1;

    // "ratio (text on background)".
    QString described() const;
};

// area is in the widget's points, whatever the image's scale.
Reading readCell(const QImage &image, const QRect &area);

// The kinds of day on the page shown and the bar above it, each at its least readable. The
// selected day is another day than today; today and the selected day are in no other kind.
struct Look
{
    // Today, and the month the page shows.
    QDate today;
    int monthShown = 0;
    Reading weekendDays;
    Reading weekendNames;
    // Today's mark.
    Reading todayMark;
    Reading ordinaryDay;
    // The days of the neighbouring months.
    Reading greyedDays;
    Reading selectedDay;
    // The month and the year above the days.
    Reading monthHeader;

    QString described() const;
};

Look lookOf(QCalendarWidget &calendar, QDate today);

// Fails the running test unless the look reads well under palette, the palette in use: the
// weekend's days and names, today's mark, the selected day and the month header at least
// 4.5 : 1 against their cell or bar, the greyed days 3 : 1; the weekend's days, today and the
// greyed days each plainly unlike an ordinary day's ink; the selection and the bar in the
// palette's highlight; today's cell that of its kind of day, weekend or ordinary.
void verifyReadable(const Look &look, const QPalette &palette);

QImage drawn(QWidget *widget);

} // namespace DrawnCalendar
