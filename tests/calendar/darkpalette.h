#pragma once

#include <QPalette>

// The dark palette that Fusion users commonly set: light text on dark greys, blue highlight
// and links.
QPalette DarkFusionPalette();
