#pragma once

#include <QPalette>
#include <QString>

#include <optional>

// The palette of a qt6ct colour scheme file (/usr/share/qt6ct/colors/*.conf), read as qt6ct
// reads it: under [ColorScheme], the lists active_colors, inactive_colors and disabled_colors
// hold one colour per role in QPalette's order of roles, each #AARRGGBB or #RRGGBB. Files of
// older qt6ct lack the last role, the placeholder text, which then keeps Qt's default. Nothing
// for a missing file, a list too short or a colour that does not parse.
std::optional<QPalette> qt6ctPalette(const QString &path);
