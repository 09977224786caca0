#include "contrast.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double worstContrast(const QColor &colour, const QList<QColor> &backgrounds)
{
    // 21 : 1, white on black, is the highest ratio there is.
    return std::accumulate(backgrounds.begin(), backgrounds.end(), 21.0,
                           [&colour](double worst, const QColor &background) {
                               return std::min(worst, ContrastRatio(colour, background));
                           });
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor ReadableColour(const QColor &wanted, const QList<QColor> &backgrounds, double minimum)
{
    if (worstContrast(wanted, backgrounds) >= minimum)
        return wanted;

    // Text stands out of a light background by going darker, of a dark one by going lighter.
    const bool darken =
        worstContrast(Qt::black, backgrounds) >= worstContrast(Qt::white, backgrounds);
    const QColor hsl = wanted.toHsl();
    constexpr int Steps = 255;
    for (int step = 1; step <= Steps; ++step) {
        const float shift = float(step) / Steps;
        const float lightness = darken ? std::max(0.0F, hsl.lightnessF() - shift)
                                       : std::min(1.0F, hsl.lightnessF() + shift);
        const QColor candidate =
            QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness).toRgb();
        if (worstContrast(candidate, backgrounds) >= minimum)
            return candidate;
    }
    return darken ? QColor(Qt::black) : QColor(Qt::white);
}
