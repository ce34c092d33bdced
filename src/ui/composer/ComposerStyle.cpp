/*
 * Works out the composer's colours, borders, shadows and spoken state from a few flags and an
 * activity. The static functions keep no state: each result follows from its arguments and the
 * theme tokens, so the caller has to ask again when the appearance or the activity changes. An
 * activity is first reduced to a border state, which selects a row of opacities, and the gradient
 * functions then apply that row to the theme colours. The map-returning functions at the end
 * repack these results under string keys for QML.
 */
#include "ui/composer/ComposerStyle.h"

#include "theme/GlassChrome.h"
#include "theme/Theme.h"
#include "ui/kit/QuorRoleColors.h"

#include <cmath>

namespace {
// Scales the alpha the colour already has instead of replacing it: an opaque colour at 0.16 ends
// at 0.16, one at half alpha ends at 0.08.
QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

// Picks the token's variant for the appearance first, then scales that variant's own alpha.
QColor token(const Color& colour, bool dark, double opacity = 1.0)
{
    return withOpacity(QuorRoleColors::toQColor(colour.resolved(dark)), opacity);
}

QColor white(double opacity) { return withOpacity(Qt::white, opacity); }
QColor black(double opacity) { return withOpacity(Qt::black, opacity); }

QVariantList colourList(const QList<QColor>& colours)
{
    QVariantList list;
    for (const QColor& c : colours)
        list.append(c);
    return list;
}

// Seconds from the Unix epoch to 2001-01-01 00:00:00 UTC.
constexpr double referenceDateOffset = 978307200.0;
}

ComposerStyle::ComposerStyle(QObject* parent)
    : QObject(parent)
{
}

QColor ComposerStyle::primaryLabel(bool dark, double opacity)
{
    return dark ? white(opacity) : black(opacity);
}

QColor ComposerStyle::labelColor(const QColor& composerForeground, bool dark)
{
    return withOpacity(composerForeground, dark ? 0.82 : 0.88);
}

// Running and canSend act separately: the yellow fill needs canSend without a run, the arrow
// follows canSend alone, and the stop colour depends only on the appearance. All four are filled
// in on every call.
ComposerStyle::PrimaryButton ComposerStyle::primaryButton(bool dark, bool running, bool canSend)
{
    // Both yellows are taken in their light variant in either appearance, so the fill and the
    // arrow on it stay a matching pair.
    const QColor yellow = QuorRoleColors::toQColor(GlassChrome::zidodaYellow().light());
    const QColor onYellow = QuorRoleColors::toQColor(GlassChrome::zidodaOnYellow().light());
    PrimaryButton colours;
    colours.fill = !running && canSend ? yellow : (dark ? white(0.075) : black(0.06));
    colours.arrow = canSend ? onYellow : (dark ? white(0.48) : primaryLabel(false, 0.35));
    colours.stroke = canSend && !running ? black(0.12) : primaryLabel(dark, dark ? 0.10 : 0.08);
    colours.stop = dark ? white(0.94) : primaryLabel(false, 0.85);
    return colours;
}

ComposerStyle::VoiceButton ComposerStyle::voiceButton(bool dark, bool recording, const QColor& ink, const QColor& fill)
{
    // Ink and fill count only while not recording; during dictation all three colours come from
    // the danger token.
    if (!recording)
        return {fill, controlRing(dark), ink};
    const QColor danger = token(Theme::danger(), dark);
    return {withOpacity(danger, 0.16), withOpacity(danger, 0.35), danger};
}

ComposerStyle::BaseBorder ComposerStyle::baseBorder(ComposerActivity activity, bool dark)
{
    switch (activity) {
    case ComposerActivity::Idle:
        return {primaryLabel(dark, dark ? 0.10 : 0.08), 1.0};
    case ComposerActivity::Focused:
        return {token(Theme::brandYellowStrong(), dark, dark ? 0.52 : 0.40), 1.15};
    case ComposerActivity::Preparing:
    case ComposerActivity::Thinking:
    case ComposerActivity::Streaming:
    case ComposerActivity::Tool:
        return {token(Theme::brandYellowStrong(), dark, dark ? 0.48 : 0.34), 1.15};
    case ComposerActivity::Recording:
        return {token(Theme::danger(), dark, dark ? 0.46 : 0.34), 0.75};
    }
    // The switch names every activity and has no default, so a compiler that checks enum switches
    // can point out a new one here. Only a value outside the enum arrives at this line.
    return {};
}

