/*
 * Drives a QuorTheme from both of its inputs, the theme manager and a fake desktop, and checks the
 * colours and change signals that come out. The same roles are read in up to three places: the
 * theme itself, its resolved() object, which carries the accessibility adjustments, and its
 * runtime() object, which does not. Applied theme changes are animated, so those tests move the
 * fixture's manual clock with step() and look at the colours in between. Tests that need no
 * manager build their own theme with a null one. Palette and font are process-wide, so tests that
 * change them put them back.
 */
#include "QuorThemeFixture.h"

#include "theme/ThemePresets.h"
#include "ui/kit/QuorThemeImageProvider.h"

#include <QGuiApplication>
#include <QMetaMethod>
#include <QPalette>

namespace {
using Scheme = SystemAppearance::ColorScheme;

// Compares red, green and blue on the 0 to 1 scale and ignores alpha. The default tolerance is
// finer than one 8-bit step, which is about 0.0039.
bool near(const QColor& a, double r, double g, double b, double tolerance = 0.001)
{
    return std::abs(a.redF() - r) < tolerance && std::abs(a.greenF() - g) < tolerance && std::abs(a.blueF() - b) < tolerance;
}

// The role colour signals of an object that fired, by role name.
class ColourSignals : public QObject {
public:
    // Finds the roles through the meta-object: each property whose name parses as a theme role
    // gets a spy on its notify signal. Signals sent before construction are missed, so tests
    // create this after their setup and just before the change they watch.
    explicit ColourSignals(QObject* target)
    {
        const QMetaObject* meta = target->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            const QString name = QString::fromLatin1(property.name());
            if (!themeRoleFromRaw(name))
                continue;
            // The string form of QSignalSpy expects what the SIGNAL macro produces, a signature
            // with the code 2 in front; without that prefix the spy would not connect.
            auto* spy = new QSignalSpy(target, QByteArray("2") + property.notifySignal().methodSignature());
            m_spies.emplace_back(name, spy);
        }
    }
    // The spies have no parent, so this class owns them through the raw pointers and must delete
    // them.
    ~ColourSignals() override
    {
        for (auto& entry : m_spies)
            delete entry.second;
    }
    // Lists each role at most once, in property order, however often its signal fired. Comparing
    // with a one-name list therefore also proves that no other role signalled.
    QStringList fired() const
    {
        QStringList names;
        for (const auto& entry : m_spies)
            if (!entry.second->isEmpty())
                names.append(entry.first);
        return names;
    }

private:
    std::vector<std::pair<QString, QSignalSpy*>> m_spies;
};
} // namespace

TEST_F(QuorThemeTest, AppearanceModeAndDesktopPickTheAppearance)
{
    struct Case {
        ThemeMode mode;
        Scheme desktop;
        bool dark;
    };
    // An explicit mode is paired with the opposite desktop scheme, so a theme that followed the
    // desktop regardless of the mode would fail the second and fourth rows.
    const Case cases[] = {
        {ThemeMode::system, Scheme::dark, true},
        {ThemeMode::dark, Scheme::light, true},
        {ThemeMode::system, Scheme::light, false},
        {ThemeMode::light, Scheme::dark, false},
    };
    // One theme runs through the rows in order, so each row after the first also tests the switch
    // from the state the previous row left.
    for (const Case& c : cases) {
        desktop.setColorScheme(c.desktop);
        manager->setAppearanceMode(c.mode);
        EXPECT_EQ(theme->dark(), c.dark) << rawValue(c.mode).toStdString() << " " << int(c.desktop);
        const ThemePalette& palette = c.dark ? ThemePresets::quorspanDark() : ThemePresets::quorspanLight();
        EXPECT_EQ(theme->chatBackground(), QuorTheme::toQColor(palette[ThemeRole::chatBackground]));
        EXPECT_EQ(theme->runtime()->chatBackground(), QuorTheme::toQColor(palette[ThemeRole::chatBackground]));
    }
}

