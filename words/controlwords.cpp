#include "controlwords.h"

#include "frenchdate.h"

namespace DiaryWords {

QString spokenDay(QDate day, bool hasNote, bool isToday)
{
    QString spoken = frenchLongDate(day);
    if (hasNote)
        spoken += QStringLiteral(", une note");
    if (isToday)
        spoken += QStringLiteral(", aujourd'hui");
    return spoken;
}

QString weekColumnName()
{
    return QStringLiteral("semaine");
}

QString weekName(const QString &number)
{
    return weekColumnName() + u' ' + number;
}

QString previousMonthName()
{
    return QStringLiteral("Mois précédent");
}

QString nextMonthName()
{
    return QStringLiteral("Mois suivant");
}

QString monthButtonName(int month)
{
    return QStringLiteral("Mois : ") + monthName(month);
}

QString yearButtonName(int year)
{
    return QStringLiteral("Année : ") + QString::number(year);
}

QString yearFieldName()
{
    return QStringLiteral("Année");
}

QString monthMenuName()
{
    return QStringLiteral("Mois");
}

QString noDictionaryEntry()
{
    return QStringLiteral("Aucun dictionnaire d'orthographe n'est installé");
}

QString noSuggestionEntry()
{
    return QStringLiteral("Aucune suggestion");
}

QString addToDictionaryEntry()
{
    return QStringLiteral("Ajouter au dictionnaire");
}

QString checkSpellingEntry()
{
    return QStringLiteral("Vérifier l'orthographe");
}

} // namespace DiaryWords
