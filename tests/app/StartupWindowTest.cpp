// The window's first frame (the launch splash) already shows what the user chose: the stored
// theme and the desktop's Reduce Motion, both of which arrive only after the process starts.
#include "app/AppStartup.h"
#include "AppWindowStores.h"
#include "appearance/QtDebounceTimer.h"
#include "appearance/ThemeBackgroundStore.h"
#include "appearance/ThemeManager.h"
#include "appearance/ThemeStorageService.h"
#include "platform/SystemAppearance.h"
#include "theme/ThemePresets.h"
#include "ui/kit/QuorTheme.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A desktop whose settings answer only when the test says so, as the portal answers later.
class LateAppearance final : public SystemAppearance {
public:
    using SystemAppearance::SystemAppearance;
    // Answers false until answer() has run, which is how the tests hold the window back.
    bool isReady() const override { return m_ready; }
    // Readiness and the values are in place before ready() is emitted, so a slot that reads them
    // straight away sees the final state.
    void answer(bool reduceMotion)
    {
        m_ready = true;
        DesktopFlags flags;
        flags.reduceMotion = reduceMotion;
        setDesktopValues(ColorScheme::light, flags);
        emit ready();
    }

private:
    bool m_ready = false;
};

// A stored theme (the ocean preset, whose accent is not the default's) in a private themes
// folder, the one theme manager over it, and the theme in the view tree over a late desktop.
class StartupWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(storage.themesDirectory());
        QFile file(storage.themeFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(stored.toJson()).toJson(QJsonDocument::Compact));
        file.close();
        // Guards the accent check in the first test: were the two accents equal, that check would
        // pass even if the stored file had never been read.
        ASSERT_NE(stored.light[ThemeRole::accent], ThemeManager::defaultTheme().light[ThemeRole::accent]);
        ThemeManager::install(&manager);
        QuorTheme::install(&theme);
    }
    void TearDown() override
    {
        // The engine goes first because loading was given a reference to *root, and both go before
        // the installed theme and manager pointers are cleared.
        qml.reset();
        root.reset();
        QuorTheme::install(nullptr);
        ThemeManager::install(nullptr);
    }

    // Searches breadth-first through the visual children of the first root object. The list of
    // root objects must not be empty, as constFirst() needs an element; null comes back when no
    // item has the name.
    QQuickItem* splash() const
    {
        auto* window = qobject_cast<QQuickWindow*>(qml->rootObjects().constFirst());
        // A root object that is no QQuickWindow puts a single null in the queue, which ends the
        // loop at once.
        QList<QQuickItem*> queue{window ? window->contentItem() : nullptr};
        while (!queue.isEmpty() && queue.constFirst()) {
            QQuickItem* at = queue.takeFirst();
            if (at->objectName() == QLatin1String("quorspanSplash"))
                return at;
            queue.append(at->childItems());
        }
        return nullptr;
    }

    // Declaration order matters: manager takes the addresses of storage and backgrounds, and theme
    // those of manager and appearance, so each must be built after what it points to and destroyed
    // before it.
    AppWindowStores stores;
    QTemporaryDir dir;
    ThemeStorageService storage{dir.path() + QStringLiteral("/Themes")};
    ThemeBackgroundStore backgrounds{dir.path() + QStringLiteral("/Themes/Backgrounds")};
    ThemeManager manager{&storage, &backgrounds, std::make_unique<QtDebounceTimer>()};
    LateAppearance appearance{&stores.prefs};
    QuorTheme theme{&manager, &appearance};
    const AppTheme stored = ThemePresets::theme(ThemePresetID::ocean);
    std::unique_ptr<RootState> root;
    std::unique_ptr<QQmlApplicationEngine> qml;
};
}

TEST_F(StartupWindowTest, TheWindowWaitsForTheStoredThemeAndTheDesktopsAnswer)
{
    root = AppStartup::prepare(stores.prefs, stores.engineFactory());
    qml = std::make_unique<QQmlApplicationEngine>();
    AppStartup::configureEngine(*qml);
    // The limit is long here so that the answer, not the limit, is what opens the window.
    AppStartup::loadMainWindowWhenSettled(*qml, *root, &appearance, {}, 60000);
    EXPECT_TRUE(qml->rootObjects().isEmpty());
    ASSERT_TRUE(TestSupport::spinUntil([&] { return manager.isBootstrapped(); }));
    // The stored theme alone is not enough: the manager has finished loading, yet the window still
    // waits.
    EXPECT_TRUE(qml->rootObjects().isEmpty()) << "the desktop has not answered yet";

    appearance.answer(true);
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !qml->rootObjects().isEmpty(); }));
    // Checked as soon as a root object exists, with no further spinning, so the stored accent must
    // already be in place when the window appears.
    EXPECT_EQ(theme.runtime()->color(ThemeRole::accent), QuorRoleColors::toQColor(stored.light[ThemeRole::accent]));
    QQuickItem* shown = splash();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->property("reduceMotion").toBool());
}

TEST_F(StartupWindowTest, ADesktopThatNeverAnswersDelaysTheWindowOnlyUpToTheLimit)
{
    root = AppStartup::prepare(stores.prefs, stores.engineFactory());
    qml = std::make_unique<QQmlApplicationEngine>();
    AppStartup::configureEngine(*qml);
    // answer() is not called in this test, so only the short limit can let the window open.
    AppStartup::loadMainWindowWhenSettled(*qml, *root, &appearance, {}, 50);
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !qml->rootObjects().isEmpty(); }));
    EXPECT_EQ(qml->rootObjects().size(), 1);
    // Without an answer the splash falls back to motion not being reduced.
    EXPECT_FALSE(splash()->property("reduceMotion").toBool());
}
