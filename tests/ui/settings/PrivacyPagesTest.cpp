#include "SettingsFixture.h"

#include "ui/kit/LinkOpener.h"
#include "ui/models/ProviderPrivacy.h"
#include "ui/settings/AboutModel.h"
#include "ui/settings/DataPrivacyModel.h"
#include "ui/settings/PrivacySettingsModel.h"

#include "engine/AppLock.h"
#include "platform/AppInfo.h"
#include "platform/FakeDeviceAuthenticator.h"

#include <QDir>
#include <QSignalSpy>

// The sync folder's three states as the store sees them: none set, one set (the store has looked
// it up), and the switch.
class PrivacyPagesTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        ASSERT_TRUE(TestSupport::spinUntil([this] { return !conversations->isLookingUp(); }, 5000));
    }

    QString folderPath() const { return QDir(root.path()).filePath(QStringLiteral("sync")); }

    void setFolder(bool present)
    {
        if (present) {
            ASSERT_TRUE(QDir().mkpath(folderPath()));
        }
        sync.setPath(present ? folderPath() : QString());
        ASSERT_TRUE(TestSupport::spinUntil([&] { return conversations->iCloudAvailable() == present; }, 5000));
        ASSERT_TRUE(TestSupport::spinUntil([this] { return !conversations->isLookingUp(); }, 5000));
    }

    void settle()
    {
        TestSupport::spinUntil([this] { return !conversations->isLookingUp(); }, 5000);
        TestSupport::spinUntil([] { return false; }, 50);
    }

    static QStringList titles(const QList<DataPrivacyModel::Row>& rows)
    {
        QStringList list;
        for (const auto& row : rows)
            list.append(row.title);
        return list;
    }
};

namespace {
const QString unavailableFooter = QStringLiteral(
    "Chat sync is unavailable on this computer: no sync folder is set. API keys still use the system keyring "
    "independently.");
const QString offFooter =
    QStringLiteral("Chat sync is off by default. API keys always use the system keyring independently.");
const QString onDevice = QStringLiteral("Chats stay on-device (file-protected)");
const QString syncing = QStringLiteral("Chats sync to the sync folder when available");
const QString preferences = QStringLiteral("Preferences stay in a settings file on this computer");
const QString redacted = QStringLiteral("Secrets redacted before chat save and when copying/sharing");
const QString unavailable = QStringLiteral("Sync folder chat mirror unavailable: no sync folder is set");
} // namespace

TEST_F(PrivacyPagesTest, SyncSwitchAndDeviceRowsFollowTheFolder)
{
    PrivacySettingsModel privacy;
    DataPrivacyModel data;

    // No folder: the switch is off and disabled, and both pages say why.
    EXPECT_FALSE(privacy.syncAvailable());
    EXPECT_FALSE(privacy.syncEnabled());
    EXPECT_EQ(privacy.syncStatus(), QStringLiteral("Unavailable: no sync folder is set"));
    EXPECT_EQ(privacy.controlsFooter(), unavailableFooter);
    EXPECT_EQ(titles(data.deviceRowList()), (QStringList{onDevice, preferences, redacted, unavailable}));
    EXPECT_TRUE(data.deviceRowList().last().secondary);
    EXPECT_EQ(data.deviceRowList().first().systemImage, QStringLiteral("lock.doc"));

    // Switched on (stored) while no folder is set: still on the device, and the unavailable row.
    prefs.setValue(ConversationStore::SyncPreferenceKey, true);
    privacy.setSyncEnabled(true); // disabled: a stray write changes nothing
    EXPECT_FALSE(privacy.syncEnabled());
    EXPECT_EQ(titles(data.deviceRowList()), (QStringList{onDevice, preferences, redacted, unavailable}));
    prefs.setValue(ConversationStore::SyncPreferenceKey, false);

    // A folder, sync off.
    setFolder(true);
    EXPECT_TRUE(privacy.syncAvailable());
    EXPECT_FALSE(privacy.syncEnabled());
    EXPECT_EQ(privacy.syncStatus(), QStringLiteral("Available — sync is off"));
    EXPECT_EQ(privacy.controlsFooter(), offFooter);
    EXPECT_EQ(titles(data.deviceRowList()), (QStringList{onDevice, preferences, redacted}));

    // Sync on.
    privacy.setSyncEnabled(true);
    settle();
    EXPECT_TRUE(privacy.syncEnabled());
    EXPECT_EQ(privacy.syncStatus(), QStringLiteral("Chats mirror to the sync folder"));
    EXPECT_EQ(titles(data.deviceRowList()), (QStringList{syncing, preferences, redacted}));

    privacy.setSyncEnabled(false);
    EXPECT_FALSE(privacy.syncEnabled());
    EXPECT_FALSE(prefs.value(ConversationStore::SyncPreferenceKey).toBool());
}

