#include "appicon.h"

QIcon AppIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/orvane-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/orvane-32.png"), QSize(32, 32));
    return icon;
}
