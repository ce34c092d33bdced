/*
 * Checks the section list of the settings window and the state the window keeps while it is open:
 * the selected section, the legal sheet, the model picker and the refresh of model lists. The
 * section tests need no engine and compare the conversions and the list model with fixed tables.
 * The window tests drive a model through shown and closed, which mark the start and end of one
 * presentation. For the refresh tests the fake server's request count tells how many providers
 * were asked, so it is cleared after the providers are connected.
 */
#include "SettingsFixture.h"

#include "ui/settings/QuorSettingsSection.h"
#include "ui/settings/SettingsSectionModel.h"
#include "ui/settings/SettingsWindowModel.h"

#include <QAbstractItemModelTester>

// One table is held against the enumeration, both raw value conversions and the list model, so a
// section added or moved in one of them alone shows up here.
TEST(QuorSettingsSection, TheEightSectionsInSidebarOrder)
{
    struct Row {
        QuorSettingsSection section;
        const char* raw;
        const char* label;
        const char* symbol;
    };
    const QList<Row> expected{
        {QuorSettingsSection::general, "general", "General", "gearshape"},
        {QuorSettingsSection::routing, "routing", "Models & Routing", "arrow.triangle.branch"},
        {QuorSettingsSection::providers, "providers", "Providers", "key.fill"},
        {QuorSettingsSection::tools, "tools", "Tools", "wrench.and.screwdriver"},
        {QuorSettingsSection::personalization, "personalization", "Personalization", "text.quote"},
        {QuorSettingsSection::usage, "usage", "Usage", "chart.bar"},
        {QuorSettingsSection::privacy, "privacy", "Privacy", "lock.shield"},
        {QuorSettingsSection::support, "support", "Support", "questionmark.circle"},
    };
    // The sizes must agree before the loop, which reads both lists at the same index.
    ASSERT_EQ(QuorSettingsSections::allCases().size(), expected.size());
    SettingsSectionModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int i = 0; i < expected.size(); ++i) {
        const Row& row = expected.at(i);
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(QuorSettingsSections::allCases().at(i), row.section);
        EXPECT_EQ(QuorSettingsSections::rawValue(row.section), QLatin1String(row.raw));
        // The conversion returns an optional, so this equality also requires that a value is
        // present.
        EXPECT_EQ(QuorSettingsSections::fromRawValue(QLatin1String(row.raw)), row.section);
        const QModelIndex index = model.index(i);
        EXPECT_EQ(model.data(index, SettingsSectionModel::RawValueRole).toString(), QLatin1String(row.raw));
        EXPECT_EQ(model.data(index, SettingsSectionModel::LabelRole).toString(), QString::fromUtf8(row.label));
        EXPECT_EQ(model.data(index, SettingsSectionModel::SystemImageRole).toString(), QLatin1String(row.symbol));
    }
}

TEST(QuorSettingsSection, OnlyAnExactRawValueConstructsASection)
{
    // Other case, surrounding spaces, a trailing newline and a sidebar label are all refused with
    // no value, rather than trimmed or mapped to a default section.
    for (const char* text : {"General", "", " general", "general ", "Models & Routing", "privacy\n"})
        EXPECT_EQ(QuorSettingsSections::fromRawValue(QString::fromUtf8(text)), std::nullopt) << text;
}

using SettingsWindowModelTest = SettingsFixture;

TEST_F(SettingsWindowModelTest, EachPresentationStartsAtGeneralWithNoSheet)
{
    // No engine is set in this test: selection, sheet and picker work without one.
    SettingsWindowModel window;
    window.shown();
    EXPECT_EQ(window.selection(), QStringLiteral("general"));

    window.select(QStringLiteral("support"));
    window.openDocument(QStringLiteral("privacy"));
    EXPECT_EQ(window.legalSheet(), QStringLiteral("privacy"));
    EXPECT_EQ(window.selection(), QStringLiteral("support"));
    window.closeDocument();
    EXPECT_EQ(window.legalSheet(), QString());
    EXPECT_EQ(window.selection(), QStringLiteral("support")); // closing the sheet keeps the section

    // Texts that name no document or section change nothing.
    window.openDocument(QStringLiteral("Privacy"));
    window.select(QStringLiteral("General"));
    window.select(QString());
    EXPECT_EQ(window.legalSheet(), QString());
    EXPECT_EQ(window.selection(), QStringLiteral("support"));

    window.requestModelPicker();
    EXPECT_TRUE(window.showModelPicker());
    window.closeModelPicker();
    EXPECT_FALSE(window.showModelPicker());

    // Leaves a sheet and the picker open, with support still selected, so that closing and showing
    // again has all three to put back.
    window.openDocument(QStringLiteral("aiDisclaimer"));
    window.requestModelPicker();
    window.closed();
    window.shown();
    EXPECT_EQ(window.selection(), QStringLiteral("general"));
    EXPECT_EQ(window.legalSheet(), QString());
    EXPECT_FALSE(window.showModelPicker());
}

TEST_F(SettingsWindowModelTest, EachShowingRefreshesTheModelListsOnce)
{
    makeEngine();
    connect(QStringLiteral("anthropic"));
    connect(QStringLiteral("openai"));
    // Connecting the providers may already have reached the server, and the counts below are to
    // cover the window's own requests only.
    server.clearRequests();
    SettingsWindowModel window;
    window.setEngine(engine.get());
    EXPECT_EQ(listRequests(), 0); // nothing before the window shows

    window.shown();
    window.shown(); // the same showing
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !window.isRefreshing(); }, 10000));
    // One request for each of the two connected providers. The second call to shown, without a
    // close in between, adds none.
    EXPECT_EQ(listRequests(), 2);
    EXPECT_EQ(engine->fetchedModels().value(QStringLiteral("openai")), QStringList{QStringLiteral("m")});

    window.closed();
    window.shown();
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !window.isRefreshing(); }, 10000));
    // The count runs on from the first showing: two requests then and two now make four.
    EXPECT_EQ(listRequests(), 4);
}

TEST_F(SettingsWindowModelTest, ClosingStopsTheRefreshBeforeTheNextProvider)
{
    makeEngine();
    connect(QStringLiteral("anthropic"));
    connect(QStringLiteral("openai"));
    server.clearRequests();
    // Set after the providers are connected, so only the window's refresh meets the slow server.
    stallLists = true;
    {
        SettingsWindowModel window;
        window.setEngine(engine.get());
        window.shown();
        // Waits until the first request has arrived, so the window is closed during the refresh
        // and not before it began.
        ASSERT_TRUE(TestSupport::spinUntil([&] { return listRequests() > 0; }, 5000));
        window.closed();
    } // and gone, while the first list is in flight
    // The held list ends after 1.5 s, so 2.5 s leaves time for a second request to show up if the
    // refresh had gone on to the next provider.
    TestSupport::spinUntil([] { return false; }, 2500);
    EXPECT_EQ(listRequests(), 1);
}
