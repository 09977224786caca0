#include "calendarcolours.h"

#include "contrast.h"

#include <QPalette>

#include <algorithm>
#include <optional>
#include <tuple>

namespace {

// Contrast against the background, by WCAG's ratio. The strokes of small text are thinner than
// a pixel and their smoothed edges blend with the background, so its colours take the level
// above the one they must reach: 7 : 1 for the text that must read 4.5 : 1, 4.5 : 1 for the
// greyed days that must show their bold at 3 : 1. Today's underline is a whole pixel, and the
// greyed days take a colour of their own over the higher level. The focus frame, whole pixels,
// takes the 3 : 1 asked of the parts of a control, and a margin for the selection, which the
// style draws a little off the highlight.
constexpr double TextContrast = 7.0;
constexpr double LineContrast = 4.5;
constexpr double GreyedContrast = 4.5;
constexpr double GreyedLeast = 3.0;
constexpr double FrameContrast = 3.5;
// The selected day lies on a colour of its own, which leaves room for more.
constexpr double SelectionContrast = 11.0;

// How unlike an ordinary day's ink the weekend, today and the greyed days look (CIE76), with a
// margin for the smoothing that blends every ink with its cell.
constexpr double Apart = 30.0;

// How far, in steps of lightness, a background is ever made lighter or darker for its text.
constexpr int ShiftSteps = 64;

QColor shiftedLightness(const QColor &colour, float shift)
{
    const QColor hsl = colour.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(),
                            std::clamp(hsl.lightnessF() + shift, 0.0F, 1.0F))
        .toRgb();
}

// Tries shifts of lightness from the least until serves takes one: either way, lighter first,
// or all of one way first.
enum class Shifts { EitherWay, LighterFirst, DarkerFirst };

template <typename Serves> void tryShifts(Shifts order, Serves serves)
{
    const auto trySteps = [&](std::initializer_list<int> signs) {
        for (int step = 1; step <= ShiftSteps; ++step) {
            if (std::any_of(signs.begin(), signs.end(),
                            [&](int sign) { return serves(float(sign * step) / ShiftSteps); }))
                return true;
        }
        return false;
    };
    switch (order) {
    case Shifts::EitherWay:
        trySteps({1, -1});
        break;
    case Shifts::LighterFirst:
        trySteps({1}) || trySteps({-1});
        break;
    case Shifts::DarkerFirst:
        trySteps({-1}) || trySteps({1});
        break;
    }
}

// An ink of wanted's hue and the background of its cells: the base shifted in lightness, the
// least either way, till the ink reads at the level of small text on it and stays apart from
// others. Both invalid when no shift serves.
QPair<QColor, QColor> tintedCell(const QColor &base, const QColor &wanted,
                                 const QList<QColor> &others)
{
    QPair<QColor, QColor> found;
    tryShifts(Shifts::EitherWay, [&](float shift) {
        const QColor cell = shiftedLightness(base, shift);
        const std::optional<QColor> ink = distinctReadableColour(wanted, {.backgrounds = {cell},
                                                                          .target = TextContrast,
                                                                          .minimum = TextContrast,
                                                                          .others = others,
                                                                          .difference = Apart});
        if (ink)
            found = {*ink, cell};
        return ink.has_value();
    });
    return found;
}

