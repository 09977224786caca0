#include "desktoppalettes.h"

namespace {

struct Scheme
{
    QColor window;
    QColor windowText;
    QColor base;
    QColor alternateBase;
    QColor text;
    QColor button;
    QColor highlight;
    QColor highlightedText;
    QColor link;
    QColor disabledText;
};

QPalette paletteOf(const Scheme &scheme)
{
    QPalette palette(scheme.button, scheme.window);
    palette.setColor(QPalette::WindowText, scheme.windowText);
    palette.setColor(QPalette::Base, scheme.base);
    palette.setColor(QPalette::AlternateBase, scheme.alternateBase);
    palette.setColor(QPalette::Text, scheme.text);
    palette.setColor(QPalette::ButtonText, scheme.windowText);
    palette.setColor(QPalette::Highlight, scheme.highlight);
    palette.setColor(QPalette::HighlightedText, scheme.highlightedText);
    palette.setColor(QPalette::Link, scheme.link);
    palette.setColor(QPalette::ToolTipBase, scheme.window);
    palette.setColor(QPalette::ToolTipText, scheme.windowText);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, scheme.disabledText);
    return palette;
}

} // namespace

QPalette breezeLightPalette()
{
    return paletteOf({.window = QColor(239, 240, 241),
                      .windowText = QColor(35, 38, 41),
                      .base = QColor(255, 255, 255),
                      .alternateBase = QColor(247, 247, 247),
                      .text = QColor(35, 38, 41),
                      .button = QColor(252, 252, 252),
                      .highlight = QColor(61, 174, 233),
                      .highlightedText = QColor(255, 255, 255),
                      .link = QColor(41, 128, 185),
                      .disabledText = QColor(160, 162, 164)});
}

QPalette breezeDarkPalette()
{
    return paletteOf({.window = QColor(32, 35, 38),
                      .windowText = QColor(252, 252, 252),
                      .base = QColor(27, 30, 32),
                      .alternateBase = QColor(35, 38, 41),
                      .text = QColor(252, 252, 252),
                      .button = QColor(41, 44, 48),
                      .highlight = QColor(61, 174, 233),
                      .highlightedText = QColor(252, 252, 252),
                      .link = QColor(29, 153, 243),
                      .disabledText = QColor(110, 113, 116)});
}

QPalette adwaitaDarkPalette()
{
    return paletteOf({.window = QColor(53, 53, 53),
                      .windowText = QColor(238, 238, 236),
                      .base = QColor(45, 45, 45),
                      .alternateBase = QColor(53, 53, 53),
                      .text = QColor(238, 238, 236),
                      .button = QColor(53, 53, 53),
                      .highlight = QColor(53, 132, 228),
                      .highlightedText = QColor(255, 255, 255),
                      .link = QColor(53, 132, 228),
                      .disabledText = QColor(145, 145, 144)});
}
