#include "contrast.h"
#include "darkpalette.h"
#include "desktoppalettes.h"
#include "qt6ctpalette.h"

#include <QDir>
#include <QTest>

#include <algorithm>

class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void ratioOfKnownPairs_data();
    void ratioOfKnownPairs();
    void readableColourReachesTheMinimum_data();
    void readableColourReachesTheMinimum();
    void differenceOfKnownPairs_data();
    void differenceOfKnownPairs();
    void distinctColourStaysApart_data();
    void distinctColourStaysApart();
    void reusedSearchFindsWhatAPlainSearchFinds();
    void distinctSearchFindsWhatAPlainSearchFinds();
};

namespace {

QColor withLightness(const QColor &colour, float lightness)
{
    const QColor hsl = colour.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), std::clamp(lightness, 0.0F, 1.0F))
        .toRgb();
}

// readableColour's search, step by step, each candidate worked out anew.
QColor plainReadableColour(const QColor &wanted, const QList<QColor> &backgrounds, double minimum)
{
    if (worstContrast(wanted, backgrounds) >= minimum)
        return wanted;
    const bool darken =
        worstContrast(Qt::black, backgrounds) >= worstContrast(Qt::white, backgrounds);
    const float lightness = wanted.toHsl().lightnessF();
    for (int step = 1; step <= 255; ++step) {
        const QColor candidate =
            withLightness(wanted, lightness + float(darken ? -step : step) / 255);
        if (worstContrast(candidate, backgrounds) >= minimum)
            return candidate;
    }
    return darken ? QColor(Qt::black) : QColor(Qt::white);
}

// Every palette the calendar's tests draw under.
QList<QPalette> knownPalettes()
{
    QList<QPalette> palettes = {QPalette(), DarkFusionPalette(), breezeLightPalette(),
                                breezeDarkPalette(), adwaitaDarkPalette()};
    const QDir schemes(QStringLiteral("/usr/share/qt6ct/colors"));
    for (const QString &name : schemes.entryList({QStringLiteral("*.conf")}, QDir::Files)) {
        if (const std::optional<QPalette> scheme = qt6ctPalette(schemes.filePath(name)))
            palettes.append(*scheme);
    }
    return palettes;
}

// Inks and the cells they lie on: every palette the calendar's tests draw under, its selection
// shifted as the calendar shifts it, and sweeps of greys and hues.
struct Sweep
{
    QList<QColor> inks;
    QList<QList<QColor>> cells;
};

Sweep sweepOfColours()
{
    Sweep sweep;
    for (const QPalette &palette : knownPalettes()) {
        for (QPalette::ColorRole role :
             {QPalette::HighlightedText, QPalette::Text, QPalette::Link, QPalette::Highlight})
            sweep.inks.append(palette.color(role));
        const QList<QColor> highlight = {palette.color(QPalette::Active, QPalette::Highlight),
                                         palette.color(QPalette::Inactive, QPalette::Highlight)};
        for (int step = -64; step <= 64; step += 16) {
            QList<QColor> shifted;
            for (const QColor &colour : highlight)
                shifted.append(
                    withLightness(colour, colour.toHsl().lightnessF() + float(step) / 64));
            sweep.cells.append(shifted);
        }
        sweep.cells.append({palette.color(QPalette::Active, QPalette::Base),
                            palette.color(QPalette::Inactive, QPalette::Base)});
    }
    for (int grey = 0; grey <= 255; grey += 17) {
        sweep.inks.append(QColor(grey, grey, grey));
        sweep.cells.append({QColor(grey, grey, grey)});
    }
    for (int hue = 0; hue < 360; hue += 30) {
        for (int lightness : {60, 128, 200}) {
            sweep.inks.append(QColor::fromHsl(hue, 255, lightness).toRgb());
            sweep.cells.append({QColor::fromHsl(hue, 160, lightness).toRgb()});
        }
    }
    return sweep;
}

