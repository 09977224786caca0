#include "appicon.h"

#include <QPainter>
#include <QSvgRenderer>

QIcon AppIcon()
{
    // The small sizes are drawn by hand for their pixel grid; larger ones, for dense screens and
    // big task bars, are rendered from the drawing so that they stay sharp.
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/orvane-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/orvane-32.png"), QSize(32, 32));
    QSvgRenderer drawing(QStringLiteral(":/icons/orvane.svg"));
    for (const int side : {48, 64, 128, 256}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        drawing.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
