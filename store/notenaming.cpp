#include "notenaming.h"

#include "notestamp.h"

#include <QLocale>

NoteLocation NotePathFor(QDate day, const QString &noteDirectory)
{
    const QLocale french(QLocale::French, QLocale::France);
    QString dateText = french.toString(day, QStringLiteral("dddd d MMMM yyyy"));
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