TEST_F(PrivacyPagesTest, SyncFallsBackOffWhenTheLookUpFindsNoFolder)
{
    PrivacySettingsModel privacy;
    setFolder(true);
    // The folder goes away unannounced (an unmounted drive); switching on looks again.
    ASSERT_TRUE(QDir(folderPath()).removeRecursively());
    QSignalSpy changes(&privacy, &PrivacySettingsModel::syncChanged);
    privacy.setSyncEnabled(true);
    settle();
    EXPECT_FALSE(privacy.syncEnabled());
    EXPECT_FALSE(privacy.syncAvailable());
    EXPECT_EQ(privacy.syncStatus(), QStringLiteral("Unavailable: no sync folder is set"));
    EXPECT_FALSE(prefs.value(ConversationStore::SyncPreferenceKey).toBool());
    EXPECT_GT(changes.count(), 0);
}

TEST_F(PrivacyPagesTest, TheLockSwitchesOnOnlyWithThePassword)
{
    using Outcome = DeviceAuthResult::Outcome;
    FakeDeviceAuthenticator authenticator;
    AppLock lock(&prefs, &authenticator);
    lock.lockIfNeeded(); // off: the window is open
    PrivacySettingsModel privacy;
    privacy.setLock(&lock);
    EXPECT_FALSE(privacy.lockEnabled());

    privacy.submitPassword(QStringLiteral("typed too early")); // no field yet
    EXPECT_EQ(authenticator.requestCount(), 0);

    // On opens the field; the switch stays off until the password is taken.
    privacy.setLockSwitch(true);
    EXPECT_TRUE(privacy.passwordEntryOpen());
    EXPECT_FALSE(privacy.lockEnabled());

    // A wrong password: nothing stored, the window stays usable, the switch springs back to off
    // and the error shows under it.
    authenticator.script({{Outcome::Failed, {}}, {Outcome::Success, {}}});
    privacy.submitPassword(QStringLiteral("wrong"));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !privacy.lockError().isEmpty(); }, 5000));
    EXPECT_EQ(privacy.lockError(), AppLock::failedText);
    EXPECT_FALSE(privacy.lockEnabled());
    EXPECT_FALSE(privacy.lockSwitchOn());
    EXPECT_FALSE(prefs.contains(AppLock::defaultsKey));
    EXPECT_TRUE(lock.isUnlocked());
    EXPECT_FALSE(privacy.passwordEntryOpen());

    // Switching on again asks afresh; a second submit while the first is still being checked is
    // ignored.
    privacy.setLockSwitch(true);
    EXPECT_TRUE(privacy.passwordEntryOpen());
    EXPECT_EQ(privacy.lockError(), QString());
    authenticator.setHolding(true);
    privacy.submitPassword(QStringLiteral("right"));
    privacy.submitPassword(QStringLiteral("right"));
    EXPECT_EQ(authenticator.requestCount(), 2);
    EXPECT_TRUE(privacy.lockBusy());
    authenticator.release();
    ASSERT_TRUE(TestSupport::spinUntil([&] { return privacy.lockEnabled(); }, 5000));
    EXPECT_TRUE(lock.isUnlocked());
    EXPECT_FALSE(privacy.passwordEntryOpen());
    EXPECT_EQ(privacy.lockError(), QString());
    EXPECT_EQ(prefs.boolValue(AppLock::defaultsKey), std::optional<bool>(true));

    // Off asks nothing.
    privacy.setLockSwitch(false);
    EXPECT_FALSE(privacy.lockEnabled());
    EXPECT_EQ(prefs.boolValue(AppLock::defaultsKey), std::optional<bool>(false));
    EXPECT_TRUE(lock.isUnlocked());
    EXPECT_EQ(authenticator.requestCount(), 2);

    // Switched on and off again before any password: only the field closes.
    privacy.setLockSwitch(true);
    privacy.setLockSwitch(false);
    EXPECT_FALSE(privacy.passwordEntryOpen());
    EXPECT_EQ(authenticator.requestCount(), 2);
}

