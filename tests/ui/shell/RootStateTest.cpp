/*
 * Checks how RootState chooses between onboarding and the chat from stored preferences, follows
 * later changes to them, builds its engine, and reports an unreadable settings file. The fixture
 * installs a preference store and a keyring before each test, then hands RootState that same store
 * and a counting factory. Tests write keys, read the resulting state back and count change signals
 * with QSignalSpy. The call counter shows which operations reach the factory.
 */
#include "engine/AgentEngine.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"
#include "ui/onboarding/OnboardingKeys.h"
#include "ui/shell/RootState.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>

namespace {
// A fresh preference store and keyring per test, and a factory that counts its calls.
class RootStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreferenceStore::install(&prefs);
        KeychainStore::install(&keychain);
    }
    // Runs before the fixture's members are destroyed, so the installed pointers never outlast the
    // objects they point to.
    void TearDown() override
    {
        KeychainStore::install(nullptr);
        PreferenceStore::install(nullptr);
    }

    // The factory captures the fixture and the root gets a pointer to its store, so the returned
    // root must not outlive the test.
    std::unique_ptr<RootState> makeRoot()
    {
        return std::make_unique<RootState>(
            [this] {
                ++factoryCalls;
                return std::make_unique<AgentEngine>();
            },
            &prefs);
    }

    PreferenceStore prefs;
    MemoryKeychainStore keychain;
    int factoryCalls = 0;
};

// The stored values are QVariants so that a row can hold a wrong type, such as the number 1 for
// the flag or text for the version.
struct RootCase {
    const char* name;
    QVariant completed; // invalid: absent
    QVariant version;
    QVariant introSeen;
    bool showsOnboarding;
    bool hasSeenIntro;
};
}

TEST_F(RootStateTest, TheStoredKeysChooseOnboardingOrTheGatedChat)
{
    // Onboarding is skipped only when the flag is a real Bool true and the version is a number of
    // at least 2: version 1 still shows it, 2 and 3 do not. The introduction flag is read
    // independently, so the third row reports it seen while onboarding shows.
    const RootCase cases[] = {
        {"nothing stored", {}, {}, {}, true, false},
        {"completed, version 1", true, 1, {}, true, false},
        {"not completed, version 2", false, 2, true, true, true},
        {"completed, no version", true, {}, {}, true, false},
        {"completed as a number, not a Bool", 1, 2, {}, true, false},
        {"completed, version as text", true, QStringLiteral("2"), {}, true, false},
        {"completed, version 2, introduction not seen", true, 2, {}, false, false},
        {"completed, version 3, introduction seen", true, 3, true, false, true},
    };
    for (const RootCase& row : cases) {
        SCOPED_TRACE(row.name);
        // A store per row keeps one row's keys from reaching the next, which matters because
        // absent keys are cases too.
        PreferenceStore fresh;
        PreferenceStore::install(&fresh);
        if (row.completed.isValid())
            fresh.setValue(OnboardingKeys::hasCompletedOnboarding, row.completed);
        if (row.version.isValid())
            fresh.setValue(OnboardingKeys::legalAcceptanceVersion, row.version);
        if (row.introSeen.isValid())
            fresh.setValue(OnboardingKeys::hasSeenSmartRouteIntro, row.introSeen);

        int calls = 0;
        RootState root(
            [&calls] {
                ++calls;
                return std::make_unique<AgentEngine>();
            },
            &fresh);
        EXPECT_EQ(root.showsOnboarding(), row.showsOnboarding);
        EXPECT_EQ(root.hasSeenSmartRouteIntro(), row.hasSeenIntro);
        EXPECT_EQ(calls, 0) << "deciding the content builds no engine";
        // Puts the fixture's store back before `fresh` is destroyed at the end of the iteration.
        PreferenceStore::install(&prefs);
    }
}

TEST_F(RootStateTest, ChangesToTheKeysWhileRunningSwitchTheContent)
{
    prefs.setValue(OnboardingKeys::hasCompletedOnboarding, true);
    prefs.setValue(OnboardingKeys::legalAcceptanceVersion, 2);
    // Built after both keys are stored, so it starts on the chat and the spies count only the
    // later changes.
    auto root = makeRoot();
    QSignalSpy onboarding(root.get(), &RootState::showsOnboardingChanged);
    QSignalSpy intro(root.get(), &RootState::hasSeenSmartRouteIntroChanged);
    ASSERT_FALSE(root->showsOnboarding());

    // Raising the required terms (a lower stored version) sends the user through first run again.
    prefs.setValue(OnboardingKeys::legalAcceptanceVersion, 1);
    EXPECT_TRUE(root->showsOnboarding());
    prefs.setValue(OnboardingKeys::legalAcceptanceVersion, 3);
    EXPECT_FALSE(root->showsOnboarding());
    prefs.remove(OnboardingKeys::hasCompletedOnboarding);
    EXPECT_TRUE(root->showsOnboarding());
    // One signal per switch: version 2 to 1 shows onboarding, 1 to 3 hides it, and removing the
    // flag shows it again.
    EXPECT_EQ(onboarding.count(), 3);

    root->setHasSeenSmartRouteIntro(true);
    EXPECT_EQ(prefs.boolValue(OnboardingKeys::hasSeenSmartRouteIntro), true);
    EXPECT_TRUE(root->hasSeenSmartRouteIntro());
    // Storing the same value again emits nothing, so the count stays at 1.
    root->setHasSeenSmartRouteIntro(true);
    EXPECT_EQ(intro.count(), 1);
    EXPECT_EQ(factoryCalls, 0);
}

