#include "app/AppStartup.h"
#include "AppWindowStores.h"
#include "engine/AppLock.h"
#include "platform/Haptics.h"
#include "platform/ManualTimerSource.h"
#include "routing/CandidateCatalogBuilder.h"
#include "ui/kit/QuorTheme.h"
#include "ui/onboarding/OnboardingKeys.h"
#include "ui/shell/RootState.h"
#include "ui/shell/WindowSystemRequests.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {
class CountingWindowRequests final : public WindowSystemRequests {
public:
    void startMove(QWindow*) override { ++moves; }
    void startResize(QWindow*, Qt::Edges edges) override { resizes.append(edges); }
    int moves = 0;
    QList<Qt::Edges> resizes;
};

// The real window over a fresh preference store, an in-memory keyring and a counting engine
// factory; the window manager's requests are counted instead of made.
class ShellWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WindowSystemRequests::install(&requests);
        TimerSource::install(&timers);
        Haptics::install(&haptics);
    }
    void TearDown() override
    {
        qml.reset();
        root.reset();
        Haptics::install(nullptr);
        TimerSource::install(nullptr);
        WindowSystemRequests::install(nullptr);
    }

    // `page`: a page asked for as `--open` does.
    void start(const QUrl& page = {})
    {
        root = AppStartup::prepare(prefs, stores.engineFactory());
        qml = std::make_unique<QQmlApplicationEngine>();
        AppStartup::configureEngine(*qml);
        AppStartup::loadMainWindow(*qml, *root, page);
        ASSERT_EQ(qml->rootObjects().size(), 1);
        window = qobject_cast<QQuickWindow*>(qml->rootObjects().first());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_NO_FATAL_FAILURE(passSplash());
    }

    // Every window opens on the launch splash; a click ends it, and the content settles in.
    void passSplash()
    {
        ASSERT_NE(item("quorspanSplash"), nullptr);
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2, window->height() / 2));
        ASSERT_TRUE(TestSupport::spinUntil([&] {
            QQuickItem* content = item("splashGateContent");
            return item("quorspanSplash") == nullptr && content && content->opacity() == 1 && content->scale() == 1;
        }));
    }

    // The visible items of the scene named `name`, found through the item tree.
    QList<QQuickItem*> items(const QString& name) const
    {
        QList<QQuickItem*> found;
        QList<QQuickItem*> queue{window->contentItem()};
        while (!queue.isEmpty()) {
            QQuickItem* at = queue.takeFirst();
            if (at->objectName() == name && at->isVisible())
                found.append(at);
            queue.append(at->childItems());
        }
        return found;
    }
    QQuickItem* item(const char* name) const
    {
        const QList<QQuickItem*> found = items(QString::fromLatin1(name));
        return found.isEmpty() ? nullptr : found.first();
    }
    // A home where first run and the Vidod Urara introduction are behind the user.
    void seedFinishedFirstRun(bool introSeen = true)
    {
        prefs.setValue(OnboardingKeys::hasCompletedOnboarding, true);
        prefs.setValue(OnboardingKeys::legalAcceptanceVersion, 3);
        if (introSeen)
            prefs.setValue(OnboardingKeys::hasSeenSmartRouteIntro, true);
    }
    void startChat()
    {
        seedFinishedFirstRun();
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(TestSupport::spinUntil([&] { return item("historyButton") != nullptr; }));
    }
    QObject* drawer() const { return item("workspaceContainer")->property("drawer").value<QObject*>(); }
    QPoint centreOf(QQuickItem* it) const { return it->mapToScene(QPointF(it->width() / 2, it->height() / 2)).toPoint(); }

    // Walks first run's pages as a user does: Continue, "Set up later", the box, then
    // "Start Using Quorspan".
    void finishOnboarding()
    {
        auto clickWhenShown = [this](const char* name) {
            ASSERT_TRUE(TestSupport::spinUntil([&] { return item(name) != nullptr && item(name)->isEnabled(); })) << name;
            QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item(name)));
        };
        ASSERT_NO_FATAL_FAILURE(clickWhenShown("onboardingPrimaryButton"));
        ASSERT_NO_FATAL_FAILURE(clickWhenShown("setUpLaterButton"));
        ASSERT_NO_FATAL_FAILURE(clickWhenShown("legalAcceptCheckbox"));
        QQuickItem* primary = item("onboardingPrimaryButton");
        ASSERT_TRUE(TestSupport::spinUntil([&] { return primary->isEnabled(); }));
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(primary));
    }

    // The introduction shown inside the lock gate; clicks its button `name` once it is shown.
    void clickInIntro(const char* name)
    {
        ASSERT_TRUE(TestSupport::spinUntil([&] { return item("smartRouteIntroView") != nullptr; }));
        ASSERT_TRUE(item("appLockGate")->isAncestorOf(item("smartRouteIntroView")));
        // Continue slides in as it fades in: click it once it has come to rest.
        ASSERT_TRUE(TestSupport::spinUntil([&] {
            QQuickItem* button = item(name);
            const QVariant reveal = button ? button->property("reveal") : QVariant();
            return button != nullptr && (!reveal.isValid() || reveal.toDouble() == 1);
        })) << name;
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item(name)));
    }

    void dragFrom(QPoint at)
    {
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseMove(window, at + QPoint(12, 8));
        QTest::mouseMove(window, at + QPoint(40, 30));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(40, 30));
    }

    AppWindowStores stores;
    PreferenceStore& prefs = stores.prefs;
    MemoryKeychainStore& keychain = stores.keychain;
    const int& factoryCalls = stores.factoryCalls;
    CountingWindowRequests requests;
    ManualTimerSource timers;
    RecordingHaptics haptics;
    std::unique_ptr<RootState> root;
    std::unique_ptr<QQmlApplicationEngine> qml;
    QQuickWindow* window = nullptr;
};
}