// While the field waits for the password the switch shows on; switching it off again, or Escape
// in the field, gives the wish up and closes only the field, also while the password is checked.
// The Privacy page over an app lock that is off and a scripted authenticator.
struct LockPage {
    explicit LockPage(PreferenceStore* preferences) : lock(preferences, &authenticator)
    {
        lock.lockIfNeeded();
        privacy.setLock(&lock);
    }
    FakeDeviceAuthenticator authenticator;
    AppLock lock;
    PrivacySettingsModel privacy;
};

TEST_F(PrivacyPagesTest, TheOpenPasswordFieldIsAPendingOnThatCanBeGivenUp)
{
    using Outcome = DeviceAuthResult::Outcome;
    LockPage page(&prefs);
    auto& [authenticator, lock, privacy] = page;
    EXPECT_FALSE(privacy.lockSwitchOn());
    EXPECT_FALSE(privacy.cancelPasswordEntry()); // no field: Escape is someone else's

    const struct {
        const char* name;
        bool submitted; // the password is being checked when the wish is given up
        bool byEscape;
    } cases[] = {
        {"switch off before typing", false, false},
        {"Escape before typing", false, true},
        {"switch off while checking", true, false},
        {"Escape while checking", true, true},
    };
    authenticator.script({{Outcome::Success, {}}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        privacy.setLockSwitch(true);
        EXPECT_TRUE(privacy.passwordEntryOpen());
        EXPECT_TRUE(privacy.lockSwitchOn());
        EXPECT_FALSE(privacy.lockEnabled());
        authenticator.setHolding(true);
        if (c.submitted)
            privacy.submitPassword(QStringLiteral("right"));
        if (c.byEscape)
            EXPECT_TRUE(privacy.cancelPasswordEntry());
        else
            privacy.setLockSwitch(false);
        EXPECT_FALSE(privacy.passwordEntryOpen());
        EXPECT_FALSE(privacy.lockSwitchOn());
        // The yes that comes after it was given up switches nothing on.
        authenticator.release();
        ASSERT_TRUE(TestSupport::spinUntil(
            [&] { return authenticator.answeredCount() == authenticator.requestCount(); }, 5000));
        EXPECT_FALSE(lock.isBusy());
        EXPECT_FALSE(privacy.lockEnabled());
        EXPECT_FALSE(prefs.contains(AppLock::defaultsKey));
        EXPECT_TRUE(lock.isUnlocked());
        EXPECT_EQ(privacy.lockError(), QString());
    }

    // With the lock on, Escape has no field to close and leaves the lock on.
    authenticator.setHolding(false);
    privacy.setLockSwitch(true);
    privacy.submitPassword(QStringLiteral("right"));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return privacy.lockEnabled(); }, 5000));
    EXPECT_TRUE(privacy.lockSwitchOn());
    EXPECT_FALSE(privacy.cancelPasswordEntry());
    EXPECT_TRUE(privacy.lockEnabled());
}

// What the system says while it checks shows under the field, and says why after a refusal.
TEST_F(PrivacyPagesTest, TheSystemsWordsShowWhileCheckingAndAfterARefusal)
{
    using Outcome = DeviceAuthResult::Outcome;
    using Kind = DeviceAuthMessage::Kind;
    LockPage page(&prefs);
    auto& [authenticator, lock, privacy] = page;
    const QString locked = QStringLiteral("The account is locked due to 3 failed logins.");

    authenticator.scriptMessages({{Kind::Info, QStringLiteral("Place your finger on the reader")}, {Kind::Error, locked}});
    authenticator.script({{Outcome::Failed, {}}});
    authenticator.setHolding(true);
    privacy.setLockSwitch(true);
    privacy.submitPassword(QStringLiteral("hunter2"));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return privacy.lockNotice() == locked; }, 5000));
    EXPECT_TRUE(privacy.lockNoticeIsError());
    EXPECT_TRUE(privacy.passwordEntryOpen()); // still checking
    authenticator.release();
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !privacy.lockError().isEmpty(); }, 5000));
    EXPECT_EQ(privacy.lockError(), AppLock::failedText);
    EXPECT_EQ(privacy.lockNotice(), locked);
    EXPECT_FALSE(privacy.lockSwitchOn());
    EXPECT_FALSE(prefs.contains(AppLock::defaultsKey));

    // Switching on again starts afresh.
    privacy.setLockSwitch(true);
    EXPECT_EQ(privacy.lockNotice(), QString());
    EXPECT_EQ(privacy.lockError(), QString());
}

