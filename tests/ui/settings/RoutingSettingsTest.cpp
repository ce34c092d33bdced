/*
 * Exercises two models of the settings pages, the routing page and the list of allowed providers,
 * against an AgentEngine built with the application's own provider roster. A test binds a model to
 * the engine, changes stored settings and keys through the engine or the model, then compares what
 * the model shows with what the engine has stored. Both suites share one fixture, whose
 * preferences, keys and engine outlast a single table case, so the two tests that need a clean
 * start for each case call freshRosterEngine. The order of binding, recording and changing matters
 * throughout, because signals and key changes are counted from the moment recording starts.
 */
#include "SettingsFixture.h"

#include "chat/ProviderBrand.h"
#include "ui/settings/AllowedProvidersModel.h"
#include "ui/settings/RoutingSettingsModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {
// The engine's providers but "custom", in the engine's order.
const QStringList rowIDs{"anthropic", "openai",   "deepseek", "grok",      "mistral",   "openrouter",
                         "longcat",   "groq",     "opencode", "qwen-code", "kimi-code", "gemini"};
}

// The application's own provider roster over the test's stores: nothing here sends a request.
class RoutingSettingsFixture : public SettingsFixture {
protected:
    // The predicate never holds, so the spin runs its full 30 ms and lets the new engine's first
    // events pass before a test attaches spies or counts changes.
    AgentEngine& makeRosterEngine()
    {
        engine = std::make_unique<AgentEngine>(nullptr, AgentEngine::ProviderFactory(&AgentEngine::buildProviders));
        TestSupport::spinUntil([] { return false; }, 30); // the start-up warm-up
        return *engine;
    }
    // Each case of a table starts from no stored setting and no stored key.
    AgentEngine& freshRosterEngine()
    {
        // Keys are removed through the old engine, so this has to happen before it is reset. On
        // the first case of a table there is no engine yet and the whole step is skipped.
        if (engine) {
            // The IDs are kept in a local set, so removing keys in the loop does not disturb the
            // set being walked.
            const QSet<QString> keyed = engine->connectedProviderIDs();
            for (const QString& id : keyed)
                EXPECT_TRUE(engine->removeProviderAPIKey(id));
            engine.reset();
            QThreadPool::globalInstance()->waitForDone();
        }
        // The preferences are emptied after the old engine is gone and the pool is idle, so pool
        // work left from the previous case cannot touch them afterwards.
        for (const QString& key : prefs.keys())
            prefs.remove(key);
        // This must come before the new engine is built, or it could start from credentials cached
        // for the previous case.
        ProviderCredentials::resetCachesForTesting();
        return makeRosterEngine();
    }
    void connectAll(const QStringList& ids)
    {
        for (const QString& id : ids)
            connect(id);
    }
    // The custom endpoint: the engine's default address unless the case names another ("" is unset).
    void setCustomBaseURL(const std::optional<QString>& url)
    {
        if (url)
            engine->setCustomBaseURL(*url);
    }
    // Holds one entry per change, in order and with repeats, so a test can tell a setting written
    // twice from one written once. Tests that reuse it clear it themselves.
    QStringList changedKeys;
    void recordChangedKeys()
    {
        // The call is qualified because a plain connect here means the fixture's own, which takes
        // a provider ID. Call this once per test: a second connection would append each key twice.
        QObject::connect(&prefs, &PreferenceStore::changed, &prefs, [this](const QString& key) { changedKeys.append(key); });
    }
};

using RoutingSettingsModelTest = RoutingSettingsFixture;