TEST_F(ShellWindowTest, AFramelessWindowNamedQuorspanAtItsDefaultAndMinimumSize)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(window->flags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->title(), QStringLiteral("Quorspan"));
    EXPECT_EQ(window->size(), QSize(1180, 760));
    EXPECT_EQ(window->minimumSize(), QSize(920, 600));
    QQuickItem* gated = item("gatedContent");
    ASSERT_NE(gated, nullptr);
    EXPECT_EQ(gated->mapToScene(QPointF(0, 0)), QPointF(0, 0));
    QQuickItem* controls = item("windowControls");
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->mapToScene(QPointF(0, 0)).x(), 12);
    EXPECT_LE(controls->mapToScene(QPointF(0, controls->height())).y(), 36);
}

TEST_F(ShellWindowTest, FirstLaunchShowsOnboardingAndFinishingItSwitchesInPlaceWithTheSameEngine)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(item("onboardingFlow"), nullptr);
    EXPECT_EQ(item("appLockGate"), nullptr);
    EXPECT_EQ(item("chatView"), nullptr);
    EXPECT_EQ(items(QStringLiteral("window.close")).size(), 1);
    ASSERT_EQ(factoryCalls, 1);
    auto* onboardingEngine = item("onboardingFlow")->property("engine").value<QObject*>();
    EXPECT_EQ(onboardingEngine, root->engine());

    ASSERT_NO_FATAL_FAILURE(finishOnboarding());
    // The introduction plays before the chat; its Continue comes last.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return item("smartRouteIntroView") != nullptr; }));
    EXPECT_EQ(item("chatView"), nullptr);
    timers.advanceMs(1950);
    ASSERT_NO_FATAL_FAILURE(clickInIntro("smartRouteIntroContinue"));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return item("chatView") != nullptr; }));

    EXPECT_EQ(item("onboardingFlow"), nullptr);
    EXPECT_EQ(item("smartRouteIntroView"), nullptr);
    EXPECT_NE(item("appLockGate"), nullptr);
    EXPECT_NE(item("smartRouteIntroGate"), nullptr);
    EXPECT_EQ(item("chatView")->property("engine").value<QObject*>(), onboardingEngine);
    EXPECT_EQ(items(QStringLiteral("window.close")).size(), 1);
    EXPECT_EQ(items(QStringLiteral("window.zoom")).size(), 1);
    EXPECT_EQ(factoryCalls, 1);
    EXPECT_EQ(prefs.intValue(OnboardingKeys::legalAcceptanceVersion), 2);
    EXPECT_EQ(prefs.boolValue(OnboardingKeys::hasCompletedOnboarding), true);
    EXPECT_EQ(prefs.boolValue(AgentEngine::Keys::smartRoutingEnabled), true);
    EXPECT_EQ(prefs.boolValue(OnboardingKeys::hasSeenSmartRouteIntro), true);

    // The next start on the same home opens the chat directly.
    qml.reset();
    root.reset();
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(TestSupport::spinUntil([&] { return item("chatView") != nullptr; }));
    EXPECT_EQ(item("smartRouteIntroView"), nullptr);
}