TEST_F(PrivacyPagesTest, StatementsSayWhatThisBuildDoes)
{
    const auto statements = DataPrivacyModel::statementRows();
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements.at(0).title, QStringLiteral("API keys in the system keyring"));
    EXPECT_EQ(statements.at(0).detail,
              QStringLiteral("API keys stay in the system keyring on this computer. Quorspan does not operate a proxy "
                             "or account server for your chats."));
    // Attachments stay in the conversation and go out again with later requests.
    EXPECT_EQ(statements.at(2).detail,
              QStringLiteral("Images and files are sent with your conversation to the provider that answers each "
                             "request. They are not uploaded to Quorspan servers."));
}

TEST_F(PrivacyPagesTest, NoTextNamesAnotherPlatformsServices)
{
    PrivacySettingsModel privacy;
    DataPrivacyModel data;
    QStringList texts{PrivacySettingsModel::lockTitle, PrivacySettingsModel::lockSubtitle,
                      PrivacySettingsModel::syncTitle, DataPrivacyModel::autoRoutingNote,
                      DataPrivacyModel::destinationFooter};
    const auto collect = [&] {
        texts << privacy.syncStatus() << privacy.controlsFooter();
        for (const auto& row : DataPrivacyModel::statementRows() + data.deviceRowList())
            texts << row.title << row.detail;
    };
    collect();
    setFolder(true);
    collect();
    privacy.setSyncEnabled(true);
    settle();
    collect();
    for (const QString& text : std::as_const(texts))
        for (const char* word : {"iCloud", "Keychain", "Mac", "Face ID", "Touch ID"})
            EXPECT_FALSE(text.contains(QLatin1String(word))) << text.toStdString();
}

TEST_F(PrivacyPagesTest, ActivePathFollowsTheActiveProvider)
{
    makeEngine({QStringLiteral("anthropic"), QStringLiteral("openai"), QStringLiteral("custom")});
    DataPrivacyModel data;
    data.setEngine(engine.get());
    QSignalSpy changes(&data, &DataPrivacyModel::destinationChanged);
    for (const char* id : {"anthropic", "openai", "custom", "apple-pcc", "no-such-provider"}) {
        engine->setActiveProviderID(QString::fromLatin1(id));
        EXPECT_EQ(data.activePath(), ProviderPrivacy::destinationHost(QString::fromLatin1(id))) << id;
    }
    EXPECT_EQ(changes.count(), 5);
    engine->setActiveProviderID(QStringLiteral("custom"));
    EXPECT_EQ(data.activePath(), QStringLiteral("Direct to your custom endpoint"));

    EXPECT_FALSE(data.showsAutoRoutingNote());
    engine->setSmartRoutingEnabled(true);
    EXPECT_TRUE(data.showsAutoRoutingNote());
    engine->setSmartRoutingEnabled(false);
    EXPECT_FALSE(data.showsAutoRoutingNote());
}

TEST(AboutModel, VersionAndLinks)
{
    EXPECT_EQ(AboutModel::versionText(QString()), QStringLiteral("1.0"));
    EXPECT_EQ(AboutModel::versionText(QStringLiteral("  ")), QStringLiteral("1.0"));
    EXPECT_EQ(AboutModel::versionText(QStringLiteral("2.3.1")), QStringLiteral("2.3.1"));
    EXPECT_EQ(AboutModel::version(), AppInfo::version().isEmpty() ? QStringLiteral("1.0") : AppInfo::version());

    QStringList opened;
    LinkOpener::setHandler([&](const QUrl& url) {
        opened.append(url.toString());
        return true;
    });
    EXPECT_TRUE(AboutModel::openWebsite());
    EXPECT_TRUE(AboutModel::openSupport());
    LinkOpener::setHandler({});
    ASSERT_FALSE(AppInfo::websiteURL().isEmpty());
    ASSERT_NE(AppInfo::websiteURL(), AppInfo::supportURL());
    EXPECT_EQ(opened, (QStringList{AppInfo::websiteURL(), AppInfo::supportURL()}));
}