// The order decides: unavailable beats everything, then a run or dictation, and the focused and
// hovered flags count only for an idle activity. Streaming with both flags set stays Streaming;
// Idle with both set gives Focused.
ComposerBorderState ComposerStyle::borderState(ComposerActivity activity, bool unavailable, bool focused, bool hovered)
{
    if (unavailable)
        return ComposerBorderState::Disabled;
    switch (activity) {
    case ComposerActivity::Preparing:
    case ComposerActivity::Thinking:
    case ComposerActivity::Streaming:
    case ComposerActivity::Tool:
        return ComposerBorderState::Streaming;
    case ComposerActivity::Recording:
    case ComposerActivity::Focused:
        return ComposerBorderState::Focused;
    case ComposerActivity::Idle:
        break;
    }
    if (focused)
        return ComposerBorderState::Focused;
    return hovered ? ComposerBorderState::Hovered : ComposerBorderState::Idle;
}

// Goes by the activity, not the border state: dictation shares the Focused state with a merely
// focused editor, yet only dictation sweeps.
bool ComposerStyle::borderSweeps(ComposerActivity activity)
{
    switch (activity) {
    case ComposerActivity::Preparing:
    case ComposerActivity::Thinking:
    case ComposerActivity::Streaming:
    case ComposerActivity::Tool:
    case ComposerActivity::Recording:
        return true;
    case ComposerActivity::Idle:
    case ComposerActivity::Focused:
        break;
    }
    return false;
}

// The braces fill BorderLook by position, so reordering its fields would silently shift every row.
// In each row the four opacities after the strong one are 0.44, 0.28, 0.72 and 0.24 of it: for
// Focused, 0.38 × 0.44 = 0.1672. Keep these ratios when changing a strong opacity.
ComposerStyle::BorderLook ComposerStyle::borderLook(ComposerBorderState state)
{
    switch (state) {
    case ComposerBorderState::Hovered:
        return {9.0, 0.25, 0.11, 0.07, 0.18, 0.06, 1.0, 0, 0};
    case ComposerBorderState::Focused:
        return {6.2, 0.38, 0.1672, 0.1064, 0.2736, 0.0912, 1.25, 10, 0.08};
    case ComposerBorderState::Streaming:
        return {2.9, 0.52, 0.2288, 0.1456, 0.3744, 0.1248, 1.3, 8, 0.12};
    case ComposerBorderState::Idle:
    case ComposerBorderState::Disabled: // drawn as the faint still border; the idle row as a fallback
        break;
    }
    return {18.0, 0.12, 0.0528, 0.0336, 0.0864, 0.0288, 1.0, 0, 0};
}

QColor ComposerStyle::disabledBorderColor(bool dark)
{
    return primaryLabel(dark, dark ? 0.06 : 0.07);
}

QList<QColor> ComposerStyle::sweepColors(ComposerBorderState state, bool dark)
{
    const BorderLook look = borderLook(state);
    // Transparent at both ends, so the sweep fades in and out and its two ends match where the
    // gradient closes.
    return {Qt::transparent, token(Theme::brandYellowStrong(), dark, look.strongOpacity),
            token(Theme::brandYellowHighlight(), dark, look.highlightOpacity),
            token(Theme::softPeriwinkle(), dark, look.sweptPeriwinkleOpacity), Qt::transparent};
}

QList<QColor> ComposerStyle::stillColors(ComposerBorderState state, bool dark)
{
    const BorderLook look = borderLook(state);
    const QColor strong = token(Theme::brandYellowStrong(), dark, look.strongOpacity);
    // The strong colour is repeated at the end so that the loop closes without a visible seam.
    return {strong, token(Theme::brandYellow(), dark, look.softOpacity),
            token(Theme::softPeriwinkle(), dark, look.stillPeriwinkleOpacity), strong};
}

