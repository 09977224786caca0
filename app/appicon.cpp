#include "appicon.h"

QIcon appIcon()
{
    QIcon icon;
    for (const int side : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/orvane-%1.png").arg(side), QSize(side, side));
    return icon;
}
