#pragma once

#include "theme/Color.h"
#include "theme/ResolvedTheme.h"
#include "ui/kit/QuorResolvedTheme.h"
#include "ui/kit/QuorRoleColors.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPointer>
#include <QTimer>
#include <array>
#include <optional>

class SystemAppearance;
class ThemeManager;

// The theme as the view tree sees it (QML: the `QuorTheme` singleton). It resolves the theme
// manager's active theme for the effective appearance and the accessibility settings whenever
// any of them changes, and publishes:
// - the nineteen role colours (also as `resolved`, with the chat background and the flags),
// - `runtime`: the active theme's unadjusted colours for the effective appearance,
// - the fixed design tokens for the effective appearance, those derived from the active theme,
//   and the type scale built on the desktop's default font.
// A change of the applied theme moves every colour from what is on screen to the new value over
// 300 ms (ease-in-out, straight RGBA, timed by the platform clock); anything else, and every
// change under Reduce Motion, applies at once. Without a manager it shows the fallback theme.
//
// Main thread only.
class QuorTheme : public QuorRoleColors {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(bool increaseContrast READ increaseContrast NOTIFY accessibilityChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY accessibilityChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency NOTIFY accessibilityChanged)
    Q_PROPERTY(QuorResolvedTheme* resolved READ resolved CONSTANT)
    Q_PROPERTY(QuorResolvedTheme* runtime READ runtime CONSTANT)

    // Fixed tokens, for the effective appearance.
    Q_PROPERTY(QColor brandYellow READ brandYellow NOTIFY darkChanged)
    Q_PROPERTY(QColor brandYellowStrong READ brandYellowStrong NOTIFY darkChanged)
    Q_PROPERTY(QColor brandYellowSoft READ brandYellowSoft NOTIFY darkChanged)
    Q_PROPERTY(QColor brandYellowHighlight READ brandYellowHighlight NOTIFY darkChanged)
    Q_PROPERTY(QColor softPeriwinkle READ softPeriwinkle NOTIFY darkChanged)
    Q_PROPERTY(QColor softSage READ softSage NOTIFY darkChanged)
    Q_PROPERTY(QColor warmCanvas READ warmCanvas NOTIFY darkChanged)
    Q_PROPERTY(QColor secondaryWarmCanvas READ secondaryWarmCanvas NOTIFY darkChanged)
    Q_PROPERTY(QColor primaryText READ primaryText NOTIFY darkChanged)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY darkChanged)
    Q_PROPERTY(QColor primaryActionFill READ primaryActionFill NOTIFY darkChanged)
    Q_PROPERTY(QColor primaryActionForeground READ primaryActionForeground NOTIFY darkChanged)
    Q_PROPERTY(QColor ok READ ok NOTIFY darkChanged)
    Q_PROPERTY(QColor danger READ danger NOTIFY darkChanged)
    // The platform's orange (warnings that are not errors), light and dark.
    Q_PROPERTY(QColor orange READ orange NOTIFY darkChanged)
    // Behind a page shown as a document (a legal text in its sheet), light and dark.
    Q_PROPERTY(QColor underPageBackground READ underPageBackground NOTIFY darkChanged)
    // Over the window behind an open in-window sheet.
    Q_PROPERTY(QColor sheetDim READ sheetDim NOTIFY darkChanged)
    // The text styles: primary, secondary, and tertiary (secondary at 0.6).
    Q_PROPERTY(QColor primaryStyle READ primaryText NOTIFY darkChanged)
    Q_PROPERTY(QColor secondaryStyle READ secondaryText NOTIFY darkChanged)
    Q_PROPERTY(QColor tertiaryStyle READ tertiaryStyle NOTIFY darkChanged)
    // The window chrome's fixed colours.
    Q_PROPERTY(QColor glassControlStroke READ glassControlStroke CONSTANT)
    Q_PROPERTY(QColor glassMeta READ glassMeta CONSTANT)
    Q_PROPERTY(QColor zidodaYellow READ zidodaYellow CONSTANT)
    Q_PROPERTY(QColor zidodaOnYellow READ zidodaOnYellow CONSTANT)
    // Derived from the active theme (unadjusted, as `runtime`).
    Q_PROPERTY(QColor interactivePressed READ interactivePressed NOTIFY runtimeColorsChanged)
    Q_PROPERTY(QColor brandGradientStart READ brandGradientStart NOTIFY runtimeColorsChanged)
    Q_PROPERTY(QColor brandGradientEnd READ interactivePressed NOTIFY runtimeColorsChanged)
    Q_PROPERTY(QColor responseActionForeground READ responseActionForeground NOTIFY runtimeColorsChanged)
    Q_PROPERTY(QColor responseActionForegroundActive READ responseActionForegroundActive NOTIFY runtimeColorsChanged)

    // The type scale.
    Q_PROPERTY(QFont body READ body NOTIFY fontsChanged)
    Q_PROPERTY(QFont callout READ callout NOTIFY fontsChanged)
    Q_PROPERTY(QFont subheadline READ subheadline NOTIFY fontsChanged)
    Q_PROPERTY(QFont footnote READ footnote NOTIFY fontsChanged)
    Q_PROPERTY(QFont caption READ caption NOTIFY fontsChanged)
    Q_PROPERTY(QFont caption2 READ caption2 NOTIFY fontsChanged)
    Q_PROPERTY(QFont headline READ headline NOTIFY fontsChanged)
    Q_PROPERTY(QFont title2 READ title2 NOTIFY fontsChanged)
    Q_PROPERTY(QFont title3 READ title3 NOTIFY fontsChanged)
    Q_PROPERTY(QFont monospaced READ monospaced NOTIFY fontsChanged)
    // The smallest size in points any text is set in (texts of a fixed size too).
    Q_PROPERTY(double readablePoints READ readablePoints NOTIFY fontsChanged)
