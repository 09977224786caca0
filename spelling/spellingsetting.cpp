#include "spellingsetting.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

const QString CheckKey = QStringLiteral("spelling/check");

QSettings settings()
{
    return {QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::applicationName()};
}

} // namespace

bool spellingWanted()
{
    return settings().value(CheckKey, true).toBool();
}

bool setSpellingWanted(bool wanted)
{
    QSettings stored = settings();
    stored.setValue(CheckKey, wanted);
    stored.sync();
    return stored.status() == QSettings::NoError;
}
