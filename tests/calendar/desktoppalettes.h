#pragma once

#include <QPalette>

// Palettes made by hand after the colour schemes of common desktops, as Qt applications get
// them there: KDE's Breeze, light and dark, and GNOME's Adwaita dark through the GTK theme.
// Their highlight is a light blue, on which their highlighted text, near white, reads poorly.
QPalette breezeLightPalette();
QPalette breezeDarkPalette();
QPalette adwaitaDarkPalette();