// distinctReadableColour's search, each candidate tested whole.
std::optional<QColor> plainDistinctReadableColour(const QColor &wanted, const Legibility &needs)
{
    const float lightness = wanted.toHsl().lightnessF();
    std::optional<QColor> best;
    double bestContrast = 0;
    for (int step = 0; step <= 255; ++step) {
        for (int sign : {-1, 1}) {
            const QColor candidate = withLightness(wanted, lightness + float(sign * step) / 255);
            if (std::any_of(needs.others.cbegin(), needs.others.cend(), [&](const QColor &other) {
                    return colourDifference(candidate, other) < needs.difference;
                }))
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

} // namespace

void TestContrast::ratioOfKnownPairs_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    // WCAG's own figures: black on white is 21 : 1, #767676 the lightest grey at 4.5 : 1.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("either way") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("the same") << QColor("#336699") << QColor("#336699") << 1.0;
    QTest::newRow("grey 767676") << QColor("#767676") << QColor(Qt::white) << 4.54;
    QTest::newRow("grey 777777") << QColor("#777777") << QColor(Qt::white) << 4.48;
    QTest::newRow("pure red") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
    QTest::newRow("pure blue") << QColor(Qt::blue) << QColor(Qt::black) << 2.44;
}

void TestContrast::ratioOfKnownPairs()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(contrastRatio(a, b) - ratio) < 0.01,
             qPrintable(QString::number(contrastRatio(a, b))));
}

void TestContrast::readableColourReachesTheMinimum_data()
{
    QTest::addColumn<QColor>("wanted");
    QTest::addColumn<QList<QColor>>("backgrounds");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<bool>("kept");

    QTest::newRow("already readable")
        << QColor(Qt::darkRed) << QList<QColor>{Qt::white} << 4.5 << true;
    QTest::newRow("red darkened on white")
        << QColor(Qt::red) << QList<QColor>{Qt::white} << 7.0 << false;
    QTest::newRow("blue lightened on black")
        << QColor(Qt::blue) << QList<QColor>{Qt::black} << 4.5 << false;
    QTest::newRow("against two backgrounds")
        << QColor(Qt::red) << QList<QColor>{Qt::white, QColor("#eeeeee")} << 4.5 << false;
    // Nothing of a mid grey reads 7 : 1 against both: the better of black and white.
    QTest::newRow("out of reach") << QColor(Qt::red) << QList<QColor>{Qt::black, Qt::white} << 7.0
                                  << false;
}

void TestContrast::readableColourReachesTheMinimum()
{
    QFETCH(QColor, wanted);
    QFETCH(QList<QColor>, backgrounds);
    QFETCH(double, minimum);
    QFETCH(bool, kept);

    const QColor chosen = readableColour(wanted, backgrounds, minimum);
    QCOMPARE(chosen == wanted, kept);
    double worst = 21.0;
    for (const QColor &background : backgrounds)
        worst = qMin(worst, contrastRatio(chosen, background));
    if (QTest::currentDataTag() == QByteArray("out of reach")) {
        QVERIFY(chosen == QColor(Qt::black) || chosen == QColor(Qt::white));
        return;
    }
    QVERIFY2(worst >= minimum, qPrintable(QString::number(worst)));
    // The hue is kept where it can reach the minimum.
    if (wanted.hsvSaturation() > 0)
        QCOMPARE(chosen.hslHue(), wanted.hslHue());
}

void TestContrast::differenceOfKnownPairs_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("difference");
    // CIE L*a*b* of sRGB's primaries under D65: red (53.24, 80.09, 67.20), blue (32.30, 79.19,
    // -107.86); white (100, 0, 0), black (0, 0, 0); mid grey 808080 has L* 53.59.
    QTest::newRow("black and white") << QColor(Qt::black) << QColor(Qt::white) << 100.0;
    QTest::newRow("the same") << QColor("#336699") << QColor("#336699") << 0.0;
    QTest::newRow("red and black") << QColor(Qt::red) << QColor(Qt::black) << 117.33;
    QTest::newRow("red and blue") << QColor(Qt::red) << QColor(Qt::blue) << 176.31;
    QTest::newRow("grey and white") << QColor("#808080") << QColor(Qt::white) << 46.41;
}

void TestContrast::differenceOfKnownPairs()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, difference);
    QVERIFY2(qAbs(colourDifference(a, b) - difference) < 0.05,
             qPrintable(QString::number(colourDifference(a, b))));
    QCOMPARE(colourDifference(b, a), colourDifference(a, b));
}