// "Skip" before the script is over does what Continue does: Vidod Urara on, one tap, the flag
// stored (and nothing more from the preference mirror), the chat in place, no timer left.
TEST_F(ShellWindowTest, SkippingTheIntroductionEarlyOpensTheChatWithVidodUraraOn)
{
    seedFinishedFirstRun(false);
    ASSERT_NO_FATAL_FAILURE(start());
    const QStringList keysBefore = prefs.keys();
    timers.advanceMs(200);
    ASSERT_NO_FATAL_FAILURE(clickInIntro("smartRouteIntroSkip"));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return item("chatView") != nullptr; }));
    EXPECT_EQ(item("smartRouteIntroView"), nullptr);
    EXPECT_EQ(prefs.boolValue(AgentEngine::Keys::smartRoutingEnabled), true);
    EXPECT_EQ(prefs.boolValue(OnboardingKeys::hasSeenSmartRouteIntro), true);
    QStringList added = prefs.keys();
    for (const QString& key : keysBefore)
        added.removeAll(key);
    added.sort();
    EXPECT_EQ(added, (QStringList{OnboardingKeys::hasSeenSmartRouteIntro, AgentEngine::Keys::smartRoutingEnabled}));
    EXPECT_EQ(haptics.events(), (QList<RecordingHaptics::Event>{{Haptics::Pattern::Generic, 1.0}}));
    EXPECT_EQ(timers.activeTimers(), 0);
}

// With the flag already set the introduction is never built and Vidod Urara is left alone.
TEST_F(ShellWindowTest, ASeenIntroductionIsNeverBuiltAgain)
{
    seedFinishedFirstRun();
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(TestSupport::spinUntil([&] { return item("chatView") != nullptr; }));
    EXPECT_EQ(window->contentItem()->findChild<QObject*>(QStringLiteral("smartRouteIntroView")), nullptr);
    EXPECT_FALSE(prefs.contains(AgentEngine::Keys::smartRoutingEnabled));
    EXPECT_TRUE(haptics.events().isEmpty());
}

TEST_F(ShellWindowTest, DraggingTheBackgroundMovesTheWindowButNotADragFromAButton)
{
    ASSERT_NO_FATAL_FAILURE(start());
    QQuickItem* button = item("onboardingPrimaryButton");
    ASSERT_NE(button, nullptr);

    dragFrom(QPoint(300, 650));
    EXPECT_EQ(requests.moves, 1);
    // A plain click on the background is not a move.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(300, 650));
    EXPECT_EQ(requests.moves, 1);

    dragFrom(centreOf(button));
    EXPECT_EQ(requests.moves, 1);
    dragFrom(centreOf(item("window.minimize")));
    EXPECT_EQ(requests.moves, 1);
    EXPECT_TRUE(requests.resizes.isEmpty());
    // Dragging off the button before release does not press it.
    ASSERT_NE(item("onboardingFlow"), nullptr);
    EXPECT_EQ(item("onboardingFlow")->property("model").value<QObject*>()->property("page"), 0);
}

TEST_F(ShellWindowTest, TheCloseControlClosesTheWindowOverAnOpenModalSheet)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // A modal sheet as the pickers open one: its overlay takes every press outside it.
    QQmlComponent component(qml.get());
    component.setData("import QtQuick\nimport QtQuick.Controls\n"
                      "Popup { modal: true; closePolicy: Popup.CloseOnPressOutside;"
                      " x: 300; y: 200; width: 400; height: 300 }",
                      QUrl());
    std::unique_ptr<QObject> sheet(component.create());
    ASSERT_NE(sheet, nullptr) << qPrintable(component.errorString());
    sheet->setProperty("parent", QVariant::fromValue(window->contentItem()));
    QMetaObject::invokeMethod(sheet.get(), "open");
    ASSERT_TRUE(TestSupport::spinUntil([&] { return sheet->property("opened").toBool(); }));

    QQuickItem* close = item("window.close");
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(close));
    EXPECT_TRUE(TestSupport::spinUntil([&] { return !window->isVisible(); }))
        << "the press only reached the sheet's overlay";
}

