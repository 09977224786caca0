#include "notenaming.h"

#include "codepage.h"

#include <QLocale>

#include <sys/stat.h>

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

bool NoteExists(const QString &notePath)
{
    struct stat status = {};
    return ::stat(CodePage::toBytes(notePath).constData(), &status) == 0 && S_ISREG(status.st_mode);
}
