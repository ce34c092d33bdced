/*
 * Loads the real main window through the application's startup code and checks it from outside:
 * its size and first frame, the loading of the QML files, and the contrast of its control colours.
 * The colour test reads the window's palette through Qt properties, composes translucent colours
 * as they would appear on screen and compares contrast ratios. Each window runs over fresh stores,
 * which have to outlive the root state and the QML engine.
 */
#include "app/AppStartup.h"
#include "AppWindowStores.h"
#include "TestSupport.h"

#include "appearance/ThemeManager.h"
#include "platform/FakeSystemAppearance.h"
#include "ui/kit/QuorTheme.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <cmath>

// Pulls the statically linked QML module into the test binary; without a reference to it the
// linker could drop the plugin.
Q_IMPORT_QML_PLUGIN(QuorspanPlugin)

TEST(MainWindow, OpensAtDefaultSizeAndDrawsAFrame)
{
    AppWindowStores stores;
    auto root = AppStartup::prepare(stores.prefs, stores.engineFactory());
    // Declared after the root state, so the engine and its QML objects are destroyed before the
    // state they use.
    QQmlApplicationEngine engine;
    AppStartup::configureEngine(engine);
    AppStartup::loadMainWindow(engine, *root);
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->width(), 1180);
    EXPECT_EQ(window->height(), 760);
    EXPECT_EQ(window->minimumWidth(), 920);
    EXPECT_EQ(window->minimumHeight(), 600);

    bool swapped = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { swapped = true; });
    // Waits for a presented frame before grabbing, so the image is taken from a window that has
    // drawn.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return swapped; }, 10000));

    const QImage frame = window->grabWindow();
    ASSERT_FALSE(frame.isNull());
    const QString path = QDir(TestSupport::processRoot()).filePath(QStringLiteral("first-frame.png"));
    ASSERT_TRUE(frame.save(path));
    // The title is drawn: some pixels differ from the background colour.
    const QRgb background = frame.pixel(2, 2);
    // Samples every second pixel both ways: 1180 by 760 at scale 1 gives 590 * 380 = 224200
    // samples, of which more than 50 must differ from the corner pixel.
    int differing = 0;
    for (int y = 0; y < frame.height(); y += 2)
        for (int x = 0; x < frame.width(); x += 2)
            differing += frame.pixel(x, y) != background;
    EXPECT_GT(differing, 50);
}

TEST(MainWindow, EveryCompiledQmlFileLoads)
{
    EXPECT_EQ(AppStartup::selfTest(), 0);
}

namespace {
// `top` laid over the opaque `bottom`.
QColor over(const QColor& top, const QColor& bottom)
{
    // Weights each channel by the upper colour's alpha: black at 0.5 over white gives 0.5 in each
    // channel. The result is opaque, so it can serve as the bottom of another call.
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)), float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

double luminance(const QColor& c)
{
    // Undoes the sRGB curve before weighting the channels, because relative luminance is defined
    // on linear light.
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of arguments does not matter. Black on white
    // gives 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

// The controls' colours (Qt Quick Controls read them from the window's palette) come from the
// theme in both schemes: texts stand out from what they are drawn on, a switch that is on reads
// stronger than one that is off, and a combo box's arrows show on its button.
TEST(MainWindow, ControlsReadTheThemeInBothSchemes)
{
    for (const auto scheme : {SystemAppearance::ColorScheme::light, SystemAppearance::ColorScheme::dark}) {
        const bool dark = scheme == SystemAppearance::ColorScheme::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        AppWindowStores stores;
        FakeSystemAppearance desktop;
        desktop.setColorScheme(scheme);
        auto root = AppStartup::prepare(stores.prefs, stores.engineFactory());
        // The app's default theme, as the window shows it on this desktop.
        QuorTheme theme(ThemeManager::shared(), &desktop);
        // Installed before the window loads, so its palette is read from this theme and the
        // scripted desktop scheme.
        QuorTheme::install(&theme);
        ASSERT_EQ(theme.dark(), dark);
        {
            // The inner scope destroys the engine and its window before the theme they read is
            // uninstalled.
            QQmlApplicationEngine engine;
            AppStartup::configureEngine(engine);
            AppStartup::loadMainWindow(engine, *root);
            ASSERT_EQ(engine.rootObjects().size(), 1);
            auto* palette = engine.rootObjects().first()->property("palette").value<QObject*>();
            ASSERT_NE(palette, nullptr);
            const QColor window = palette->property("window").value<QColor>();
            // The composing below treats the window colour as an opaque bottom, so a translucent
            // one would make the ratios meaningless.
            ASSERT_EQ(window.alpha(), 255);
            // A role as drawn: laid over what it lies on, and that over the window.
            auto drawn = [&](const char* role, const char* under = "window") {
                // With the default `under` this lays the window over itself, which changes nothing
                // because it is opaque.
                const QColor base = over(palette->property(under).value<QColor>(), window);
                return over(palette->property(role).value<QColor>(), base);
            };
            struct Pair {
                const char* what;
                const char* foreground;
                const char* background;
                double least;
            };
            const Pair pairs[] = {
                {"window text", "windowText", "window", 4.5},
                {"button text", "buttonText", "button", 4.5},
                {"field text", "text", "base", 4.5},
                {"tool tip text", "toolTipText", "toolTipBase", 4.5},
                {"a highlighted menu row", "windowText", "light", 4.5},
                {"a pressed menu row", "windowText", "midlight", 4.5},
                {"a checked button's text", "brightText", "dark", 4.5},
                {"selected text", "highlightedText", "highlight", 3},
                {"a combo box's arrows", "dark", "button", 3},
                {"a switch's on track", "dark", "window", 3},
            };
            // Both sides are composed first, so a translucent text or button is judged by the
            // colour that results.
            for (const Pair& pair : pairs)
                EXPECT_GE(contrast(drawn(pair.foreground, pair.background), drawn(pair.background)), pair.least)
                    << pair.what;
            // The margin is on the ratio: if the off track has 1.5 against the window, the on
            // track needs more than 2.5.
            EXPECT_GT(contrast(drawn("dark"), window), contrast(drawn("midlight"), window) + 1)
                << "a switch that is on reads stronger than one that is off";
        }
        QuorTheme::install(nullptr);
    }
}
