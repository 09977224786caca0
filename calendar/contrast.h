#pragma once

#include <QColor>
#include <QList>

#include <optional>
#include <vector>

// WCAG 2 contrast between two colours, from 1 (the same luminance) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// The least of colour's contrasts against backgrounds (21 against none).
double worstContrast(const QColor &colour, const QList<QColor> &backgrounds);

// How far apart two colours look: CIE 1976's distance in L*a*b* (D65), from 0 (the same) to
// 100 between black and white; about 2 is the least difference an eye sees side by side.
double colourDifference(const QColor &a, const QColor &b);

// The colour of wanted's hue and saturation nearest to it in lightness that reads at least
// minimum against every one of backgrounds: darkened on light backgrounds, lightened on dark
// ones. Where the hue cannot get there, black or white, whichever reads better.
QColor readableColour(const QColor &wanted, const QList<QColor> &backgrounds, double minimum);

// readableColour's search for one colour, against one set of backgrounds after another: the
// lightnesses it tries, and their luminances, are worked out once, as a search first needs them.
class ReadableSearch
{
public:
    explicit ReadableSearch(const QColor &wanted);
    QColor against(const QList<QColor> &backgrounds, double minimum);

private:
    struct Candidate
    {
        QColor colour;
        double luminance = 0;
    };
    QColor m_wanted;
    QColor m_hsl;
    double m_wantedLuminance = 0;
    std::vector<Candidate> m_darker;
    std::vector<Candidate> m_lighter;
};

// What a colour must reach to read well and to look unlike the colours beside it.
struct Legibility
{
    QList<QColor> backgrounds;
    // The contrast sought against every one of backgrounds, and the least accepted where the
    // colour cannot reach target and stay apart.
    double target = 4.5;
    double minimum = 4.5;
    // The colours it must not be mistaken for, and by how much (colourDifference) it differs
    // from each.
    QList<QColor> others;
    double difference = 0;
};

// The colour of wanted's hue and saturation, nearest to it in lightness either way, that
// reaches needs.target and stays apart from needs.others; failing that, the most readable one
// that reaches needs.minimum and stays apart. Nothing where no lightness of the hue does.
std::optional<QColor> distinctReadableColour(const QColor &wanted, const Legibility &needs);
