#pragma once

#include "theme/ThemeColor.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// The three window buttons the kit draws itself in the title area, left to right.
enum class WindowControl { close, minimize, zoom };

inline constexpr std::array<WindowControl, 3> allWindowControls{
    WindowControl::close, WindowControl::minimize, WindowControl::zoom,
};

// What a control asks of its window: closing goes through the window's close event (which the
// window may refuse); zoom toggles maximised and normal and never enters full screen.
enum class WindowAction { requestClose, minimize, toggleMaximized };

QString rawValue(WindowControl control);
// Exactly "close", "minimize" or "zoom"; anything else (other case, spaces) is no control.
std::optional<WindowControl> windowControlFromRaw(QStringView raw);

ThemeColor dotColor(WindowControl control);
// The symbol drawn on the dot while the pointer is over it.
QString glyph(WindowControl control);
// Accessible name and tooltip.
QString label(WindowControl control);
// "window." followed by the raw value: the control's object name.
QString identifier(WindowControl control);
WindowAction action(WindowControl control);
