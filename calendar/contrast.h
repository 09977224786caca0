#pragma once

#include <QColor>
#include <QList>

// WCAG 2 contrast between two colours, from 1 (the same luminance) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// The colour of wanted's hue and saturation nearest to it in lightness that reads at least
// minimum against every one of backgrounds: darkened on light backgrounds, lightened on dark
// ones. Where the hue cannot get there, black or white, whichever reads better.
QColor readableColour(const QColor &wanted, const QList<QColor> &backgrounds, double minimum);
