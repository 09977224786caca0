#include "qt6ctpalette.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>

std::optional<QPalette> qt6ctPalette(const QString &path)
{
    if (!QFileInfo(path).isReadable())
        return std::nullopt;
    QSettings scheme(path, QSettings::IniFormat);
    scheme.beginGroup(QStringLiteral("ColorScheme"));
    const QList<QPair<QPalette::ColorGroup, QStringList>> groups = {
        {QPalette::Active, scheme.value(QStringLiteral("active_colors")).toStringList()},
        {QPalette::Inactive, scheme.value(QStringLiteral("inactive_colors")).toStringList()},
        {QPalette::Disabled, scheme.value(QStringLiteral("disabled_colors")).toStringList()},
    };
    QPalette palette;
    for (const auto &[group, colours] : groups) {
        if (colours.size() < QPalette::PlaceholderText)
            return std::nullopt;
        const int roles = std::min<int>(int(colours.size()), QPalette::NColorRoles);
        for (int role = 0; role < roles; ++role) {
            const QColor colour = QColor::fromString(colours.at(role).trimmed());
            if (!colour.isValid())
                return std::nullopt;
            palette.setColor(group, QPalette::ColorRole(role), colour);
        }
    }
    return palette;
}
