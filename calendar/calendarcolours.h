#pragma once

#include <QColor>
#include <QList>
#include <QPair>

class QPalette;

// The inks a month calendar gives its days, chosen against the palette in use so that each
// reads well on the cells it is drawn on, and so that the weekend, today and the days of the
// neighbouring months each look unlike an ordinary day.
struct CalendarColours
{
    // The days the calendar colours, by the colour it gave each before any palette was looked
    // at: the weekend.
    using Weekend = QList<QPair<Qt::DayOfWeek, QColor>>;

    struct WeekendDay
    {
        Qt::DayOfWeek day = Qt::Monday;
        // Its name above the days.
        QColor name;
        // Its days in the month shown, and the background of their cells where the palette's
        // own leaves no room for an ink both readable and unlike an ordinary day's; invalid
        // where the palette's own serves.
        QColor ink;
        QColor cell;
    };

    QList<WeekendDay> weekend;
    QColor today;
    // The days of the neighbouring months: greyed, yet dark enough for a bold one to show.
    QColor greyed;
    // The text of the month and year above the days, on the palette's highlight.
    QColor onHighlight;
    // The selected day's cell in an active and in an inactive window, and its text: the
    // palette's highlights where the highlighted text can read on them as small text must,
    // else both made lighter or darker, the least that lets it.
    QColor selection;
    QColor inactiveSelection;
    QColor onSelection;
    // The frame around the selected day while the calendar has the focus, two pixels wide: its
    // outer pixel against the days around, its inner one against the selection. They are one
    // colour where one reads on both.
    QColor outerFrame;
    QColor innerFrame;

    static CalendarColours choose(const QPalette &palette, const Weekend &weekend);
};