TEST_F(QuorThemeTest, WithoutADesktopPreferenceThePaletteDecides)
{
    // With no scheme from the desktop, system mode has only the application palette to go by: a
    // nearly black window colour must read as dark and a nearly white one as light.
    desktop.setColorScheme(Scheme::noPreference);
    manager->setAppearanceMode(ThemeMode::system);
    QPalette darkPalette;
    darkPalette.setColor(QPalette::Window, QColor(30, 30, 32));
    QGuiApplication::setPalette(darkPalette);
    EXPECT_TRUE(theme->dark());
    QPalette lightPalette;
    lightPalette.setColor(QPalette::Window, QColor(240, 240, 240));
    QGuiApplication::setPalette(lightPalette);
    EXPECT_FALSE(theme->dark());
    // The application palette outlives this test, so a default one replaces it before others run.
    QGuiApplication::setPalette(QPalette());
}

TEST_F(QuorThemeTest, FlippingTheDesktopFlipsTheColoursAtOnce)
{
    manager->setAppearanceMode(ThemeMode::system);
    desktop.setColorScheme(Scheme::light);
    const QColor light = theme->chatBackground();
    // The spy starts once the light colours are in place, so the single signal expected below
    // belongs to the flip alone. More than one would mean the colour passed through intermediate
    // values.
    QSignalSpy spy(theme.get(), &QuorTheme::chatBackgroundChanged);
    desktop.setColorScheme(Scheme::dark);
    EXPECT_EQ(spy.size(), 1);
    EXPECT_NE(theme->chatBackground(), light);
    EXPECT_EQ(theme->chatBackground(), QuorTheme::toQColor(ThemePresets::quorspanDark()[ThemeRole::chatBackground]));
    EXPECT_FALSE(theme->isAnimating());
}

// A screen that asks for the dark appearance gets it over a light theme until the last holder
// lets go, by releasing it or by going away; then the theme's own appearance is back.
TEST_F(QuorThemeTest, TheDarkHoldLastsWhileAnyHolderDoes)
{
    manager->setAppearanceMode(ThemeMode::light);
    auto first = std::make_unique<QObject>();
    // Destroyed at the end of the test body, before TearDown resets the theme, so the hold taken
    // last also ends by its holder going away.
    QObject second;
    QSignalSpy darkSpy(theme.get(), &QuorTheme::darkChanged);

    theme->holdDarkAppearance(first.get());
    theme->holdDarkAppearance(&second);
    theme->holdDarkAppearance(&second); // the same holder twice is one hold
    EXPECT_TRUE(theme->dark());
    EXPECT_EQ(theme->chatBackground(), QuorTheme::toQColor(ThemePresets::quorspanDark()[ThemeRole::chatBackground]));
    // Destroying a holder ends its hold without a release call, but the second holder still keeps
    // the theme dark.
    first.reset();
    EXPECT_TRUE(theme->dark());
    // One release is enough even though this object asked twice, because holds are kept per holder
    // and not counted.
    theme->releaseDarkAppearance(&second);
    EXPECT_FALSE(theme->dark());
    // One signal for the first hold and one for the last release. The repeated hold and the
    // destroyed holder leave dark() as it was and must not signal.
    EXPECT_EQ(darkSpy.size(), 2);
    theme->releaseDarkAppearance(&second); // nothing held any more
    EXPECT_FALSE(theme->dark());

    // The hold stands over a change of the theme's own mode.
    theme->holdDarkAppearance(&second);
    manager->setAppearanceMode(ThemeMode::system);
    EXPECT_TRUE(theme->dark());
}

TEST_F(QuorThemeTest, AccessibilityFlagsAdjustTheResolvedColoursOnly)
{
    desktop.setColorScheme(Scheme::light);
    manager->setAppearanceMode(ThemeMode::light);
    desktop.setReduceTransparency(true);
    // The expected colour is the 92% opaque toolbar colour laid on an opaque one, which makes the
    // result opaque: 0.92 + 0.08 × 1 = 1.
    const QColor flattened = QuorTheme::toQColor(
        ThemeColor::fromHex(u"FBFBF9", 0.92).blended(ThemeColor::fromHex(u"F7F7F4", 1)));
    EXPECT_EQ(theme->toolbarBackground(), flattened);
    EXPECT_EQ(theme->toolbarBackground().alphaF(), 1.0f);
    EXPECT_TRUE(theme->resolved()->reduceTransparency());
    EXPECT_TRUE(theme->reduceTransparency());

    desktop.setReduceTransparency(false);
    desktop.setIncreaseContrast(true);
    // These numbers are the accent DEA91E with 0.45 taken off each channel and a floor of 0: red
    // 0.8706 becomes 0.4206, green 0.6627 becomes 0.2127, and blue 0.1176 would go negative and
    // stays at 0.
    EXPECT_TRUE(near(theme->accent(), 0.4206, 0.2127, 0));
    EXPECT_TRUE(near(theme->resolved()->accent(), 0.4206, 0.2127, 0));
    // The runtime colours keep the theme's own accent, so the contrast adjustment never leaks into
    // them.
    EXPECT_EQ(theme->runtime()->accent(), hex("DEA91E"));
    EXPECT_TRUE(theme->resolved()->increaseContrast());
}