TEST_F(ShellWindowTest, EdgesAndCornersAskForAResizeFromThatEdge)
{
    ASSERT_NO_FATAL_FAILURE(start());
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(1178, 380));
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(590, 758));
    EXPECT_EQ(requests.resizes, (QList<Qt::Edges>{Qt::RightEdge, Qt::TopEdge | Qt::LeftEdge, Qt::BottomEdge}));
    EXPECT_EQ(requests.moves, 0);

    window->showMaximized();
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() - 2, 380));
    EXPECT_EQ(requests.resizes.size(), 3);
}

TEST_F(ShellWindowTest, TheGatedChatForACompletedOnboarding)
{
    seedFinishedFirstRun();
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(item("onboardingFlow"), nullptr);
    EXPECT_NE(item("appLockGate"), nullptr);
    ASSERT_NE(item("chatView"), nullptr);
    EXPECT_EQ(factoryCalls, 1);

    // Lowering the accepted version while running brings first run back, with the same engine.
    prefs.setValue(OnboardingKeys::legalAcceptanceVersion, 1);
    ASSERT_TRUE(TestSupport::spinUntil([&] { return item("onboardingFlow") != nullptr; }));
    EXPECT_EQ(item("chatView"), nullptr);
    EXPECT_EQ(factoryCalls, 1);
}

TEST_F(ShellWindowTest, TheCatalogLoadsOnceBeforeTheWindowAndAMissingOneChangesNothing)
{
    const ModelCatalogDocument baseline = ModelCatalogDocument::embeddedBaseline();
    CandidateCatalogBuilder::replaceSnapshot(baseline);
    CandidateCatalogBuilder::setResourcePath(TestSupport::processRoot() + QStringLiteral("/no-such-catalog.json"));
    {
        auto missing = AppStartup::prepare(prefs, stores.engineFactory());
        EXPECT_EQ(CandidateCatalogBuilder::dataVersion(), baseline.dataVersion);
        EXPECT_TRUE(missing->showsOnboarding());
        // Nothing of the engine runs before the window's content needs it: no keyring look-up.
        EXPECT_EQ(factoryCalls, 0);
        EXPECT_EQ(keychain.listCount + keychain.readCount, 0);
    }
    CandidateCatalogBuilder::setResourcePath({});

    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_NE(CandidateCatalogBuilder::dataVersion(), baseline.dataVersion) << "the bundled catalog loaded";
    // Building the window and its content does not load it again.
    CandidateCatalogBuilder::replaceSnapshot(baseline);
    ASSERT_NO_FATAL_FAILURE(finishOnboarding());
    ASSERT_NO_FATAL_FAILURE(clickInIntro("smartRouteIntroSkip"));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return item("chatView") != nullptr; }));
    EXPECT_EQ(CandidateCatalogBuilder::dataVersion(), baseline.dataVersion);
    EXPECT_EQ(factoryCalls, 1);
}

TEST_F(ShellWindowTest, TheHeadersHistoryButtonOpensTheDrawerAroundTheChat)
{
    seedFinishedFirstRun();
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(TestSupport::spinUntil([&] { return item("historyButton") != nullptr; }));
    QQuickItem* container = item("workspaceContainer");
    ASSERT_NE(container, nullptr);
    QQuickItem* column = item("chatColumn");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->x(), 0);

    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item("historyButton")));
    auto* drawer = container->property("drawer").value<QObject*>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_TRUE(drawer->property("isOpen").toBool());
    ASSERT_TRUE(TestSupport::spinUntil([&] { return column->x() == drawer->property("drawerWidth").toDouble(); }));
    EXPECT_NE(item("historySidebar"), nullptr);
    EXPECT_EQ(item("historyButton")->property("text").toString(), QStringLiteral("Close sidebar"));
}

namespace {
// The names of the elements a screen reader finds showing under `node`.
void collectShownNames(QAccessibleInterface* node, QStringList& names)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child || child->state().invisible)
            continue;
        names.append(child->text(QAccessible::Name));
        collectShownNames(child, names);
    }
}