TEST_F(RootStateTest, FinishingOnboardingSetsOnlyTheFlagAndBuildsNoEngine)
{
    // What the flow stores before calling back.
    prefs.setValue(OnboardingKeys::legalAcceptanceVersion, 2);
    auto root = makeRoot();
    QSignalSpy onboarding(root.get(), &RootState::showsOnboardingChanged);
    // An accepted version alone is not enough; the completion flag is still absent.
    ASSERT_TRUE(root->showsOnboarding());

    root->onboardingFinished();

    EXPECT_FALSE(root->showsOnboarding());
    EXPECT_EQ(onboarding.count(), 1);
    EXPECT_EQ(prefs.boolValue(OnboardingKeys::hasCompletedOnboarding), true);
    EXPECT_FALSE(root->hasEngine());
    EXPECT_EQ(factoryCalls, 0);
}

TEST_F(RootStateTest, TheEngineIsBuiltOnceOnFirstReadAndGoesWithTheRoot)
{
    auto root = makeRoot();
    EXPECT_FALSE(root->hasEngine());
    AgentEngine* first = root->engine();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(root->engine(), first);
    // Reading through the Qt property gives the same engine without a second factory call.
    EXPECT_EQ(root->property("engine").value<AgentEngine*>(), first);
    EXPECT_EQ(factoryCalls, 1);

    // The spy must be connected before the reset, since `first` dangles afterwards. One destroyed
    // signal shows that the root owned the engine.
    QSignalSpy destroyed(first, &QObject::destroyed);
    root.reset();
    EXPECT_EQ(destroyed.count(), 1);
}

// A settings file that could not be read at all is said once, with where it was kept; one value
// left out is not (the rest of the settings are there).
TEST_F(RootStateTest, ASettingsFileThatCouldNotBeReadIsSaidOnceWithWhereItWasKept)
{
    // Lies under the home folder because the notice is expected to shorten that part of the path
    // to "~".
    const QString folder = QDir(QDir::homePath()).filePath(QStringLiteral(".config/reset-notice"));
    const QString path = QDir(folder).filePath(QStringLiteral("preferences.json"));
    // The first text stops inside `true` and is not valid JSON. The second parses, but its integer
    // is not a number, so only that value is lost.
    const struct {
        const char* name;
        QByteArray file;
        bool said;
    } cases[] = {
        {"cut short", R"({"format":1,"values":{"hasCompletedOnboarding":{"bool":tr)", true},
        {"one value that does not decode", R"({"format":1,"values":{"n":{"int":"notanumber"}}})", false},
        {"read whole", R"({"format":1,"values":{"n":{"int":"3"}}})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also clears any file moved aside by the previous case.
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        {
            // The inner scope closes the file, flushing its bytes before the store opens the path.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.file);
        }
        JsonPreferenceStore stored(path);
        RootState root([] { return std::make_unique<AgentEngine>(); }, &stored);
        if (!c.said) {
            EXPECT_EQ(root.settingsResetNotice(), QString());
            continue;
        }
        // The name is taken from the store because only its prefix is fixed here.
        const QString kept = QStringLiteral("~/.config/reset-notice/") + QFileInfo(stored.movedAsidePath()).fileName();
        EXPECT_TRUE(QFileInfo(stored.movedAsidePath()).fileName().startsWith("preferences.json.damaged-"));
        EXPECT_EQ(root.settingsResetNotice(), QStringLiteral("Your settings could not be read, so Quorspan started "
                                                             "with its defaults. The old settings file was kept as ")
                                                  + kept + QLatin1Char('.'));
        QSignalSpy changed(&root, &RootState::settingsResetNoticeChanged);
        root.dismissSettingsResetNotice();
        // The notice is already empty by now, so the second dismissal must not signal again.
        root.dismissSettingsResetNotice();
        EXPECT_EQ(root.settingsResetNotice(), QString());
        EXPECT_EQ(changed.count(), 1);
    }
}
