#include "frenchdate.h"

namespace DiaryWords {

QLocale frenchLocale()
{
    return {QLocale::French, QLocale::France};
}

QString frenchLongDate(QDate day)
{
    return frenchLocale().toString(day, u"dddd d MMMM yyyy");
}

QString weekdayName(int dayOfWeek)
{
    return frenchLocale().dayName(dayOfWeek, QLocale::LongFormat);
}

QString monthName(int month)
{
    return frenchLocale().standaloneMonthName(month, QLocale::LongFormat);
}

} // namespace DiaryWords