// Whether `at` or an item inside it draws the keyboard focus ring: a visible outline 2 px wide
// in the accent colour.
bool drawsFocusRing(QQuickItem* at, const QColor& accent)
{
    if (!at->isVisible())
        return false;
    if (auto* border = at->property("border").value<QObject*>())
        if (border->property("width").toDouble() == 2 && border->property("color").value<QColor>() == accent)
            return true;
    const QList<QQuickItem*> children = at->childItems();
    return std::any_of(children.begin(), children.end(), [&](QQuickItem* child) { return drawsFocusRing(child, accent); });
}
} // namespace

// Escape closes the drawer however it was opened, as it closes sheets, and the keyboard focus
// goes back to the chat.
TEST_F(ShellWindowTest, EscapeClosesTheDrawerAndFocusReturnsToTheChat)
{
    ASSERT_NO_FATAL_FAILURE(startChat());
    QQuickItem* column = item("chatColumn");
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item("historyButton")));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return drawer()->property("sidebarInteractive").toBool(); }));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(drawer()->property("isOpen").toBool());
    ASSERT_TRUE(TestSupport::spinUntil([&] { return drawer()->property("chatContentInteractive").toBool(); }));
    ASSERT_TRUE(TestSupport::spinUntil([&] {
        QQuickItem* focus = window->activeFocusItem();
        return focus && column->isAncestorOf(focus);
    }));
}

// The sidebar is on the accessibility bus only while it takes input: closed, a screen reader
// finds none of its controls behind the chat.
TEST_F(ShellWindowTest, TheClosedDrawerIsNotOnTheAccessibilityBus)
{
    QAccessible::setActive(true);
    ASSERT_NO_FATAL_FAILURE(startChat());
    auto shownNames = [&] {
        QStringList names;
        collectShownNames(QAccessible::queryAccessibleInterface(window), names);
        return names;
    };
    EXPECT_TRUE(shownNames().contains(QStringLiteral("Open chats")));
    EXPECT_FALSE(shownNames().contains(QStringLiteral("Search conversations")));
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item("historyButton")));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return drawer()->property("sidebarInteractive").toBool(); }));
    EXPECT_TRUE(shownNames().contains(QStringLiteral("Search conversations")));
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !shownNames().contains(QStringLiteral("Search conversations")); }));
    QAccessible::setActive(false);
}

// Tab walks every control of the chat, and each control it reaches shows the focus ring; a
// click shows none.
TEST_F(ShellWindowTest, TabWalksTheChatAndEveryControlShowsItsFocusRing)
{
    ASSERT_NO_FATAL_FAILURE(startChat());
    const QColor accent = QuorTheme::shared()->accent();
    QList<QQuickItem*> visited;
    for (int step = 0; step < 60; ++step) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem* focus = window->activeFocusItem();
        ASSERT_NE(focus, nullptr) << "after " << step + 1 << " Tabs";
        if (visited.contains(focus))
            break;
        visited.append(focus);
        if (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"))
            continue; // a text field shows its caret
        EXPECT_TRUE(drawsFocusRing(focus, accent))
            << "no focus ring on " << focus->metaObject()->className() << " \""
            << focus->property("text").toString().toStdString() << "\" (" << focus->objectName().toStdString() << ")";
    }
    EXPECT_GE(visited.size(), 3) << "Tab walks the chat's controls";

    QQuickItem* button = item("historyButton");
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(button));
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(button));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return drawer()->property("chatContentInteractive").toBool(); }));
    auto* ring = button->findChild<QQuickItem*>(QStringLiteral("focusRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->isVisible()) << "a click shows no ring";
}

// A window that starts locked shows the lock screen over the chat, with the password field
// focused; a screen reader finds the lock screen and nothing of the chat until it is unlocked.
TEST_F(ShellWindowTest, ALockedStartCoversTheChatUntilThePasswordIsAccepted)
{
    QAccessible::setActive(true);
    prefs.setValue(AppLock::defaultsKey, true);
    prefs.setValue(OnboardingKeys::hasCompletedOnboarding, true);
    prefs.setValue(OnboardingKeys::legalAcceptanceVersion, 3);
    prefs.setValue(OnboardingKeys::hasSeenSmartRouteIntro, true);
    ASSERT_NO_FATAL_FAILURE(start());
    auto shownNames = [&] {
        QStringList names;
        collectShownNames(QAccessible::queryAccessibleInterface(window), names);
        return names;
    };
    ASSERT_TRUE(TestSupport::spinUntil([&] { return item("appLockScreen") != nullptr; }));
    EXPECT_TRUE(shownNames().contains(QStringLiteral("Quorspan is locked")));
    EXPECT_TRUE(shownNames().contains(QStringLiteral("Unlock with Device Password")));
    EXPECT_FALSE(shownNames().contains(QStringLiteral("Open chats")));
    ASSERT_NE(window->activeFocusItem(), nullptr);
    EXPECT_EQ(window->activeFocusItem()->objectName(), QStringLiteral("appLockPasswordField"));

    for (const char key : {'s', 'e', 'c', 'r', 'e', 't'})
        QTest::keyClick(window, key);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(stores.authenticator.passwords(), QStringList{QStringLiteral("secret")});
    ASSERT_TRUE(TestSupport::spinUntil([&] { return shownNames().contains(QStringLiteral("Open chats")); }));
    EXPECT_TRUE(TestSupport::spinUntil([&] { return item("appLockScreen") == nullptr; }));
    EXPECT_EQ(stores.authenticator.requestCount(), 1);
    QAccessible::setActive(false);
}

namespace {
// Every accessible name under `node`, shown or not: all a screen reader can reach.
void collectAllNames(QAccessibleInterface* node, QStringList& names)
{
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* child = node->child(i)) {
            names.append(child->text(QAccessible::Name));
            collectAllNames(child, names);
        }
    }
}
}

