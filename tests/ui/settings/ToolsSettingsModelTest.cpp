/*
 * Checks the tools page, where a master switch and one switch per tool are written to the
 * preferences and decide which tools the engine offers. The fixture binds a fresh engine to the
 * page before each test, and tests compare three views of the same choice: the rows, the stored
 * keys and the engine's list of enabled tool names. Rows are identified by keys such as
 * "urlReader", while the engine uses names of its own such as "fetch_url".
 */
#include "SettingsFixture.h"

#include "ui/settings/ToolsSettingsModel.h"

#include <QAbstractItemModelTester>

namespace {
const QStringList titles = {"Current Time", "Calculator", "Web Search", "URL Reader"};
}

class ToolsSettingsModelTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as it installs the server's replies, and the engine must
        // exist before it can be handed to the page.
        SettingsFixture::SetUp();
        makeEngine();
        tools.setEngine(engine.get());
    }

    // Each row's switch, in the page's order.
    QList<bool> shown()
    {
        QList<bool> on;
        for (const ToolSwitch& row : tools.tools()->items())
            on.append(row.on);
        return on;
    }

    ToolsSettingsModel tools;
};

TEST_F(ToolsSettingsModelTest, FreshStoreOffersEveryToolButTheURLReader)
{
    const QList<ToolSwitch>& rows = tools.tools()->items();
    ASSERT_EQ(rows.size(), 4);
    QStringList shownTitles, subtitles, symbols;
    for (const ToolSwitch& row : rows) {
        shownTitles.append(row.title);
        subtitles.append(row.subtitle);
        symbols.append(row.systemImage);
    }
    EXPECT_EQ(shownTitles, titles);
    EXPECT_EQ(subtitles, (QStringList{"Get the current time for a location", "Perform basic arithmetic on-device",
                                      "Send a query to a public search endpoint",
                                      "Read bounded text from a public HTTPS URL"}));
    EXPECT_EQ(symbols, (QStringList{"clock", "plus.forwardslash.minus", "magnifyingglass", "link"}));
    EXPECT_TRUE(tools.toolsEnabled());
    EXPECT_EQ(shown(), (QList<bool>{true, true, true, false}));
    // The URL reader is off by default, so its engine name is absent though its row is listed.
    EXPECT_EQ(engine->enabledToolNames(), (QStringList{"get_current_time", "calculate", "web_search"}));
}

TEST_F(ToolsSettingsModelTest, MasterSwitchOffKeepsTheChoiceAndOnRestoresIt)
{
    QAbstractItemModelTester tester(tools.tools(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    tools.setToolEnabled(QStringLiteral("urlReader"), true);
    tools.setToolEnabled(QStringLiteral("calculator"), false);
    // The defaults are on, on, on, off. Turning the URL reader on and the calculator off gives
    // this list.
    const QList<bool> choice = {true, false, true, true};
    ASSERT_EQ(shown(), choice);

    tools.setToolsEnabled(false);
    EXPECT_FALSE(tools.toolsEnabled());
    EXPECT_EQ(prefs.boolValue(AgentEngine::Keys::toolsEnabled), false);
    // The master switch empties what the engine offers but leaves the row switches alone, which is
    // why switching it on again needs nothing restored by hand.
    EXPECT_TRUE(engine->enabledToolNames().isEmpty());
    EXPECT_EQ(shown(), choice);

    tools.setToolsEnabled(true);
    EXPECT_EQ(shown(), choice);
    EXPECT_EQ(engine->enabledToolNames(), (QStringList{"get_current_time", "web_search", "fetch_url"}));
}

TEST_F(ToolsSettingsModelTest, EachSwitchWritesOnlyItsOwnPreference)
{
    const struct {
        const char* key;
        const QString& preference;
        QList<bool> after;
    } cases[] = {
        {"currentTime", AgentEngine::Keys::currentTimeTool, {false, true, true, false}},
        {"calculator", AgentEngine::Keys::calculatorTool, {true, false, true, false}},
        {"webSearch", AgentEngine::Keys::webSearchTool, {true, true, false, false}},
    };
    // Includes the master switch and the URL reader, which no case touches, so a stray write to
    // either is caught too.
    const QStringList keys = {AgentEngine::Keys::toolsEnabled, AgentEngine::Keys::currentTimeTool,
                              AgentEngine::Keys::calculatorTool, AgentEngine::Keys::webSearchTool,
                              AgentEngine::Keys::urlReaderTool};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Removing the keys brings back the defaults, so each expected list differs from on, on,
        // on, off in the one switch under test.
        for (const QString& key : keys)
            prefs.remove(key);
        tools.setToolEnabled(QString::fromLatin1(c.key), false);
        EXPECT_EQ(shown(), c.after);
        for (const QString& key : keys)
            EXPECT_EQ(prefs.contains(key), key == c.preference) << key.toStdString();
    }
    // An unknown tool changes nothing.
    for (const QString& key : keys)
        prefs.remove(key);
    // Asks for on rather than off, so a page that stored any tool it was given would leave a key
    // behind.
    tools.setToolEnabled(QStringLiteral("shell"), true);
    for (const QString& key : keys)
        EXPECT_FALSE(prefs.contains(key)) << key.toStdString();
}