TEST_F(QuorThemeTest, EachAccessibilityPreferenceForcesItsFlag)
{
    EXPECT_FALSE(theme->increaseContrast());
    // The preference is written directly and the desktop's own setting is left alone, so the flag
    // can only come from the stored key. The theme has to pick it up without a further call.
    prefs.setValue(SystemAppearance::IncreaseContrastKey, true);
    EXPECT_TRUE(theme->increaseContrast());
    prefs.setValue(SystemAppearance::ReduceMotionKey, true);
    EXPECT_TRUE(theme->reduceMotion());
    prefs.setValue(SystemAppearance::ReduceTransparencyKey, true);
    EXPECT_TRUE(theme->reduceTransparency());
    prefs.setValue(SystemAppearance::ReduceMotionKey, false);
    EXPECT_FALSE(theme->reduceMotion());
}

TEST_F(QuorThemeTest, ADraftEditSignalsOnlyTheChangedRole)
{
    manager->setAppearanceMode(ThemeMode::light);
    manager->beginEditing();
    // Attached after the mode change and beginEditing, so that only signals caused by the colour
    // edit are counted.
    ColourSignals top(theme.get());
    ColourSignals resolved(theme->resolved());
    manager->setColor(ThemeColor::fromHex(u"3366FF", 1), ThemeRole::accent, false);
    EXPECT_EQ(top.fired(), QStringList{"accent"});
    EXPECT_EQ(resolved.fired(), QStringList{"accent"});
    EXPECT_EQ(theme->accent(), hex("3366FF"));
    EXPECT_FALSE(theme->isAnimating()); // drafts show at once
}

TEST_F(QuorThemeTest, AnErrorOrTheSameModeChangesNoColour)
{
    manager->setAppearanceMode(ThemeMode::light);
    ColourSignals top(theme.get());
    ColourSignals resolved(theme->resolved());
    ColourSignals runtime(theme->runtime());
    QSignalSpy dark(theme.get(), &QuorTheme::darkChanged);
    // Setting the mode it already has must not signal on any of the three objects, since every
    // binding on a role colour would otherwise be evaluated again for nothing.
    manager->setAppearanceMode(ThemeMode::light);
    TestSupport::run(manager->importBackgroundImage("not a picture")); // sets lastError
    // Proves the import really failed and recorded an error; without this, the silence checked
    // below would prove nothing.
    ASSERT_FALSE(manager->lastError().isEmpty());
    EXPECT_TRUE(top.fired().isEmpty()) << top.fired().join(',').toStdString();
    EXPECT_TRUE(resolved.fired().isEmpty());
    EXPECT_TRUE(runtime.fired().isEmpty());
    EXPECT_TRUE(dark.isEmpty());
}

TEST_F(QuorThemeTest, AnAppliedChangeMovesOver300Milliseconds)
{
    manager->setAppearanceMode(ThemeMode::light);
    const QColor before = theme->accent();
    manager->setColor(ThemeColor::fromHex(u"0000FF", 1), ThemeRole::accent, false);
    ASSERT_TRUE(theme->isAnimating());
    EXPECT_EQ(theme->accent(), before); // nothing moved yet

    // Half of the 300 ms. The checks only require red to have dropped and blue to have risen
    // without arriving, so they hold for any easing curve that stays between the two ends.
    step(150);
    const QColor mid = theme->accent();
    EXPECT_GT(mid.redF(), 0.0f);
    EXPECT_LT(mid.redF(), before.redF());
    EXPECT_GT(mid.blueF(), before.blueF());
    EXPECT_LT(mid.blueF(), 1.0f);
    EXPECT_EQ(theme->resolved()->accent(), mid);
    EXPECT_NE(theme->runtime()->accent(), before); // the unadjusted colours move along
    // A default QColor is invalid, so this catches interactivePressed being left unset while the
    // animation runs.
    EXPECT_NE(theme->interactivePressed(), QColor());

    // The second half brings the total to exactly 300 ms, where the target must be reached
    // exactly, with no rounding left over from blending.
    step(150);
    EXPECT_EQ(theme->accent(), hex("0000FF"));
    EXPECT_EQ(theme->runtime()->accent(), hex("0000FF"));
    EXPECT_FALSE(theme->isAnimating());
}

