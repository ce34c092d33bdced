/*
 * Turns the manager's theme, the desktop settings and the dark holders into the colours,
 * background and fonts that QML binds to. Colour inputs all lead to refresh(), which computes a
 * target frame of resolved and runtime colours and either shows it at once or starts a tween. The
 * timer then drives advanceAnimation(), and both paths end in show(), the one place that publishes
 * colours. Fonts take a separate path through rebuildFonts(). The photo is shared with another
 * thread under a mutex; the rest of the state is not locked.
 */
#include "ui/kit/QuorTheme.h"

#include "appearance/ThemeManager.h"
#include "platform/Clock.h"
#include "platform/SystemAppearance.h"
#include "theme/GlassChrome.h"
#include "theme/Theme.h"
#include "theme/ThemeRuntime.h"
#include "ui/kit/QuorMotion.h"

#include <QEasingCurve>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutexLocker>
#include <QPalette>
#include <algorithm>
#include <memory>

namespace {
// Not owned. The destructor clears it, so shared() does not return a destroyed theme.
QuorTheme* installedTheme = nullptr;

// A frame holds the resolved colours first; the runtime colour of role i sits at runtimeOffset +
// i, so with nineteen roles they fill 19 to 37.
constexpr std::size_t runtimeOffset = themeRoleCount;

ThemeColor lerp(ThemeColor a, ThemeColor b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

double easeInOut(double progress)
{
    static const QEasingCurve curve = QuorMotion::easeInOut();
    return curve.valueForProgress(progress);
}

// `index` is a TokenIndex and is not range-checked. The table holds functions rather than colours,
// so a token is fetched when it is asked for.
const Color& tokenColor(int index)
{
    using Getter = const Color& (*)();
    static constexpr std::array<Getter, 14> getters{
        &Theme::brandYellow,  &Theme::brandYellowStrong,   &Theme::brandYellowSoft, &Theme::brandYellowHighlight,
        &Theme::softPeriwinkle, &Theme::softSage,          &Theme::warmCanvas,      &Theme::secondaryWarmCanvas,
        &Theme::primaryText,  &Theme::secondaryText,       &Theme::primaryActionFill,
        &Theme::primaryActionForeground, &Theme::ok,       &Theme::danger,
    };
    return getters[std::size_t(index)]();
}

// Must keep the order of the getters in tokenColor(): primaryTextToken is 8 and picks the ninth
// entry.
enum TokenIndex {
    brandYellowToken, brandYellowStrongToken, brandYellowSoftToken, brandYellowHighlightToken,
    softPeriwinkleToken, softSageToken, warmCanvasToken, secondaryWarmCanvasToken,
    primaryTextToken, secondaryTextToken, primaryActionFillToken, primaryActionForegroundToken,
    okToken, dangerToken,
};

QColor withAlpha(QColor colour, double factor)
{
    colour.setAlphaF(float(colour.alphaF() * factor));
    return colour;
}
} // namespace

QuorTheme::QuorTheme(ThemeManager* manager, SystemAppearance* appearance, QObject* parent)
    : QuorRoleColors(parent)
    , m_manager(manager)
    , m_appearance(appearance)
    , m_resolved(new QuorResolvedTheme(this))
    , m_runtime(new QuorResolvedTheme(this))
{
    // The interval only sets how often a frame is drawn, about 60 a second. Progress comes from
    // the clock, so late or dropped ticks do not lengthen the animation.
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    m_frameTimer.setInterval(16);
    connect(&m_frameTimer, &QTimer::timeout, this, &QuorTheme::advanceAnimation);

    // Only appliedThemeChanged may animate, so it is connected apart from the others. The refresh
    // that first sees new colours decides: if another signal brought them in already, the later
    // one finds the target unchanged.
    if (m_manager) {
        connect(m_manager, &ThemeManager::appliedThemeChanged, this, [this] { refresh(Cause::appliedTheme); });
        for (auto signal : {&ThemeManager::draftThemeChanged, &ThemeManager::appearanceModeChanged,
                            &ThemeManager::isEditingChanged, &ThemeManager::lastErrorChanged,
                            &ThemeManager::cachedBackgroundImageChanged})
            connect(m_manager, signal, this, [this] { refresh(Cause::other); });
    }
    if (m_appearance)
        connect(m_appearance, &SystemAppearance::changed, this, [this] { refresh(Cause::other); });
    // Palette and font changes of the application arrive as events on qApp.
    if (qApp)
        qApp->installEventFilter(this);
    rebuildFonts();
    // Fills in the colours before the constructor returns, without animating.
    refresh(Cause::other);
}

QuorTheme::~QuorTheme()
{
    if (installedTheme == this)
        installedTheme = nullptr;
}

QuorTheme* QuorTheme::shared()
{
    if (installedTheme)
        return installedTheme;
    // Made once and kept until the program ends. A theme installed later takes precedence, but
    // callers that kept this pointer still hold the fallback.
    static std::unique_ptr<QuorTheme> fallback;
    if (!fallback)
        fallback = std::make_unique<QuorTheme>(nullptr, SystemAppearance::shared());
    return fallback.get();
}

// The last call wins; null brings back the fallback of shared().
void QuorTheme::install(QuorTheme* theme) { installedTheme = theme; }

bool QuorTheme::eventFilter(QObject* watched, QEvent* event)
{
    // A filter on the application object sees the events of other objects too, hence this test.
    // Nothing is consumed here: the base class decides the result.
    if (watched == qApp) {
        if (event->type() == QEvent::ApplicationPaletteChange)
            refresh(Cause::other);
        else if (event->type() == QEvent::ApplicationFontChange)
            rebuildFonts();
    }
    return QuorRoleColors::eventFilter(watched, event);
}

// Holds are not counted: a second hold by the same object is ignored, and one release ends it.
// Different holders add up, and dark stays until the last one is gone.
void QuorTheme::holdDarkAppearance(QObject* holder)
{
    if (!holder || m_darkHolders.contains(holder))
        return;
    // The connection is stored so that an explicit release can drop it, and holding again later
    // does not stack a second one.
    m_darkHolders.insert(holder, connect(holder, &QObject::destroyed, this, [this, holder] { releaseDarkAppearance(holder); }));
    refresh(Cause::other);
}

void QuorTheme::releaseDarkAppearance(QObject* holder)
{
    const auto found = m_darkHolders.constFind(holder);
    if (found == m_darkHolders.cend())
        return;
    // Must come before the erase, which invalidates `found`. The erase in turn comes before
    // refresh(), because effectiveDark() looks at whether the hash is empty.
    disconnect(found.value());
    m_darkHolders.erase(found);
    refresh(Cause::other);
}

// The first source with an opinion wins: a dark holder, then the manager's explicit mode, then the
// desktop's preference, then the lightness of the palette's window colour.
bool QuorTheme::effectiveDark() const
{
    if (!m_darkHolders.isEmpty())
        return true;
    const ThemeMode mode = m_manager ? m_manager->appearanceMode() : ThemeMode::system;
    if (mode != ThemeMode::system)
        return mode == ThemeMode::dark;
    const auto scheme = m_appearance ? m_appearance->prefersDark() : SystemAppearance::ColorScheme::noPreference;
    if (scheme != SystemAppearance::ColorScheme::noPreference)
        return scheme == SystemAppearance::ColorScheme::dark;
    // No word from the desktop: its palette tells.
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

// Recomputes everything from the current inputs, so it can be called for a change of any of them.
// `cause` only affects whether new colours may animate.
void QuorTheme::refresh(Cause cause)
{
    const bool dark = effectiveDark();
    const bool increaseContrast = m_appearance && m_appearance->increaseContrast();
    const bool reduceMotion = m_appearance && m_appearance->reduceMotion();
    const bool reduceTransparency = m_appearance && m_appearance->reduceTransparency();

    const ResolvedTheme theme = m_manager ? m_manager->resolve(dark, increaseContrast, reduceTransparency)
                                          : ResolvedTheme::fallback();
    Frame target;
    for (std::size_t i = 0; i < themeRoleCount; ++i) {
        target[i] = theme.color(allThemeRoles[i]);
        // The runtime colours depend on the appearance alone; contrast and transparency settings
        // are not passed in.
        target[runtimeOffset + i] = ThemeRuntime::color(allThemeRoles[i]).resolved(dark);
    }

    const bool flagsChanged = increaseContrast != m_increaseContrast || reduceMotion != m_reduceMotion
        || reduceTransparency != m_reduceTransparency;
    // Stored before anything is emitted, so handlers of the colour and background signals below
    // already read the new flags and appearance.
    m_increaseContrast = increaseContrast;
    m_reduceMotion = reduceMotion;
    m_reduceTransparency = reduceTransparency;
    const bool darkChangedNow = dark != m_dark;
    m_dark = dark;

    // Background kind, photo and flags switch at once, whatever the colours do.
    m_resolved->setBackground(theme.backgroundConfig);
    m_runtime->setBackground(theme.backgroundConfig);
    // Only m_resolved gets the flags, since the runtime colours are looked up without them.
    m_resolved->setFlags(increaseContrast, reduceTransparency);
    const QImage image = m_manager ? m_manager->cachedBackgroundImage() : QImage();
    {
        // Held just for the swap. The setters below emit signals, and a handler calling
        // backgroundImage() would deadlock on this non-recursive mutex if it were still locked.
        QMutexLocker locker(&m_imageLock);
        // Copies of a QImage share their cache key, so an unchanged photo keeps its number. A
        // different one gets a new URL, which makes QML load it instead of reusing its cached
        // image. The first photo is background-1; removing it counts 2 and gives an empty URL, and
        // the next photo is background-3.
        if (image.cacheKey() != m_image.cacheKey() || image.isNull() != m_image.isNull()) {
            m_image = image;
            ++m_imageGeneration;
        }
    }
    const QUrl url = image.isNull()
        ? QUrl()
        : QUrl(QStringLiteral("image://quortheme/background-%1").arg(m_imageGeneration));
    m_resolved->setBackgroundImageUrl(url);
    m_runtime->setBackgroundImageUrl(url);

    // Compared with the target, not with what is on screen, so an unrelated refresh during an
    // animation neither restarts nor cuts it.
    if (target != m_target) {
        m_target = target;
        // The theme loaded at start-up replaces the default at once: the window waits for it, so
        // nothing of the default was on screen to move from.
        const bool animate = cause == Cause::appliedTheme && !reduceMotion && target != m_shown
            && !(m_manager && m_manager->isBootstrapping());
        if (animate) {
            // Starts from the frame on screen. A theme applied halfway through another animation
            // continues from the mixed colours, without a jump, and gets a full duration of its
            // own.
            m_tween = Tween{m_shown, target, Clock::shared()->monotonicMs()};
            m_frameTimer.start();
        } else {
            // A tween still running would overwrite the new colours on its next tick, so it is
            // dropped first.
            m_tween.reset();
            m_frameTimer.stop();
            show(target);
        }
    } else if (m_tween && reduceMotion) {
        // Reduce Motion turned on mid-way: land at once.
        m_tween.reset();
        m_frameTimer.stop();
        show(m_target);
    }

    // Emitted last, when the new target has been shown or its animation started. The fixed tokens
    // depend on darkChanged, so they switch at once even while the role colours move.
    if (darkChangedNow)
        emit darkChanged();
    if (flagsChanged)
        emit accessibilityChanged();
}

void QuorTheme::advanceAnimation()
{
    // Reached when called directly with no animation running; it changes no colour.
    if (!m_tween) {
        m_frameTimer.stop();
        return;
    }
    const qint64 elapsed = Clock::shared()->monotonicMs() - m_tween->startMs;
    // 150 ms of 300 gives 0.5. The clamp keeps a time before the start at 0 and a late tick at 1.
    const double progress = std::clamp(double(elapsed) / animationMs, 0.0, 1.0);
    if (progress >= 1) {
        // Cleared before show(), so isAnimating() is already false for handlers of the final
        // colours. The target itself is shown instead of a mix, so the end values are exact.
        m_tween.reset();
        m_frameTimer.stop();
        show(m_target);
        return;
    }
    const double eased = easeInOut(progress);
    Frame frame;
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = lerp(m_tween->from[i], m_tween->to[i], eased);
    show(frame);
}

void QuorTheme::show(const Frame& frame)
{
    // Has to be worked out before m_shown is overwritten. Only the runtime half is compared, as
    // runtimeColorsChanged concerns nothing else.
    const bool runtimeChanged = !std::equal(frame.begin() + runtimeOffset, frame.end(), m_shown.begin() + runtimeOffset);
    m_shown = frame;
    Colors resolved;
    Colors runtime;
    for (std::size_t i = 0; i < themeRoleCount; ++i) {
        resolved[i] = toQColor(frame[i]);
        runtime[i] = toQColor(frame[runtimeOffset + i]);
    }
    // All three objects are updated before runtimeColorsChanged goes out, because the derived
    // tokens read their colours from m_runtime.
    setColors(resolved);
    m_resolved->setColors(resolved);
    m_runtime->setColors(runtime);
    if (runtimeChanged)
        emit runtimeColorsChanged();
}

QImage QuorTheme::backgroundImage() const
{
    // The returned QImage shares its pixels with m_image by reference count, so the lock covers
    // only a cheap copy and the caller can use the result after it is released.
    QMutexLocker locker(&m_imageLock);
    return m_image;
}

double QuorTheme::smallestReadablePoints()
{
    // A desktop that names no smallest font gets Qt's fallback, a default-sized font that can be
    // larger than the desktop's own text: that says nothing about what is readable.
    const double general = QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF();
    // pointSizeF() is -1 for a font sized in pixels, hence the tests against 0. With a general
    // size of 10, a smallest of 9 gives 9, a smallest of 12 is disregarded and gives 8, and a
    // smallest of 6 is raised to 8.
    const double smallest = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont).pointSizeF();
    const bool stated = smallest > 0 && (general <= 0 || smallest <= general);
    return std::max(minimumReadablePoints, stated ? smallest : 0.0);
}

std::array<QFont, 10> QuorTheme::typeScale(const QFont& base, const QFont& fixed, double floorPoints)
{
    // A base font sized in pixels has no point size, so it is converted at 0.75 points per pixel:
    // 16 pixels give 12 points.
    const double bodyPoints = base.pointSizeF() > 0 ? base.pointSizeF() : base.pixelSize() * 0.75;
    // Sizes relative to the desktop's body size, in the proportions of the platform type scale
    // the design was drawn with (body 13); a style that would come out smaller than the floor is
    // set at the floor, the others keep their proportions.
    auto sized = [&](double points, QFont::Weight weight = QFont::Normal) {
        QFont font = base;
        // With a body of 10 points and a floor of 8, style 17 becomes about 13.1, while style 10
        // would be about 7.7 and is set at 8.
        font.setPointSizeF(std::max(floorPoints, bodyPoints * points / 13.0));
        font.setWeight(weight);
        return font;
    };
    // The order is fixed by the header's getters, which read these positions by number.
    std::array<QFont, 10> fonts{
        sized(13), sized(12), sized(11), sized(10), sized(10), sized(10),
        sized(13, QFont::DemiBold), sized(17), sized(15), fixed,
    };
    // The fixed font keeps its own family but takes the body's final size, floor included, so code
    // lines up with the text around it.
    fonts[9].setPointSizeF(fonts[0].pointSizeF());
    return fonts;
}

void QuorTheme::rebuildFonts()
{
    const double floorPoints = smallestReadablePoints();
    const std::array<QFont, 10> fonts =
        typeScale(QGuiApplication::font(), QFontDatabase::systemFont(QFontDatabase::FixedFont), floorPoints);
    // The floor is compared as well: it can change while every style stays above it, and
    // readablePoints is announced by the same signal.
    if (fonts == m_fonts && floorPoints == m_readablePoints)
        return;
    m_fonts = fonts;
    m_readablePoints = floorPoints;
    emit fontsChanged();
}

Color QuorTheme::token(int index) const { return tokenColor(index); }

// The tokens below are resolved on each call for the current m_dark and not stored, so darkChanged
// is the only notice their bindings need.
QColor QuorTheme::brandYellow() const { return toQColor(token(brandYellowToken).resolved(m_dark)); }
QColor QuorTheme::brandYellowStrong() const { return toQColor(token(brandYellowStrongToken).resolved(m_dark)); }
QColor QuorTheme::brandYellowSoft() const { return toQColor(token(brandYellowSoftToken).resolved(m_dark)); }
QColor QuorTheme::brandYellowHighlight() const { return toQColor(token(brandYellowHighlightToken).resolved(m_dark)); }
QColor QuorTheme::softPeriwinkle() const { return toQColor(token(softPeriwinkleToken).resolved(m_dark)); }
QColor QuorTheme::softSage() const { return toQColor(token(softSageToken).resolved(m_dark)); }
QColor QuorTheme::warmCanvas() const { return toQColor(token(warmCanvasToken).resolved(m_dark)); }
QColor QuorTheme::secondaryWarmCanvas() const { return toQColor(token(secondaryWarmCanvasToken).resolved(m_dark)); }
QColor QuorTheme::primaryText() const { return toQColor(token(primaryTextToken).resolved(m_dark)); }
QColor QuorTheme::secondaryText() const { return toQColor(token(secondaryTextToken).resolved(m_dark)); }
// The factor applies to whatever alpha the secondary text has in this appearance.
QColor QuorTheme::tertiaryStyle() const { return withAlpha(secondaryText(), 0.6); }
QColor QuorTheme::primaryActionFill() const { return toQColor(token(primaryActionFillToken).resolved(m_dark)); }
QColor QuorTheme::primaryActionForeground() const
{
    return toQColor(token(primaryActionForegroundToken).resolved(m_dark));
}
QColor QuorTheme::ok() const { return toQColor(token(okToken).resolved(m_dark)); }
QColor QuorTheme::danger() const { return toQColor(token(dangerToken).resolved(m_dark)); }
QColor QuorTheme::orange() const { return m_dark ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xFF, 0x95, 0x00); }
QColor QuorTheme::underPageBackground() const { return m_dark ? QColor(0x1E, 0x1E, 0x1E) : QColor(0xEC, 0xEC, 0xEC); }
QColor QuorTheme::sheetDim() const { return QColor::fromRgbF(0, 0, 0, m_dark ? 0.45f : 0.22f); }
// These four take the light value in both appearances, which is why their properties can be
// CONSTANT.
QColor QuorTheme::glassControlStroke() const { return toQColor(GlassChrome::controlStroke().light()); }
QColor QuorTheme::glassMeta() const { return toQColor(GlassChrome::meta().light()); }
QColor QuorTheme::zidodaYellow() const { return toQColor(GlassChrome::zidodaYellow().light()); }
QColor QuorTheme::zidodaOnYellow() const { return toQColor(GlassChrome::zidodaOnYellow().light()); }
// The colours from here on read m_runtime, so they follow an animation frame by frame instead of
// switching with darkChanged.
QColor QuorTheme::brandGradientStart() const { return m_runtime->accent(); }
// Serves two properties: interactivePressed and the end of the brand gradient, so the gradient
// runs from the accent to the same accent at 0.82 of its alpha.
QColor QuorTheme::interactivePressed() const { return withAlpha(m_runtime->accent(), 0.82); }
QColor QuorTheme::responseActionForeground() const { return withAlpha(m_runtime->toolbarForeground(), 0.48); }
QColor QuorTheme::responseActionForegroundActive() const
{
    return withAlpha(m_runtime->toolbarForeground(), 0.92);
}