// The selected day's cells and text. The highlight is a mid tone in many palettes, on which
// neither black nor white reads far enough above the least that small text needs, and the
// digits of a day, thinner than a pixel, read well below the ink asked for: the selection is
// then made darker where the days lie on a light background, lighter where they lie on a dark
// one, so that it also stands out more from them. Both cells take the same shift.
void chooseSelection(const QList<QColor> &highlight, const QColor &highlightedText,
                     const QColor &days, CalendarColours &colours)
{
    colours.selection = highlight.at(0);
    colours.inactiveSelection = highlight.at(1);
    // Each shift of the cells searches the same inks again.
    ReadableSearch inks(highlightedText);
    colours.onSelection = inks.against(highlight, SelectionContrast);
    if (worstContrast(colours.onSelection, highlight) >= SelectionContrast)
        return;
    const bool lightDays = contrastRatio(days, Qt::black) > contrastRatio(days, Qt::white);
    tryShifts(lightDays ? Shifts::DarkerFirst : Shifts::LighterFirst, [&](float shift) {
        const QList<QColor> cells = {shiftedLightness(highlight.at(0), shift),
                                     shiftedLightness(highlight.at(1), shift)};
        const QColor ink = inks.against(cells, SelectionContrast);
        if (worstContrast(ink, cells) < SelectionContrast)
            return false;
        colours.selection = cells.at(0);
        colours.inactiveSelection = cells.at(1);
        colours.onSelection = ink;
        return true;
    });
}

} // namespace

CalendarColours CalendarColours::choose(const QPalette &palette, const Weekend &weekend)
{
    // Day names lie on the alternate base, days on the base; an inactive window draws both from
    // its inactive colours. The selection and the month above the days lie on the highlight.
    QList<QColor> days;
    QList<QColor> names;
    QList<QColor> highlight;
    QList<QColor> ordinary;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        days.append(palette.color(group, QPalette::Base));
        names.append(palette.color(group, QPalette::AlternateBase));
        highlight.append(palette.color(group, QPalette::Highlight));
        ordinary.append(palette.color(group, QPalette::Text));
    }
    CalendarColours colours;
    QList<QColor> tinted;
    for (const auto &[day, colour] : weekend) {
        WeekendDay weekendDay{day, readableColour(colour, names, TextContrast), {}, {}};
        const std::optional<QColor> ink = distinctReadableColour(colour, {.backgrounds = days,
                                                                          .target = TextContrast,
                                                                          .minimum = TextContrast,
                                                                          .others = ordinary,
                                                                          .difference = Apart});
        if (ink) {
            weekendDay.ink = *ink;
        } else {
            std::tie(weekendDay.ink, weekendDay.cell) =
                tintedCell(palette.color(QPalette::Base), colour, ordinary);
            // Out of reach even so: readable, if alike.
            if (!weekendDay.ink.isValid())
                weekendDay.ink = readableColour(colour, days, TextContrast);
            else
                tinted.append(weekendDay.cell);
        }
        colours.weekend.append(weekendDay);
    }

    // Today may fall on the weekend.
    const std::optional<QColor> today =
        distinctReadableColour(palette.color(QPalette::Link), {.backgrounds = days + tinted,
                                                               .target = TextContrast,
                                                               .minimum = LineContrast,
                                                               .others = ordinary,
                                                               .difference = Apart});
    colours.today =
        today ? *today : readableColour(palette.color(QPalette::Link), days + tinted, TextContrast);
    const QColor disabled = palette.color(QPalette::Disabled, QPalette::Text);
    const std::optional<QColor> greyed = distinctReadableColour(disabled, {.backgrounds = days,
                                                                           .target = GreyedContrast,
                                                                           .minimum = GreyedLeast,
                                                                           .others = ordinary,
                                                                           .difference = Apart});
    colours.greyed = greyed ? *greyed : readableColour(disabled, days, GreyedContrast);

    const QColor highlightedText = palette.color(QPalette::HighlightedText);
    colours.onHighlight = readableColour(highlightedText, highlight, TextContrast);
    chooseSelection(highlight, highlightedText, palette.color(QPalette::Base), colours);

    // The focus frame lies between the selected day and the days around it.
    const QList<QColor> selection = {colours.selection, colours.inactiveSelection};
    const QColor text = palette.color(QPalette::Text);
    colours.outerFrame = readableColour(text, selection + days + tinted, FrameContrast);
    colours.innerFrame = colours.outerFrame;
    if (worstContrast(colours.outerFrame, selection + days + tinted) < FrameContrast) {
        colours.outerFrame = readableColour(text, days + tinted, FrameContrast);
        colours.innerFrame = readableColour(colours.onSelection, selection, FrameContrast);
    }
    return colours;
}