TEST_F(QuorThemeTest, ASecondApplyMidWayStartsFromTheColourOnScreen)
{
    manager->setAppearanceMode(ThemeMode::light);
    manager->setColor(ThemeColor::fromHex(u"0000FF", 1), ThemeRole::accent, false);
    step(150);
    const QColor mid = theme->accent();
    manager->setColor(ThemeColor::fromHex(u"00FF00", 1), ThemeRole::accent, false);
    // A step of no time shows the first frame of the new animation. It must equal the colour
    // already on screen, or the accent would visibly jump when the second change arrives.
    step(0);
    EXPECT_EQ(theme->accent(), mid);
    // The second change gets its own full 300 ms. Had it kept the first one's start time, this
    // step would bring it to 300 ms and the green would already have arrived.
    step(150);
    EXPECT_NE(theme->accent(), mid);
    EXPECT_NE(theme->accent(), hex("00FF00"));
    step(150);
    EXPECT_EQ(theme->accent(), hex("00FF00"));
}

TEST_F(QuorThemeTest, WhatIsNotAnAppliedThemeChangeLandsAtOnce)
{
    // System mode is needed for the last part, where the desktop switches the appearance.
    manager->setAppearanceMode(ThemeMode::system);
    desktop.setColorScheme(Scheme::light);

    // Reduce Motion: an applied change lands at once.
    desktop.setReduceMotion(true);
    manager->setColor(ThemeColor::fromHex(u"0000FF", 1), ThemeRole::accent, false);
    EXPECT_FALSE(theme->isAnimating());
    EXPECT_EQ(theme->accent(), hex("0000FF"));

    // Reduce Motion turned on mid-way lands at once too.
    desktop.setReduceMotion(false);
    manager->setColor(ThemeColor::fromHex(u"00FF00", 1), ThemeRole::accent, false);
    // A third of the way in, so the animation is certainly still running when Reduce Motion comes
    // on.
    step(100);
    ASSERT_TRUE(theme->isAnimating());
    desktop.setReduceMotion(true);
    EXPECT_FALSE(theme->isAnimating());
    EXPECT_EQ(theme->accent(), hex("00FF00"));

    // An appearance switch mid-way lands at once.
    desktop.setReduceMotion(false);
    manager->setColor(ThemeColor::fromHex(u"FF0000", 1), ThemeRole::chatBackground, false);
    step(100);
    ASSERT_TRUE(theme->isAnimating());
    desktop.setColorScheme(Scheme::dark);
    EXPECT_FALSE(theme->isAnimating());
    // The red set above belongs to the light appearance only, so the dark side still shows its
    // preset background.
    EXPECT_EQ(theme->chatBackground(), QuorTheme::toQColor(ThemePresets::quorspanDark()[ThemeRole::chatBackground]));
}

TEST(QuorThemeWithoutManager, PublishesTheFallbackTheme)
{
    FakeSystemAppearance desktop;
    desktop.setColorScheme(SystemAppearance::ColorScheme::dark);
    QuorTheme theme(nullptr, &desktop);
    const ResolvedTheme& fallback = ResolvedTheme::fallback();
    // The desktop is dark, yet each role must match the one fallback theme: without a manager the
    // desktop has no say in these colours.
    for (ThemeRole role : allThemeRoles)
        EXPECT_EQ(theme.color(role), QuorTheme::toQColor(fallback.color(role))) << rawValue(role).toStdString();
    EXPECT_EQ(theme.resolved()->backgroundKind(), "none");
    EXPECT_TRUE(theme.dark()); // tokens still follow the desktop
}

