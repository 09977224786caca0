#pragma once

#include <QDate>
#include <QString>

class QCalendarWidget;
class QWidget;

// What a user does to the diary's window, through real key and mouse events.
namespace UserActions {

// Types text into widget one key event per character, accented letters included; \b is
// Backspace.
void typeText(QWidget *widget, const QString &text);

// Clicks the child button of window with this object name.
void clickButton(QWidget *window, const char *name);

// Clicks day, which must lie in the month the calendar shows.
void clickDay(QCalendarWidget *calendar, QDate day);

// The calendar's day grid, which takes the keys and clicks that pick a day.
QWidget *dayGrid(QCalendarWidget *calendar);

} // namespace UserActions
