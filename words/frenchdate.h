#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// The diary's days in French, whatever the desktop's language: the names of the notes, the box's
// name and the calendar's days, as a screen reader says them.
namespace DiaryWords {

QLocale frenchLocale();
// "jeudi 24 décembre 2026": the name of the day's note, and how the diary says the day.
QString frenchLongDate(QDate day);
// "lundi" for 1.
QString weekdayName(int dayOfWeek);
// "décembre" for 12, as said alone.
QString monthName(int month);

} // namespace DiaryWords