TEST_F(QuorThemeTest, EachBackgroundPhotoGetsItsOwnImageUrl)
{
    EXPECT_TRUE(theme->resolved()->backgroundImageUrl().isEmpty());
    QuorThemeImageProvider provider;

    TestSupport::run(manager->importBackgroundImage(picture(40, 30)));
    // The new URL is awaited by running the event loop, because it need not be there when the
    // import call returns.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !theme->resolved()->backgroundImageUrl().isEmpty(); }));
    const QUrl first = theme->resolved()->backgroundImageUrl();
    EXPECT_EQ(first.scheme(), "image");
    EXPECT_EQ(first.host(), "quortheme");
    EXPECT_EQ(theme->resolved()->backgroundKind(), "image");
    QSize size;
    // The URL path starts with a slash, which is cut off to get the id an image provider receives.
    // The invalid requested size asks for no scaling, so the picture comes back at 40 by 30.
    EXPECT_EQ(provider.requestImage(first.path().mid(1), &size, QSize()).size(), QSize(40, 30));
    EXPECT_EQ(size, QSize(40, 30));

    TestSupport::run(manager->importBackgroundImage(picture(60, 20)));
    // QML caches images by URL, so a replaced photo under an unchanged URL could go on showing the
    // old picture.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return theme->resolved()->backgroundImageUrl() != first; }));
    EXPECT_FALSE(theme->resolved()->backgroundImageUrl().isEmpty());
    // An arbitrary id still returns the current photo, now 60 by 20. The id serves to make the URL
    // differ, not to select a picture.
    EXPECT_EQ(provider.requestImage(QStringLiteral("x"), &size, QSize()).size(), QSize(60, 20));

    manager->clearBackgroundImage();
    ASSERT_TRUE(TestSupport::spinUntil([&] { return theme->resolved()->backgroundImageUrl().isEmpty(); }));
    EXPECT_NE(theme->resolved()->backgroundKind(), "image");
}

// A desktop body font from tiny to large: every style keeps its share of the body size, except
// that none is set below the smallest readable size, on the live theme as on the bare scale.
TEST(QuorThemeTypeScale, NoStyleFallsBelowTheSmallestReadableSize)
{
    const QFont desktopFont = QGuiApplication::font();
    const double floorPoints = QuorTheme::smallestReadablePoints();
    // The floor in force may lie above the constant, so the sizes expected below are built from
    // the floor and not from the constant.
    EXPECT_GE(floorPoints, QuorTheme::minimumReadablePoints);
    // Point sizes of the styles for a 13 pt body, in the same order as the live array below; the
    // two must be kept in step.
    const std::array<double, 10> shares{13, 12, 11, 10, 10, 10, 13, 17, 15, 13};
    for (double body : {6.0, 9.0, 11.0, 16.0}) {
        QFont base = desktopFont;
        base.setPointSizeF(body);
        QGuiApplication::setFont(base);
        FakeSystemAppearance desktop;
        QuorTheme theme(nullptr, &desktop);
        const std::array<QFont, 10> live{theme.body(), theme.callout(), theme.subheadline(), theme.footnote(),
                                         theme.caption(), theme.caption2(), theme.headline(), theme.title2(),
                                         theme.title3(), theme.monospaced()};
        for (std::size_t i = 0; i < live.size(); ++i) {
            // On a 16 pt body, title2 is 16 × 17 / 13 = 20.9 pt and caption 12.3 pt. On a 6 pt
            // body, caption would be 4.6 pt, and the floor takes over wherever it is larger.
            const double expected = std::max(floorPoints, body * shares[i] / 13);
            EXPECT_NEAR(live[i].pointSizeF(), expected, 0.01) << "style " << i << " on a " << body << " pt body";
        }
        EXPECT_EQ(theme.headline().weight(), QFont::DemiBold);
    }
    QGuiApplication::setFont(desktopFont);

    // The floor is whatever the caller says, never less.
    const std::array<QFont, 10> scale = QuorTheme::typeScale(desktopFont, desktopFont, 11);
    for (const QFont& font : scale)
        EXPECT_GE(font.pointSizeF(), 11);
}
