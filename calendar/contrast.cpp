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

// The colour of hsl's hue and saturation at its lightness shifted by shift, from -1 to 1,
// within its range.
QColor shifted(const QColor &hsl, float shift)
{
    const float lightness = std::clamp(hsl.lightnessF() + shift, 0.0F, 1.0F);
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness).toRgb();
}

constexpr int Steps = 255;

double ratio(double first, double second)
{
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The backgrounds' luminances, which a search compares each of its candidates with: worked out
// once for the whole search.
QList<double> luminances(const QList<QColor> &backgrounds)
{
    QList<double> found(backgrounds.size());
    std::transform(backgrounds.cbegin(), backgrounds.cend(), found.begin(),
                   [](const QColor &background) { return luminance(background); });
    return found;
}

// The least contrast of a colour, by its luminance, against backgrounds' luminances.
double worstRatio(double colour, const QList<double> &backgrounds)
{
    return std::accumulate(backgrounds.cbegin(), backgrounds.cend(), 21.0,
                           [colour](double worst, double background) {
                               return std::min(worst, ratio(colour, background));
                           });
}

double distance(const std::array<double, 3> &first, const std::array<double, 3> &second)
{
    return std::hypot(first[0] - second[0], first[1] - second[1], first[2] - second[2]);
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    return ratio(luminance(a), luminance(b));
}

double worstContrast(const QColor &colour, const QList<QColor> &backgrounds)
{
    return worstRatio(luminance(colour), luminances(backgrounds));
}

double colourDifference(const QColor &a, const QColor &b)
{
    return distance(lab(a), lab(b));
}

ReadableSearch::ReadableSearch(const QColor &wanted)
    : m_wanted(wanted), m_hsl(wanted.toHsl()), m_wantedLuminance(luminance(wanted))
{}

QColor ReadableSearch::against(const QList<QColor> &backgrounds, double minimum)
{
    const QList<double> lit = luminances(backgrounds);
    if (worstRatio(m_wantedLuminance, lit) >= minimum)
        return m_wanted;

    // Text stands out of a light background by going darker, of a dark one by going lighter.
    const bool darken =
        worstRatio(luminance(Qt::black), lit) >= worstRatio(luminance(Qt::white), lit);
    std::vector<Candidate> &tried = darken ? m_darker : m_lighter;
    for (int step = 1; step <= Steps; ++step) {
        if (tried.size() < size_t(step)) {
            const QColor colour = shifted(m_hsl, float(darken ? -step : step) / Steps);
            tried.push_back({colour, luminance(colour)});
        }
        const Candidate &candidate = tried[step - 1];
        if (worstRatio(candidate.luminance, lit) >= minimum)
            return candidate.colour;
    }
    return darken ? QColor(Qt::black) : QColor(Qt::white);
}

QColor readableColour(const QColor &wanted, const QList<QColor> &backgrounds, double minimum)
{
    return ReadableSearch(wanted).against(backgrounds, minimum);
}

std::optional<QColor> distinctReadableColour(const QColor &wanted, const Legibility &needs)
{
    const QList<double> lit = luminances(needs.backgrounds);
    QList<std::array<double, 3>> others(needs.others.size());
    std::transform(needs.others.cbegin(), needs.others.cend(), others.begin(),
                   [](const QColor &other) { return lab(other); });
    const auto apart = [&](const QColor &colour) {
        const std::array<double, 3> seen = lab(colour);
        return std::all_of(others.cbegin(), others.cend(), [&](const std::array<double, 3> &other) {
            return distance(seen, other) >= needs.difference;
        });
    };
    const QColor hsl = wanted.toHsl();
    std::optional<QColor> best;
    double bestContrast = 0;
    for (int step = 0; step <= Steps; ++step) {
        for (int sign : {-1, 1}) {
            const QColor candidate = shifted(hsl, float(sign * step) / Steps);
            const double contrast = worstRatio(luminance(candidate), lit);
            const bool reaches = contrast >= needs.target;
            // Only a candidate that would be taken is worth the dearer test of its difference.
            if (!reaches && (contrast < needs.minimum || contrast <= bestContrast))
                continue;
            if (!apart(candidate))
                continue;
            if (reaches)
                return candidate;
            best = candidate;
            bestContrast = contrast;
        }
    }
    return best;
}