void TestContrast::distinctColourStaysApart_data()
{
    QTest::addColumn<QColor>("wanted");
    QTest::addColumn<QList<QColor>>("backgrounds");
    QTest::addColumn<double>("target");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<QColor>("other");
    QTest::addColumn<double>("reached");
    QTest::addColumn<bool>("found");

    // On a dark grey, light red reads 7 : 1 and stays unlike white text.
    QTest::newRow("light red beside white") << QColor(Qt::red) << QList<QColor>{QColor("#2a2a2a")}
                                            << 7.0 << 7.0 << QColor(Qt::white) << 7.0 << true;
    // On a mid grey, nothing of blue reads 7 : 1 apart from black text: the most readable
    // blue that reads 4.5 : 1.
    QTest::newRow("dark blue beside black") << QColor(Qt::blue) << QList<QColor>{QColor("#7f7f7f")}
                                            << 7.0 << 4.5 << QColor(Qt::black) << 4.5 << true;
    // Grey greyed days on a mid grey beside black text go light.
    QTest::newRow("light grey beside black")
        << QColor("#bebebe") << QList<QColor>{QColor("#7f7f7f")} << 4.5 << 3.0 << QColor(Qt::black)
        << 3.0 << true;
    QTest::newRow("out of reach") << QColor(Qt::red) << QList<QColor>{QColor("#7f7f7f")} << 7.0
                                  << 7.0 << QColor(Qt::black) << 7.0 << false;
}

void TestContrast::distinctColourStaysApart()
{
    QFETCH(QColor, wanted);
    QFETCH(QList<QColor>, backgrounds);
    QFETCH(double, target);
    QFETCH(double, minimum);
    QFETCH(QColor, other);
    QFETCH(double, reached);
    QFETCH(bool, found);
    constexpr double Apart = 30;

    const std::optional<QColor> chosen =
        distinctReadableColour(wanted, {backgrounds, target, minimum, {other}, Apart});
    QCOMPARE(chosen.has_value(), found);
    if (!chosen)
        return;
    QVERIFY2(worstContrast(*chosen, backgrounds) >= reached,
             qPrintable(QString::number(worstContrast(*chosen, backgrounds))));
    QVERIFY2(colourDifference(*chosen, other) >= Apart,
             qPrintable(QString::number(colourDifference(*chosen, other))));
    if (wanted.hsvSaturation() > 0)
        QCOMPARE(chosen->hslHue(), wanted.hslHue());
}

// The calendar searches the inks of the selected day again for each shift of its cells, reusing
// the candidates of the first search: each search finds what it would have found alone.
void TestContrast::reusedSearchFindsWhatAPlainSearchFinds()
{
    const Sweep sweep = sweepOfColours();
    int moved = 0;
    for (const QColor &ink : sweep.inks) {
        ReadableSearch search(ink);
        for (const QList<QColor> &backgrounds : sweep.cells) {
            for (double minimum : {3.0, 7.0, 11.0}) {
                const QColor expected = plainReadableColour(ink, backgrounds, minimum);
                QCOMPARE(search.against(backgrounds, minimum), expected);
                moved += expected != ink;
            }
        }
    }
    // Most of the sweep has the search move the ink, some of it far.
    QVERIFY(moved > 1000);
}

// The search leaves out the difference from the others of a candidate it would not take anyway.
void TestContrast::distinctSearchFindsWhatAPlainSearchFinds()
{
    const Sweep sweep = sweepOfColours();
    int found = 0;
    for (const QColor &ink : sweep.inks) {
        for (const QList<QColor> &backgrounds : sweep.cells) {
            const Legibility needs = {.backgrounds = backgrounds,
                                      .target = 7.0,
                                      .minimum = 4.5,
                                      .others = {backgrounds.first().darker(), Qt::black},
                                      .difference = 30.0};
            const std::optional<QColor> expected = plainDistinctReadableColour(ink, needs);
            QCOMPARE(distinctReadableColour(ink, needs), expected);
            found += expected.has_value();
        }
    }
    // Found and not found alike.
    QVERIFY(found > 100);
    QVERIFY(found < sweep.inks.size() * sweep.cells.size());
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
