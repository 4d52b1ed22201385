#include "grid/grid_color.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace grid {

namespace {

struct SystemColor {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// System colour indexes 0..30 in the window system's numbering.
constexpr std::array<SystemColor, 31> kSystemColors = {{
    {QPalette::Active, QPalette::Mid},             //  0 scroll bar
    {QPalette::Active, QPalette::Dark},            //  1 desktop
    {QPalette::Active, QPalette::Highlight},       //  2 active caption
    {QPalette::Inactive, QPalette::Mid},           //  3 inactive caption
    {QPalette::Active, QPalette::Window},          //  4 menu
    {QPalette::Active, QPalette::Base},            //  5 window background
    {QPalette::Active, QPalette::Shadow},          //  6 window frame
    {QPalette::Active, QPalette::WindowText},      //  7 menu text
    {QPalette::Active, QPalette::Text},            //  8 window text
    {QPalette::Active, QPalette::HighlightedText}, //  9 caption text
    {QPalette::Active, QPalette::Window},          // 10 active border
    {QPalette::Inactive, QPalette::Window},        // 11 inactive border
    {QPalette::Active, QPalette::Dark},            // 12 application workspace
    {QPalette::Active, QPalette::Highlight},       // 13 highlight
    {QPalette::Active, QPalette::HighlightedText}, // 14 highlighted text
    {QPalette::Active, QPalette::Button},          // 15 button face
    {QPalette::Active, QPalette::Dark},            // 16 button shadow
    {QPalette::Disabled, QPalette::Text},          // 17 grey text
    {QPalette::Active, QPalette::ButtonText},      // 18 button text
    {QPalette::Inactive, QPalette::WindowText},    // 19 inactive caption text
    {QPalette::Active, QPalette::Light},           // 20 button highlight
    {QPalette::Active, QPalette::Shadow},          // 21 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},        // 22 3-D light
    {QPalette::Active, QPalette::ToolTipText},     // 23 tooltip text
    {QPalette::Active, QPalette::ToolTipBase},     // 24 tooltip background
    {QPalette::Active, QPalette::Window},          // 25 (unused)
    {QPalette::Active, QPalette::Link},            // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},       // 27 gradient active caption
    {QPalette::Inactive, QPalette::Highlight},     // 28 gradient inactive caption
    {QPalette::Active, QPalette::Highlight},       // 29 menu highlight
    {QPalette::Active, QPalette::Window},          // 30 menu bar
}};

} // namespace

QColor ColorFromNumber(Color number)
{
    if ((number & kSystemColorFlag) == 0)
        return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
    const std::size_t index = std::size_t(number & 0xFF);
    if (index >= kSystemColors.size())
        return QColor(Qt::black);
    const SystemColor& system = kSystemColors[index];
    return QGuiApplication::palette().color(system.group, system.role);
}

} // namespace grid
