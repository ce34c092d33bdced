/*
 * Shows a list screen and a form screen next to each other and checks them both as QML items, by
 * their properties, and as pixels grabbed from the window. Theme changes go in through the manager
 * or the desktop's colour scheme, and the same window is then read again, so the tests cover live
 * updates as well as the first drawing. The last test builds its own item tree on the fixture's
 * engine and looks at layout only.
 */
#include "KitWindow.h"
#include "QuorThemeFixture.h"
#include "theme/ThemeRuntime.h"
#include "ui/kit/KitMetrics.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

namespace {
// A list screen and a form screen side by side in one window, drawn by the software renderer.
class ListScreenTest : public QuorThemeTest {
protected:
    // The theme is installed before the QML is created, and TearDown removes it only after the
    // window is gone, so no item on the screens outlives the theme it reads.
    void SetUp() override
    {
        QuorThemeTest::SetUp();
        QuorTheme::install(theme.get());
        // Takes effect for the first window of the process; the software renderer draws every grab.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        ASSERT_TRUE(kit.show(R"(
            import QtQuick
            import Quorspan.Kit
            Window {
                width: 240; height: 160; visible: true
                QuorListScreen { objectName: "list"; x: 0; width: 120; height: 160; title: "Tools" }
                QuorFormScreen { objectName: "form"; x: 120; width: 120; height: 160; title: "Tools" }
            }
        )")) << kit.errors.toStdString();
        window = kit.window.get();
    }
    void TearDown() override
    {
        kit.reset();
        QuorTheme::install(nullptr);
        QuorThemeTest::TearDown();
    }

    // Pending events are handled first, so that changes a test has just made are taken in before
    // the window is drawn.
    QImage grab()
    {
        QCoreApplication::processEvents();
        return window->grabWindow();
    }
    QQuickItem* screen(const char* name) { return window->findChild<QQuickItem*>(QLatin1String(name)); }

    // Below the header, away from any text.
    static QColor bodyPixel(const QImage& image, int left) { return image.pixelColor(left + 60, 140); }

    // Allows a difference of 2 out of 255 in each channel for rounding while drawing. Alpha is not
    // compared.
    static bool near(QColor a, QColor b)
    {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
    }

    // Changes a copy of the applied theme and puts it back whole. The solid colour and both
    // gradient ends are strong red, green and blue, so a screen that painted one of them would be
    // far from the expected colour. Stepping by the animation's length lets the change finish
    // before anything is read.
    void applyBackground(ChatBackgroundKind kind)
    {
        AppTheme value = manager->appliedTheme();
        value.background.kind = kind;
        value.background.solid = ThemeColor(0.9, 0.1, 0.1, 1);
        value.background.gradientStart = ThemeColor(0.1, 0.9, 0.1, 1);
        value.background.gradientEnd = ThemeColor(0.1, 0.1, 0.9, 1);
        manager->replaceAppliedTheme(value, false);
        step(QuorTheme::animationMs);
    }

    KitWindow kit;
    QQuickWindow* window = nullptr;
};
}

TEST_F(ListScreenTest, GradientAndPhotoThemesStillShowThePlainChatBackground)
{
    for (ChatBackgroundKind kind : {ChatBackgroundKind::gradient, ChatBackgroundKind::image}) {
        applyBackground(kind);
        // Makes sure the new kind has reached the resolved theme; without this the pixel checks
        // could pass on the old background.
        ASSERT_EQ(theme->resolved()->backgroundKind(), rawValue(kind));
        const QColor expected = QuorTheme::toQColor(theme->runtimeColor(ThemeRole::chatBackground));
        const QImage image = grab();
        EXPECT_TRUE(near(bodyPixel(image, 0), expected)) << rawValue(kind).toStdString();
        // The form starts at x 120, so this samples x 180, the same spot within the form as x 60
        // within the list.
        EXPECT_TRUE(near(bodyPixel(image, 120), expected)) << rawValue(kind).toStdString();
    }
}

