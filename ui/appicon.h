#pragma once

#include <QIcon>

// The diary's icon, a sheet of paper with a clock face, in its 16 and 32 pixel sizes.
QIcon AppIcon();
