#include "notenaming.h"

#include "notestamp.h"

#include <QLocale>

QString frenchLongDate(QDate day)
{
    return QLocale(QLocale::French, QLocale::France).toString(day, u"dddd d MMMM yyyy");
}

NoteLocation NotePathFor(QDate day, const QString &noteDirectory)
{
    QString dateText = frenchLongDate(day);
    QString notePath = noteDirectory + u'/' + dateText + QStringLiteral(".jnl");
    return {std::move(dateText), std::move(notePath)};
}

bool NoteExists(const QString &notePath, NoteStamp *found)
{
    const NoteStamp stamp = NoteStamp::current(notePath);
    if (found != nullptr)
        *found = stamp;
    return stamp.isNote();
}
