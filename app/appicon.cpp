#include "appicon.h"

#include <QPainter>
#include <QSvgRenderer>

QIcon appIcon()
{
    QIcon icon;
    for (const int side : {16, 32})
        icon.addFile(QStringLiteral(":/icons/orvane-%1.png").arg(side), QSize(side, side));
    QSvgRenderer drawing(QStringLiteral(":/icons/orvane.svg"));
    for (const int side : {48, 64, 128, 256}) {
        QPixmap rendered(side, side);
        rendered.fill(Qt::transparent);
        QPainter painter(&rendered);
        drawing.render(&painter);
        painter.end();
        icon.addPixmap(rendered);
    }
    return icon;
}