TEST_F(ListScreenTest, AnAppearanceSwitchChangesBackdropAndTintWithoutRebuilding)
{
    QQuickItem* list = screen("list");
    ASSERT_NE(list, nullptr);
    auto* backdrop = list->findChild<QQuickItem*>(QStringLiteral("listScreenBackdrop"));
    ASSERT_NE(backdrop, nullptr);
    const QColor lightBackdrop = backdrop->property("color").value<QColor>();
    // Relies on the fixture starting in the light appearance; the switch below needs a different
    // colour to start from.
    EXPECT_EQ(lightBackdrop, QuorTheme::toQColor(ThemeRuntime::color(ThemeRole::chatBackground).light()));

    desktop.setColorScheme(SystemAppearance::ColorScheme::dark);
    ASSERT_TRUE(theme->dark());
    // The same pointer after the switch shows that the item was recoloured in place, not replaced.
    EXPECT_EQ(list->findChild<QQuickItem*>(QStringLiteral("listScreenBackdrop")), backdrop);
    EXPECT_EQ(backdrop->property("color").value<QColor>(),
              QuorTheme::toQColor(ThemeRuntime::color(ThemeRole::chatBackground).dark()));
    auto* palette = list->property("palette").value<QObject*>();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->property("highlight").value<QColor>(),
              QuorTheme::toQColor(ThemeRuntime::color(ThemeRole::accent).dark()));
    // The properties above are compared exactly; this goes through the renderer, hence the
    // tolerance, and shows that the new colour is also drawn.
    EXPECT_TRUE(near(bodyPixel(grab(), 0), QuorTheme::toQColor(ThemeRuntime::color(ThemeRole::chatBackground).dark())));
}

TEST_F(ListScreenTest, ListAndFormNamesDrawTheSame)
{
    for (bool dark : {false, true}) {
        desktop.setColorScheme(dark ? SystemAppearance::ColorScheme::dark : SystemAppearance::ColorScheme::light);
        const QImage image = grab();
        // Compares the two 120 by 160 halves pixel for pixel, which works only because both
        // screens have the same size and title.
        EXPECT_EQ(image.copy(0, 0, 120, 160), image.copy(120, 0, 120, 160)) << (dark ? "dark" : "light");
    }
}

TEST_F(ListScreenTest, OnlyTheWindowsPageStackMovesTheTitleClearOfTheWindowControls)
{
    // Uses the fixture's engine, which already has the kit's import path. The root is declared
    // after the component, so it is destroyed first, and both go before TearDown resets the
    // engine.
    QQmlComponent component(kit.engine.get());
    component.setData(R"(
        import QtQuick
        import QtQuick.Controls
        import Quorspan.Kit
        Item {
            width: 400; height: 160
            StackView {
                objectName: "windowStack"; width: 200; height: 160
                readonly property real pageLeadingInset: QuorKitRules.metrics.windowControlsReserve
                initialItem: QuorListScreen { title: "Providers" }
            }
            StackView {
                objectName: "sheetStack"; x: 200; width: 200; height: 160
                initialItem: QuorListScreen { title: "Providers" }
            }
        }
    )", QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    const double padding = KitMetrics::listScreenHeaderPadding;
    // Only the first stack declares pageLeadingInset, so its title is moved by the reserve on top
    // of the padding; the other keeps the padding alone.
    const struct {
        const char* stack;
        double titleLeft;
    } cases[] = {
        {"windowStack", KitMetrics::windowControlsReserve + padding},
        {"sheetStack", padding},
    };
    for (const auto& c : cases) {
        auto* stack = root->findChild<QQuickItem*>(QLatin1String(c.stack));
        ASSERT_NE(stack, nullptr) << c.stack;
        auto* title = stack->findChild<QQuickItem*>(QStringLiteral("listScreenTitle"));
        ASSERT_NE(title, nullptr) << c.stack;
        // Measured from the stack's own left edge, so the second stack's x of 200 does not enter
        // into the result.
        EXPECT_DOUBLE_EQ(title->mapToItem(stack, QPointF(0, 0)).x(), c.titleLeft) << c.stack;
    }
}
