#include "contrast.h"

#include <algorithm>
#include <array>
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

// CIE L*a*b* of an sRGB colour, under D65's white.
std::array<double, 3> lab(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    const double r = linear(rgb.redF());
    const double g = linear(rgb.greenF());
    const double b = linear(rgb.blueF());
    const auto f = [](double t) {
        constexpr double Delta = 6.0 / 29.0;
        return t > Delta * Delta * Delta ? std::cbrt(t) : t / (3 * Delta * Delta) + 4.0 / 29.0;
    };
    const double x = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
    const double y = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
    const double z = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
    return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

// wanted's hue and saturation at a lightness shifted by shift, from -1 to 1, within its range.
QColor shifted(const QColor &wanted, float shift)
{
    const QColor hsl = wanted.toHsl();
    const float lightness = std::clamp(hsl.lightnessF() + shift, 0.0F, 1.0F);
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness).toRgb();
}

constexpr int Steps = 255;

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

double worstContrast(const QColor &colour, const QList<QColor> &backgrounds)
{
    return std::accumulate(backgrounds.cbegin(), backgrounds.cend(), 21.0,
                           [&colour](double worst, const QColor &background) {
                               return std::min(worst, contrastRatio(colour, background));
                           });
}

double colourDifference(const QColor &a, const QColor &b)
{
    const std::array<double, 3> first = lab(a);
    const std::array<double, 3> second = lab(b);
    return std::hypot(first[0] - second[0], first[1] - second[1], first[2] - second[2]);
}

QColor readableColour(const QColor &wanted, const QList<QColor> &backgrounds, double minimum)
{
    if (worstContrast(wanted, backgrounds) >= minimum)
        return wanted;

    // Text stands out of a light background by going darker, of a dark one by going lighter.
    const bool darken =
        worstContrast(Qt::black, backgrounds) >= worstContrast(Qt::white, backgrounds);
    for (int step = 1; step <= Steps; ++step) {
        const QColor candidate = shifted(wanted, float(darken ? -step : step) / Steps);
        if (worstContrast(candidate, backgrounds) >= minimum)
            return candidate;
    }
    return darken ? QColor(Qt::black) : QColor(Qt::white);
}

std::optional<QColor> distinctReadableColour(const QColor &wanted, const Legibility &needs)
{
    const auto apart = [&needs](const QColor &colour) {
        return std::all_of(needs.others.cbegin(), needs.others.cend(), [&](const QColor &other) {
            return colourDifference(colour, other) >= needs.difference;
        });
    };
    std::optional<QColor> best;
    double bestContrast = 0;
    for (int step = 0; step <= Steps; ++step) {
        for (int sign : {-1, 1}) {
            const QColor candidate = shifted(wanted, float(sign * step) / Steps);
            if (!apart(candidate))
                continue;
            const double contrast = worstContrast(candidate, needs.backgrounds);
            if (contrast >= needs.target)
                return candidate;
            if (contrast >= needs.minimum && contrast > bestContrast) {
                best = candidate;
                bestContrast = contrast;
            }
        }
    }
    return best;
}
