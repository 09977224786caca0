#include "calendarcolours.h"

#include "contrast.h"

#include <QPalette>

namespace {

// Contrast against the background, by WCAG's ratio. The strokes of small text are thinner than
// a pixel and their smoothed edges blend with the background, so its colours take the level
// above the one they must reach: 7 : 1 for the text that must read 4.5 : 1, 4.5 : 1 for the
// greyed days that must show their bold at 3 : 1. The focus frame, two whole pixels, takes the
// 3 : 1 asked of the parts of a control.
constexpr double TextContrast = 7.0;
constexpr double GreyedContrast = 4.5;
constexpr double FrameContrast = 3.0;

} // namespace

CalendarColours CalendarColours::choose(const QPalette &palette, const Weekend &weekend)
{
    // Day names lie on the alternate base, days on the base; an inactive window draws both from
    // its inactive colours.
    QList<QColor> days;
    QList<QColor> daysAndNames;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        days.append(palette.color(group, QPalette::Base));
        daysAndNames.append(palette.color(group, QPalette::Base));
        daysAndNames.append(palette.color(group, QPalette::AlternateBase));
    }
    CalendarColours colours;
    for (const auto &[day, colour] : weekend)
        colours.weekend.append({day, readableColour(colour, daysAndNames, TextContrast)});
    colours.today = readableColour(palette.color(QPalette::Link), days, TextContrast);
    colours.greyed =
        readableColour(palette.color(QPalette::Disabled, QPalette::Text), days, GreyedContrast);
    // The focus frame lies between the selected day and the days around it.
    colours.focusFrame = readableColour(
        palette.color(QPalette::Text),
        {palette.color(QPalette::Highlight), palette.color(QPalette::Base)}, FrameContrast);
    return colours;
}
