#pragma once

#include <QColor>
#include <QList>
#include <QPair>

class QPalette;

// The inks a month calendar gives its days, chosen against the palette in use so that each
// reads well on the cells it is drawn on.
struct CalendarColours
{
    // The days the calendar colours, by the colour it gave each before any palette was looked
    // at: the weekend.
    using Weekend = QList<QPair<Qt::DayOfWeek, QColor>>;

    Weekend weekend;
    QColor today;
    // The days of the neighbouring months: greyed, yet dark enough for a bold one to show.
    QColor greyed;
    // The frame around the selected day while the calendar has the focus.
    QColor focusFrame;

    static CalendarColours choose(const QPalette &palette, const Weekend &weekend);
};