// A page asked for with `--open` never passes the lock: it waits out of the window behind the
// lock screen, shows once the password is accepted, and leaves the window again when it locks.
TEST_F(ShellWindowTest, APageOpenedOnItsOwnWaitsBehindTheLock)
{
    const QString path = QDir(TestSupport::processRoot()).filePath(QStringLiteral("LockedTestPage.qml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("import QtQuick\nimport QtQuick.Controls\nPage { objectName: \"lockedTestPage\"\n"
               "  Button { text: \"Delete the key\"; Accessible.name: text } }\n");
    file.close();
    QAccessible::setActive(true);
    prefs.setValue(AppLock::defaultsKey, true);
    seedFinishedFirstRun();
    ASSERT_NO_FATAL_FAILURE(start(QUrl::fromLocalFile(path)));
    auto allNames = [&] {
        QStringList names;
        collectAllNames(QAccessible::queryAccessibleInterface(window), names);
        return names;
    };
    auto pageInWindow = [&] {
        QList<QQuickItem*> queue{window->contentItem()};
        while (!queue.isEmpty()) {
            QQuickItem* at = queue.takeFirst();
            if (at->objectName() == QLatin1String("lockedTestPage"))
                return true;
            queue.append(at->childItems());
        }
        return false;
    };
    ASSERT_TRUE(TestSupport::spinUntil([&] { return item("appLockScreen") != nullptr; }));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return allNames().contains(QStringLiteral("Quorspan is locked")); }));
    EXPECT_FALSE(pageInWindow());
    EXPECT_FALSE(allNames().contains(QStringLiteral("Delete the key")));
    ASSERT_NE(window->activeFocusItem(), nullptr);
    EXPECT_EQ(window->activeFocusItem()->objectName(), QStringLiteral("appLockPasswordField"));

    // A refusal keeps it out.
    stores.authenticator.script({{DeviceAuthResult::Outcome::Failed, {}}, {DeviceAuthResult::Outcome::Success, {}}});
    QTest::keyClick(window, 'x');
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(TestSupport::spinUntil([&] { return stores.lock.lastError() == AppLock::failedText; }));
    EXPECT_FALSE(pageInWindow());
    EXPECT_FALSE(allNames().contains(QStringLiteral("Delete the key")));

    QTest::keyClick(window, 'y');
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(TestSupport::spinUntil([&] { return pageInWindow() && allNames().contains(QStringLiteral("Delete the key")); }));
    EXPECT_TRUE(TestSupport::spinUntil([&] { return item("appLockScreen") == nullptr; }));

    stores.lock.lockIfNeeded();
    EXPECT_FALSE(pageInWindow());
    EXPECT_FALSE(allNames().contains(QStringLiteral("Delete the key")));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return item("appLockScreen") != nullptr; }));
    QAccessible::setActive(false);
}
