// Renders the icon's scalable drawing at one size into a PNG, at build time, so that the
// program itself links no renderer of drawings:
//   orvane_rendericon DRAWING SIDE OUTPUT

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: orvane_rendericon DRAWING SIDE OUTPUT\n");
        return 2;
    }
    QSvgRenderer drawing(QString::fromLocal8Bit(argv[1]));
    const int side = QByteArray(argv[2]).toInt();
    if (!drawing.isValid() || side <= 0)
        return 1;
    // The format of a transparent pixmap's raster, where the program once drew it at start-up.
    QImage rendered(side, side, QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    QPainter painter(&rendered);
    drawing.render(&painter);
    painter.end();
    return rendered.save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
}
