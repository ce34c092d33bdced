#pragma once

// The kit's fixed sizes and timings (points and milliseconds), in one place for views and tests.
namespace KitMetrics {
inline constexpr double sectionHeaderSpacing = 8;
inline constexpr double sectionHeaderTracking = 0.5;
inline constexpr double spacerMinimum = 8;
inline constexpr double navigationRowSpacing = 12;
inline constexpr double navigationRowSymbolColumn = 26;
inline constexpr double navigationRowSymbolSize = 16;
inline constexpr double navigationRowTextSpacing = 2;
inline constexpr double navigationRowMinimumHeight = 40;
// Ours: the symbol inside the 32-point toolbar button.
inline constexpr double toolbarButtonIcon = 16;
inline constexpr double windowControlsSpacing = 7;
inline constexpr double windowControlsHeight = 36;
inline constexpr double windowControlDot = 13;
inline constexpr double windowControlGlyph = 7;
inline constexpr double windowControlGlyphOpacity = 0.72;
inline constexpr int windowControlHoverMs = 100;
// Ours: the band at the top of the frameless window that stands for the title bar. The window
// controls sit in it, 12 in from the leading edge; views that run under it (the chat header, the
// drawer's header) start their content below it.
inline constexpr double titleBandHeight = 36;
inline constexpr double windowControlsLeading = 12;
// Ours: how far a page that starts at the window's top-left corner moves its title in, so the
// title starts clear of the three controls.
inline constexpr double windowControlsReserve = windowControlsLeading + 3 * windowControlDot + 2 * windowControlsSpacing;
// Ours: the header of a list or form screen.
inline constexpr double listScreenHeaderHeight = 44;
inline constexpr double listScreenHeaderPadding = 16;
// Ultra-thin material: a blur of what lies under it with a thin wash, or, where nothing can be
// blurred (software scene graph, no backdrop), a stronger wash alone.
inline constexpr double materialBlurRadius = 32;
inline constexpr double materialWashLight = 0.55;
inline constexpr double materialWashDark = 0.40;
inline constexpr double materialSolidWashLight = 0.86;
inline constexpr double materialSolidWashDark = 0.72;
}
