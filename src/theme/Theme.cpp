/*
 * Supplies two kinds of colour. The design tokens are light and dark pairs held in one static
 * array and returned by reference. The interactive colours are worked out from ThemeRuntime on
 * each call and returned by value, so a caller that keeps one does not follow a later theme
 * change. The accent names are a separate matter of stored preference text.
 */
#include "theme/Theme.h"

#include "platform/PreferenceStore.h"
#include "theme/ThemeRuntime.h"

namespace {
// The values index the array in token(), so adding or moving an entry means doing the same with
// its hex pair. tokenCount must stay last, as it sizes the array.
enum Token {
    brandYellow,
    brandYellowStrong,
    brandYellowSoft,
    brandYellowHighlight,
    softPeriwinkle,
    softSage,
    warmCanvas,
    secondaryWarmCanvas,
    primaryText,
    secondaryText,
    primaryActionFill,
    primaryActionForeground,
    ok,
    danger,
    tokenCount,
};

// The first request for any token builds all of them; tokenCount itself is not a valid index.
const Color& token(Token index)
{
    // Light and dark hex, in Token order.
    static const std::array<Color, tokenCount> colours{
        Color::fromHex(u"F4C542", u"FFD45B"), Color::fromHex(u"DEA91E", u"E7B438"),
        Color::fromHex(u"FFF4C7", u"2A291F"), Color::fromHex(u"FFE98A", u"FFE98A"),
        Color::fromHex(u"8179D8", u"8E89D7"), Color::fromHex(u"6E9B7A", u"78A786"),
        Color::fromHex(u"F7F7F4", u"111214"), Color::fromHex(u"F2F2EF", u"161719"),
        Color::fromHex(u"1D1D1F", u"F5F5F7"), Color::fromHex(u"69696F", u"A5A5AC"),
        Color::fromHex(u"1D1D1F", u"FFD45B"), Color::fromHex(u"FFFFFF", u"17181A"),
        Color::fromHex(u"16A06A", u"46D39A"), Color::fromHex(u"C0392B", u"FF6B6B"),
    };
    return colours[index];
}
} // namespace

const Color& Theme::brandYellow() { return token(Token::brandYellow); }
const Color& Theme::brandYellowStrong() { return token(Token::brandYellowStrong); }
const Color& Theme::brandYellowSoft() { return token(Token::brandYellowSoft); }
const Color& Theme::brandYellowHighlight() { return token(Token::brandYellowHighlight); }
const Color& Theme::softPeriwinkle() { return token(Token::softPeriwinkle); }
const Color& Theme::softSage() { return token(Token::softSage); }
const Color& Theme::warmCanvas() { return token(Token::warmCanvas); }
const Color& Theme::secondaryWarmCanvas() { return token(Token::secondaryWarmCanvas); }
const Color& Theme::primaryText() { return token(Token::primaryText); }
const Color& Theme::secondaryText() { return token(Token::secondaryText); }
const Color& Theme::primaryActionFill() { return token(Token::primaryActionFill); }
const Color& Theme::primaryActionForeground() { return token(Token::primaryActionForeground); }
const Color& Theme::ok() { return token(Token::ok); }
const Color& Theme::danger() { return token(Token::danger); }

// These strings are what setAccent() stores, so changing one would leave values already saved
// under the old name unmatched.
QString rawValue(Theme::Accent accent)
{
    switch (accent) {
    case Theme::Accent::teal: return QStringLiteral("teal");
    case Theme::Accent::sky: return QStringLiteral("sky");
    case Theme::Accent::cobalt: return QStringLiteral("cobalt");
    case Theme::Accent::emerald: return QStringLiteral("emerald");
    case Theme::Accent::slate: return QStringLiteral("slate");
    }
    return {};
}

// Writes the preference and nothing else; the colours below take their accent from ThemeRuntime's
// role, not from this key.
void Theme::setAccent(Accent accent)
{
    PreferenceStore::shared()->setValue(QStringLiteral("accentColor"), rawValue(accent));
}

Color Theme::interactivePressed()
{
    return ThemeRuntime::color(ThemeRole::accent).opacity(0.82);
}

// Runs diagonally from the top leading corner to the bottom trailing one, from the accent to the
// same accent at 0.82, the opacity interactivePressed() uses.
ThemeGradient Theme::brandGradient()
{
    // One read of the runtime theme, so both stops come from the same theme.
    const Color accent = ThemeRuntime::color(ThemeRole::accent);
    return {{accent, accent.opacity(0.82)}, QPointF(0, 0), QPointF(1, 1)};
}

Color Theme::ResponseAction::foreground()
{
    return ThemeRuntime::color(ThemeRole::toolbarForeground).opacity(0.48);
}

// Shares its role with foreground(), so the two states differ in opacity alone: 0.92 here against
// 0.48.
Color Theme::ResponseAction::foregroundActive()
{
    return ThemeRuntime::color(ThemeRole::toolbarForeground).opacity(0.92);
}