// Each case makes its changes while the page is already bound, then reads all the texts, so it
// covers both the change signal and the values computed from the engine.
TEST_F(RoutingSettingsModelTest, PageFollowsTheSwitchAndTheUsableProviders)
{
    struct Case {
        const char* name;
        bool on;
        QStringList connected;
        std::optional<QString> customBaseURL;
        const char* status;
        bool ready;
        const char* modelValue;
        const char* allowedSubtitle;
    };
    const char* choose = "Choose which connected providers Vidod Urara may use.";
    // The status and the subtitle answer different questions. With openai, gemini and groq
    // connected the status counts three, but a keyed custom endpoint adds nothing to that count
    // and still reads "No providers connected". The subtitle does take the keyed endpoint as
    // connected and offers the choice. Without a key the endpoint changes neither text.
    const QList<Case> cases{
        {"off", false, {"openai"}, {}, "Off", false, "Sonnet", choose},
        {"on, nothing connected", true, {}, {}, "No providers connected", false, "Vidod Urara", "No providers connected"},
        {"on, one", true, {"openai"}, {}, "1 provider available", true, "Vidod Urara", choose},
        {"on, three", true, {"openai", "gemini", "groq"}, {}, "3 providers available", true, "Vidod Urara", choose},
        {"only the custom endpoint, no key", true, {}, QStringLiteral("http://127.0.0.1:9/v1"), "No providers connected",
         false, "Vidod Urara", "No providers connected"},
        // A key for the custom endpoint is no provider Vidod Urara may choose.
        {"only the custom endpoint, keyed", true, {"custom"}, QStringLiteral("http://127.0.0.1:9/v1"),
         "No providers connected", false, "Vidod Urara", choose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page and spy live for one iteration, so they are gone before the next call here
        // destroys the engine the page was given.
        freshRosterEngine();
        RoutingSettingsModel page;
        page.setEngine(engine.get());
        QSignalSpy changed(&page, &RoutingSettingsModel::changed);
        // The page is built first, so each value below reached it as a change of the engine.
        setCustomBaseURL(c.customBaseURL);
        connectAll(c.connected);
        engine->setSmartRoutingEnabled(c.on);
        // Only the presence of a signal is checked, since the cases make different numbers of
        // changes to the engine.
        EXPECT_GT(changed.count(), 0);

        EXPECT_EQ(page.smartRoutingEnabled(), c.on);
        EXPECT_EQ(page.status(), QString::fromUtf8(c.status));
        EXPECT_EQ(page.statusReady(), c.ready);
        EXPECT_EQ(page.modelValue(), QString::fromUtf8(c.modelValue));
        EXPECT_EQ(page.allowedProvidersSubtitle(), QString::fromUtf8(c.allowedSubtitle));
    }
}

// Smart routing stays off here, so the page shows the manually selected model. The ID
// "gpt-4o-mini" comes out as the display name "GPT-4o mini", not as the raw text.
TEST_F(RoutingSettingsModelTest, ModelValueFollowsTheSelectedModel)
{
    makeRosterEngine();
    RoutingSettingsModel page;
    page.setEngine(engine.get());
    QSignalSpy changed(&page, &RoutingSettingsModel::changed);
    engine->setCustomBaseURL(QStringLiteral("http://127.0.0.1:8080/v1")); // the endpoint needs an address
    engine->setActiveProviderID(QStringLiteral("custom"));
    engine->setCustomModel(QStringLiteral("gpt-4o-mini"));
    EXPECT_GT(changed.count(), 0);
    EXPECT_EQ(page.modelValue(), QStringLiteral("GPT-4o mini"));
}

TEST_F(RoutingSettingsModelTest, TheSwitchWritesOnlyItsOwnSetting)
{
    makeRosterEngine();
    connect(QStringLiteral("openai"));
    RoutingSettingsModel page;
    page.setEngine(engine.get());
    // Recording starts after the provider is connected and the page is bound, so whatever those
    // steps write is not counted against the switch.
    recordChangedKeys();
    page.setSmartRoutingEnabled(true);
    EXPECT_EQ(changedKeys, QStringList{"smartRoutingEnabled"});
    EXPECT_TRUE(prefs.value(QStringLiteral("smartRoutingEnabled")).toBool());
    page.setSmartRoutingEnabled(false);
    // The list is not cleared between the two switches: the first entry is from switching on, the
    // second from switching off. An additional key written by either would break the equality.
    EXPECT_EQ(changedKeys, (QStringList{"smartRoutingEnabled", "smartRoutingEnabled"}));
    EXPECT_FALSE(engine->smartRoutingEnabled());
}

TEST_F(RoutingSettingsModelTest, StoredProfileIsReadLikeTheEngineAndWrittenAsARawValue)
{
    // The stored and shown columns hold before the pick, the two "After" columns once it has been
    // handled. With nothing picked, both pairs must agree.
    struct Case {
        const char* stored;
        const char* shown;
        const char* picked; // nullptr: nothing picked
        const char* storedAfter;
        const char* shownAfter;
    };
    // Reading accepts more than picking does. A stored "Budget Mode" is shown as lowestCost and an
    // unknown "Turbo" falls back to balanced, yet the stored text stays as it was. Picking "Code
    // Mode" while "coding" is stored is ignored, although the same text is understood when it is
    // read.
    const QList<Case> cases{
        // An older label is read and kept until a profile is picked.
        {"Code Mode", "coding", nullptr, "Code Mode", "coding"},
        {"Code Mode", "coding", "balanced", "balanced", "balanced"},
        {"Budget Mode", "lowestCost", "highestQuality", "highestQuality", "highestQuality"},
        {"Turbo", "balanced", nullptr, "Turbo", "balanced"},
        {"privateFirst", "privateFirst", "fastest", "fastest", "fastest"},
        // Only a profile's raw value is ever stored.
        {"coding", "coding", "Code Mode", "coding", "coding"},
        {"coding", "coding", "", "coding", "coding"},
    };
    makeRosterEngine();
    RoutingSettingsModel page;
    page.setEngine(engine.get());
    recordChangedKeys();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + (c.picked ? c.picked : "-"));
        engine->setRoutingStrategyRaw(QString::fromUtf8(c.stored));
        // Storing the starting value may itself record a change, so the list is emptied here and
        // what follows belongs to the page alone.
        changedKeys.clear();
        EXPECT_EQ(page.strategy(), QString::fromUtf8(c.shown));
        if (c.picked)
            page.pickStrategy(QString::fromUtf8(c.picked));
        else
            EXPECT_TRUE(changedKeys.isEmpty()); // reading writes nothing
        EXPECT_EQ(engine->routingStrategyRaw(), QString::fromUtf8(c.storedAfter));
        EXPECT_EQ(page.strategy(), QString::fromUtf8(c.shownAfter));
    }
}