// Depends only on the clock, so borders with equal periods asked at the same instant agree. With a
// period of 18, 45 seconds after the reference make 2.5 turns and give 180 degrees.
double ComposerStyle::sweepAngle(const QDateTime& when, double period)
{
    // Written as a negation so that a NaN period also gives 0, along with zero and negative ones.
    if (!(period > 0))
        return 0;
    const double seconds = double(when.toMSecsSinceEpoch()) / 1000.0 - referenceDateOffset;
    const double turns = seconds / period;
    // Floor rounds down for negative values too: a quarter turn before the reference gives 270,
    // not -90.
    return 360.0 * (turns - std::floor(turns));
}

// The list has one entry or two, so a caller must go by its length.
QList<QColor> ComposerStyle::surfaceTints(bool dark, bool reduceTransparency, const QColor& isolation)
{
    if (reduceTransparency)
        return {dark ? black(0.92) : white(0.96)};
    return {dark ? black(0.10) : white(0.18), withOpacity(isolation, dark ? 0.25 : 0.16)};
}

QList<ComposerStyle::Shadow> ComposerStyle::shadows(bool dark)
{
    // A wide soft shadow comes first, then a tight one close to the edge.
    return {{black(dark ? 0.24 : 0.06), dark ? 20.0 : 16.0, dark ? 8.0 : 7.0}, {black(dark ? 0.12 : 0.035), 2, 1}};
}

QString ComposerStyle::accessibilityValue(ComposerActivity activity)
{
    switch (activity) {
    case ComposerActivity::Idle:
        return QStringLiteral("Ready");
    case ComposerActivity::Focused:
        return QStringLiteral("Composer focused");
    case ComposerActivity::Preparing:
        return QStringLiteral("Preparing");
    case ComposerActivity::Thinking:
        return QStringLiteral("Thinking");
    case ComposerActivity::Streaming:
        return QStringLiteral("Receiving response");
    case ComposerActivity::Tool:
        return QStringLiteral("Processing with a tool");
    case ComposerActivity::Recording:
        return QStringLiteral("Listening");
    }
    return {};
}

// The keys are the contract with QML: a renamed key reads as undefined there instead of failing to
// build.
QVariantMap ComposerStyle::primaryButtonColors(bool dark, bool running, bool canSend)
{
    const PrimaryButton c = primaryButton(dark, running, canSend);
    return {{QStringLiteral("fill"), c.fill}, {QStringLiteral("arrow"), c.arrow}, {QStringLiteral("stroke"), c.stroke},
            {QStringLiteral("stop"), c.stop}};
}

QVariantMap ComposerStyle::voiceButtonColors(bool dark, bool recording, const QColor& ink, const QColor& fill)
{
    const VoiceButton c = voiceButton(dark, recording, ink, fill);
    return {{QStringLiteral("fill"), c.fill}, {QStringLiteral("ring"), c.ring}, {QStringLiteral("glyph"), c.glyph}};
}

// Unavailable, focused and hovered affect only the border state; the base border, the sweep flag
// and the accessibility text follow the activity alone.
QVariantMap ComposerStyle::surfaceLook(ComposerActivity activity, bool unavailable, bool focused, bool hovered, bool dark,
                                       bool reduceTransparency, const QColor& isolation)
{
    const BaseBorder base = baseBorder(activity, dark);
    const ComposerBorderState state = borderState(activity, unavailable, focused, hovered);
    const QList<Shadow> cast = shadows(dark);
    QVariantList shadowList;
    for (const Shadow& s : cast)
        shadowList.append(QVariantMap{{QStringLiteral("color"), s.color}, {QStringLiteral("radius"), s.radius},
                                      {QStringLiteral("offsetY"), s.offsetY}});
    return {
        {QStringLiteral("baseBorderColor"), base.color},
        {QStringLiteral("baseBorderWidth"), base.lineWidth},
        {QStringLiteral("borderState"), int(state)},
        {QStringLiteral("sweeps"), borderSweeps(activity)},
        {QStringLiteral("tints"), colourList(surfaceTints(dark, reduceTransparency, isolation))},
        {QStringLiteral("shadows"), shadowList},
        {QStringLiteral("accessibilityValue"), accessibilityValue(activity)},
    };
}
