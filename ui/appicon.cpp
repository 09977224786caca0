#include "appicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace {

constexpr int DrawnSides[] = {16, 32};
constexpr int RenderedSides[] = {48, 64, 128, 256};

// Renders each large size from the drawing the first time it is asked for, and only then: the
// window asks for every size once, when it is created, and nothing else is drawn at start-up
// for the icon set on the application or the small picture of Image1.
class AppIconEngine : public QIconEngine
{
public:
    AppIconEngine()
    {
        for (const int side : DrawnSides) {
            m_icon.addFile(QStringLiteral(":/icons/orvane-%1.png").arg(side), QSize(side, side));
        }
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        // size is in device pixels here; the caller sets the pixmap's ratio.
        renderFor(size);
        return m_icon.pixmap(size, 1, mode, state);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        renderFor(rect.size() * painter->device()->devicePixelRatio());
        m_icon.paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        renderFor(size);
        return m_icon.actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : DrawnSides)
            sizes.append(QSize(side, side));
        for (const int side : RenderedSides)
            sizes.append(QSize(side, side));
        return sizes;
    }

    QIconEngine *clone() const override { return new AppIconEngine(*this); }

private:
    // Adds the rendered size that a request for size would pick: the smallest that covers it,
    // or the largest.
    void renderFor(QSize size)
    {
        const int wanted = std::max(size.width(), size.height());
        if (wanted <= DrawnSides[std::size(DrawnSides) - 1])
            return;
        const int *side = std::find_if(std::begin(RenderedSides), std::end(RenderedSides),
                                       [wanted](int s) { return s >= wanted; });
        if (side == std::end(RenderedSides))
            --side;
        if (m_rendered.contains(*side))
            return;
        QPixmap rendered(*side, *side);
        rendered.fill(Qt::transparent);
        QPainter painter(&rendered);
        QSvgRenderer(QStringLiteral(":/icons/orvane.svg")).render(&painter);
        painter.end();
        m_icon.addPixmap(rendered);
        m_rendered.append(*side);
    }

    QIcon m_icon;
    QList<int> m_rendered;
};

} // namespace

QIcon AppIcon()
{
    return QIcon(new AppIconEngine);
}