using AllowedProvidersModelTest = RoutingSettingsFixture;

TEST_F(AllowedProvidersModelTest, RowsAndSwitchesFollowTheStoredAllowList)
{
    // An empty stored list means no restriction. The rows in shownOff are those whose switch is
    // off, whether or not the provider is connected.
    struct Case {
        const char* name;
        std::optional<QString> customBaseURL;
        QStringList connected;
        const char* storedBefore;
        const char* switchedOff; // nullptr: no switch
        const char* storedAfter;
        QStringList shownOff;    // the rows whose switch shows off afterwards
    };
    // Switching openai off with no list has to write down everybody else: the 13 roster providers
    // less openai give 12 names, or 11 when the custom endpoint has no address. The names are
    // stored in alphabetical order, not in row order. Removing the only name in the list "openai"
    // leaves an empty text, which means no restriction again, so openai itself shows on. Spaces
    // around names in " groq , custom" are ignored on reading and kept in the store.
    const QList<Case> cases{
        {"nothing connected, no list", {}, {}, "", nullptr, "", {}},
        {"one switched off from no list, custom endpoint set", QStringLiteral("http://127.0.0.1:9/v1"), {"openai"}, "",
         "openai",
         "anthropic,custom,deepseek,gemini,grok,groq,kimi-code,longcat,mistral,opencode,openrouter,qwen-code", {"openai"}},
        {"one switched off from no list, no custom endpoint", QStringLiteral(""), {"openai"}, "", "openai",
         "anthropic,deepseek,gemini,grok,groq,kimi-code,longcat,mistral,opencode,openrouter,qwen-code", {"openai"}},
        {"the last one left switched off", {}, {"openai"}, "openai", "openai", "", {}},
        {"a list restricts the rest", {}, {"openai", "groq"}, " groq , custom", nullptr, " groq , custom",
         {"anthropic", "openai", "deepseek", "grok", "mistral", "openrouter", "longcat", "opencode", "qwen-code",
          "kimi-code", "gemini"}},
        // A provider that is not connected cannot be switched.
        {"not connected", {}, {"openai"}, "", "anthropic", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshRosterEngine();
        AllowedProvidersModel rows;
        rows.setEngine(engine.get());
        setCustomBaseURL(c.customBaseURL);
        connectAll(c.connected);
        // The list is stored after the providers are connected and just before the switch, because
        // setAllowed works from the list in force and refuses a provider without a connection.
        engine->setAllowListRaw(QString::fromUtf8(c.storedBefore));
        if (c.switchedOff)
            rows.setAllowed(QString::fromUtf8(c.switchedOff), false);
        EXPECT_EQ(engine->allowListRaw(), QString::fromUtf8(c.storedAfter));

        // The count must match before the loop, which uses the row number as an index into rowIDs.
        // It stays at 12 even where the custom endpoint is set or named in the list.
        ASSERT_EQ(rows.rowCount(), rowIDs.size());
        for (int i = 0; i < rows.rowCount(); ++i) {
            const QModelIndex index = rows.index(i);
            const QString id = rows.data(index, AllowedProvidersModel::ProviderIDRole).toString();
            SCOPED_TRACE(id.toStdString());
            EXPECT_EQ(id, rowIDs.at(i));
            const bool connected = c.connected.contains(id);
            EXPECT_EQ(rows.data(index, AllowedProvidersModel::EligibleRole).toBool(), connected);
            EXPECT_EQ(rows.data(index, AllowedProvidersModel::StatusRole).toString(),
                      connected ? QStringLiteral("Connected") : QStringLiteral("Not configured"));
            // Allowed and eligible are independent: with nothing connected and no list, every row
            // shows its switch on while none is eligible.
            EXPECT_EQ(rows.data(index, AllowedProvidersModel::AllowedRole).toBool(), !c.shownOff.contains(id));
        }
    }
}

TEST_F(AllowedProvidersModelTest, RowsAreNamedAsTheProvidersPresentThemselves)
{
    makeRosterEngine();
    AllowedProvidersModel rows;
    rows.setEngine(engine.get());
    // Looking up an absent ID in the hash gives an empty name, so a missing row fails the name
    // checks below instead of passing unnoticed.
    QHash<QString, QString> names;
    for (int i = 0; i < rows.rowCount(); ++i)
        names.insert(rows.data(rows.index(i), AllowedProvidersModel::ProviderIDRole).toString(),
                     rows.data(rows.index(i), AllowedProvidersModel::NameRole).toString());
    EXPECT_EQ(names.value(QStringLiteral("anthropic")), QStringLiteral("Claude"));
    EXPECT_EQ(names.value(QStringLiteral("gemini")), ProviderBrand::friendlyNameForID(QStringLiteral("gemini")));
    EXPECT_FALSE(names.contains(QStringLiteral("custom")));
}

TEST_F(AllowedProvidersModelTest, RowsChangeInPlaceWhileKeysComeAndGo)
{
    makeRosterEngine();
    AllowedProvidersModel rows;
    // The tester is attached before the engine is set, so it also watches the first filling of the
    // rows and aborts the run on a broken model signal.
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    rows.setEngine(engine.get());
    ASSERT_EQ(rows.rowCount(), rowIDs.size());
    // The spies start after the first filling, so the rows put in by setEngine do not count as
    // insertions or a reset.
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy dataChanged(&rows, &QAbstractItemModel::dataChanged);

    const int groq = int(rowIDs.indexOf(QStringLiteral("groq")));
    connect(QStringLiteral("groq"));
    // Connecting one provider must redraw one row with one signal. The assertion stops the test
    // here because the next line reads the first recorded signal.
    ASSERT_EQ(dataChanged.count(), 1);
    EXPECT_EQ(dataChanged.at(0).at(0).toModelIndex().row(), groq);
    EXPECT_TRUE(rows.data(rows.index(groq), AllowedProvidersModel::EligibleRole).toBool());

    rows.setAllowed(QStringLiteral("groq"), false);
    EXPECT_FALSE(rows.data(rows.index(groq), AllowedProvidersModel::AllowedRole).toBool());
    // Every other row went from "no restriction" to "named in the list": nothing to redraw.
    EXPECT_EQ(dataChanged.count(), 2);

    // The custom endpoint has no row, so taking its address away and giving it another must not
    // add or remove one.
    engine->setCustomBaseURL(QString());
    engine->setCustomBaseURL(QStringLiteral("http://127.0.0.1:9/v1"));
    ASSERT_TRUE(engine->removeProviderAPIKey(QStringLiteral("groq")));
    EXPECT_FALSE(rows.data(rows.index(groq), AllowedProvidersModel::EligibleRole).toBool());
    EXPECT_EQ(rows.rowCount(), rowIDs.size());
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(inserted.count(), 0);

    // Another engine's roster: rows go and come, still without a reset.
    auto& other = makeEngine({QStringLiteral("openai"), QStringLiteral("custom"), QStringLiteral("mistral")});
    rows.setEngine(&other);
    // Three providers give two rows, because custom is left out and the others keep the order of
    // the new roster. The assertion guards the reads of rows 0 and 1.
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.data(rows.index(0), AllowedProvidersModel::ProviderIDRole).toString(), QStringLiteral("openai"));
    EXPECT_EQ(rows.data(rows.index(1), AllowedProvidersModel::ProviderIDRole).toString(), QStringLiteral("mistral"));
    // Only resets are still expected to be zero: the insert and remove counts may have grown with
    // the change of roster.
    EXPECT_EQ(reset.count(), 0);
}
