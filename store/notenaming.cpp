#include "notenaming.h"

#include "codepage.h"

#include <QLocale>

#include <sys/stat.h>

NoteLocation NotePathFor(QDate day, const QString &noteDirectory)
{
    const QLocale french(QLocale::French, QLocale::France);
    QString dateText = french.toString(day, QStringLiteral("dddd d MMMM yyyy"));
    QString notePath = noteDirectory + u'/' + dateText + QStringLiteral(".jnl");
    return {std::move(dateText), std::move(notePath)};
}

bool NoteExists(const QString &notePath)
{
    struct stat status = {};
    return ::stat(CodePage::toBytes(notePath).constData(), &status) == 0 && S_ISREG(status.st_mode);
}
