#pragma once

#include <QIcon>

// The diary's icon, a sheet of paper with a clock face: 16 and 32 pixels as drawn, and 48 to
// 256 pixels rendered from its scalable drawing when the program is built. Built once, for the
// application, whose windows and message boxes take it from there (FirstPaintWatch).
QIcon appIcon();
