#pragma once

#include <QDate>
#include <QString>

// What the calendar and the text box say of themselves: the names screen readers give the
// calendar's days, headers and navigation, and the entries of the box's spelling menu.
namespace DiaryWords {

// "jeudi 24 décembre 2026", then ", une note" when it has one and ", aujourd'hui" for today.
QString spokenDay(QDate day, bool hasNote, bool isToday);
// The corner above the week numbers, and the header of a week, number (as the calendar shows it).
QString weekColumnName();
QString weekName(const QString &number);
QString previousMonthName();
QString nextMonthName();
// The button that shows the page's month, 1 to 12, and the one that shows its year.
QString monthButtonName(int month);
QString yearButtonName(int year);
QString yearFieldName();
QString monthMenuName();

QString noDictionaryEntry();
QString noSuggestionEntry();
QString addToDictionaryEntry();
QString checkSpellingEntry();

} // namespace DiaryWords
