/*
 * Keeps the fixed properties of the window controls in one table, which the functions below read
 * by control; windowControlFromRaw() searches it the other way, from text to control.
 */
#include "ui/kit/WindowControl.h"

namespace {
struct Row {
    WindowControl control;
    const char16_t* raw;
    ThemeColor dot;
    const char16_t* glyph;
    const char16_t* label;
    WindowAction action;
};

// The rows must stand in the order of the WindowControl values, because row() uses the value as an
// index without comparing the control field. Swapping two rows would give each control the other's
// colour, texts and action.
constexpr std::array<Row, 3> rows{{
    {WindowControl::close, u"close", {1.00, 0.37, 0.34, 1}, u"xmark", u"Close window", WindowAction::requestClose},
    {WindowControl::minimize, u"minimize", {1.00, 0.74, 0.18, 1}, u"minus", u"Minimize window", WindowAction::minimize},
    {WindowControl::zoom, u"zoom", {0.16, 0.78, 0.25, 1}, u"plus", u"Enter full screen", WindowAction::toggleMaximized},
}};

const Row& row(WindowControl control) { return rows[std::size_t(control)]; }
}

QString rawValue(WindowControl control) { return QString::fromUtf16(row(control).raw); }

std::optional<WindowControl> windowControlFromRaw(QStringView raw)
{
    for (const Row& candidate : rows)
        if (raw == QStringView(candidate.raw))
            return candidate.control;
    return std::nullopt;
}

ThemeColor dotColor(WindowControl control) { return row(control).dot; }
QString glyph(WindowControl control) { return QString::fromUtf16(row(control).glyph); }
QString label(WindowControl control) { return QString::fromUtf16(row(control).label); }
// For the close control this gives "window.close".
QString identifier(WindowControl control) { return QStringLiteral("window.") + rawValue(control); }
WindowAction action(WindowControl control) { return row(control).action; }