public:
    static constexpr int animationMs = 300;

    // Neither is owned; both may be null (no manager: the fallback theme; no appearance: no
    // desktop preference and every flag off).
    QuorTheme(ThemeManager* manager, SystemAppearance* appearance, QObject* parent = nullptr);
    ~QuorTheme() override;

    // The installed instance; without one, a process-wide instance with no manager over the
    // installed SystemAppearance, made on first use.
    static QuorTheme* shared();
    static void install(QuorTheme* theme); // not owned

    bool dark() const { return m_dark; }
    bool increaseContrast() const { return m_increaseContrast; }
    bool reduceMotion() const { return m_reduceMotion; }
    bool reduceTransparency() const { return m_reduceTransparency; }
    QuorResolvedTheme* resolved() const { return m_resolved; }
    QuorResolvedTheme* runtime() const { return m_runtime; }
    bool isAnimating() const { return m_tween.has_value(); }

    QColor brandYellow() const;
    QColor brandYellowStrong() const;
    QColor brandYellowSoft() const;
    QColor brandYellowHighlight() const;
    QColor softPeriwinkle() const;
    QColor softSage() const;
    QColor warmCanvas() const;
    QColor secondaryWarmCanvas() const;
    QColor primaryText() const;
    QColor secondaryText() const;
    QColor tertiaryStyle() const;
    QColor primaryActionFill() const;
    QColor primaryActionForeground() const;
    QColor ok() const;
    QColor danger() const;
    QColor orange() const;
    QColor underPageBackground() const;
    QColor sheetDim() const;
    QColor glassControlStroke() const;
    QColor glassMeta() const;
    QColor zidodaYellow() const;
    QColor zidodaOnYellow() const;
    QColor interactivePressed() const;
    QColor brandGradientStart() const;
    QColor responseActionForeground() const;
    QColor responseActionForegroundActive() const;

    QFont body() const { return m_fonts[0]; }
    QFont callout() const { return m_fonts[1]; }
    QFont subheadline() const { return m_fonts[2]; }
    QFont footnote() const { return m_fonts[3]; }
    QFont caption() const { return m_fonts[4]; }
    QFont caption2() const { return m_fonts[5]; }
    QFont headline() const { return m_fonts[6]; }
    QFont title2() const { return m_fonts[7]; }
    QFont title3() const { return m_fonts[8]; }
    QFont monospaced() const { return m_fonts[9]; }
    double readablePoints() const { return m_readablePoints; }

    // No text style is set smaller than this many points, whatever the desktop says.
    static constexpr double minimumReadablePoints = 8;
    // The desktop's smallest readable font size in points, at least `minimumReadablePoints`.
    static double smallestReadablePoints();
    // The type scale (body, callout, subheadline, footnote, caption, caption2, headline, title2,
    // title3, monospaced) on the desktop's `base` font, none smaller than `floorPoints`.
    static std::array<QFont, 10> typeScale(const QFont& base, const QFont& fixed, double floorPoints);

    // The active theme's unadjusted colour of a role for the effective appearance, as on screen.
    ThemeColor runtimeColor(ThemeRole role) const { return m_shown[themeRoleCount + std::size_t(role)]; }
    // The background photo behind `resolved.backgroundImageUrl` (null when there is none).
    QImage backgroundImage() const;
    // One step of a running colour animation, at the clock's current time; the timer calls it,
    // tests call it after moving a manual clock.
    void advanceAnimation();

    // Shows the dark appearance, whatever the theme and the desktop say, while `holder` lives or
    // until it releases it (a screen that is always dark asks for this while it is shown).
    Q_INVOKABLE void holdDarkAppearance(QObject* holder);
    Q_INVOKABLE void releaseDarkAppearance(QObject* holder);

signals:
    void darkChanged();
    void accessibilityChanged();
    // Any colour of `runtime` (and so the tokens derived from it) changed.
    void runtimeColorsChanged();
    void fontsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Every colour on screen: the resolved roles, then the runtime roles.
    using Frame = std::array<ThemeColor, 2 * themeRoleCount>;
    struct Tween {
        Frame from;
        Frame to;
        qint64 startMs = 0;
    };
    enum class Cause { appliedTheme, other };

    void refresh(Cause cause);
    bool effectiveDark() const;
    void show(const Frame& frame);
    void rebuildFonts();
    Color token(int index) const;

    QHash<QObject*, QMetaObject::Connection> m_darkHolders;
    QPointer<ThemeManager> m_manager;
    QPointer<SystemAppearance> m_appearance;
    QuorResolvedTheme* m_resolved;
    QuorResolvedTheme* m_runtime;
    bool m_dark = false;
    bool m_increaseContrast = false;
    bool m_reduceMotion = false;
    bool m_reduceTransparency = false;
    Frame m_shown{};
    Frame m_target{};
    std::optional<Tween> m_tween;
    QTimer m_frameTimer;
    mutable QMutex m_imageLock; // the image provider reads the photo from its own thread
    QImage m_image;
    quint64 m_imageGeneration = 0;
    std::array<QFont, 10> m_fonts;
    double m_readablePoints = minimumReadablePoints;
};
