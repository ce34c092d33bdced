/*
 * Checks how a model catalog is decoded from JSON, how a loaded catalog takes effect, and which of
 * its rows become routing candidates. catalogJson builds a document from two baseline rows with an
 * optional edit, and writeCatalog puts it in a file for the builder to load.
 * CandidateCatalogBuilder holds one current snapshot, shared by its static calls: a failed load
 * leaves it as it was, while a good load or replaceSnapshot replaces it. The order is therefore to
 * set the path, bootstrap, and then query.
 */
#include "RoutingTestFixture.h"
#include "TestSupport.h"

#include "routing/CandidateCatalogBuilder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

namespace {
QJsonObject rowJson(const CatalogModelEntry& entry)
{
    QJsonObject row{{"providerID", entry.providerID}, {"modelID", entry.modelID},
                    {"lifecycle", entry.lifecycle},   {"capabilities", QJsonArray::fromStringList(entry.capabilities)},
                    {"isPrivatePath", entry.isPrivatePath}, {"quality", entry.quality},
                    {"coding", entry.coding},         {"speed", entry.speed},
                    {"economy", entry.economy},       {"planning", entry.planning}};
    if (entry.pricingNote)
        row.insert("pricingNote", *entry.pricingNote);
    return row;
}

// A catalog document of two baseline rows, changed by `edit` before it is written.
QByteArray catalogJson(const std::function<void(QJsonObject& document, QJsonObject& firstRow)>& edit = {})
{
    const auto& rows = ModelCatalogDocument::embeddedBaseline().models;
    QJsonObject first = rowJson(rows.at(0));
    QJsonObject document{{"schemaVersion", 2}, {"dataVersion", "test-7"}, {"updatedAt", "2026-01-02T03:04:05Z"}};
    // The edit runs before "models" is inserted because the array stores a copy of the row: a
    // later change to the first row would not reach the document. An edit cannot change "models"
    // itself, since the insert below overwrites it.
    if (edit)
        edit(document, first);
    document.insert("models", QJsonArray{first, rowJson(rows.at(1))});
    return QJsonDocument(document).toJson();
}

QString writeCatalog(const QByteArray& bytes)
{
    // The counter gives each call a new file name, so a catalog the builder still points at is not
    // overwritten by the next one.
    static int serial = 0;
    const QString path = TestSupport::processRoot() + QStringLiteral("/catalog-%1.json").arg(++serial);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QStringList ids(const QList<RoutingCandidate>& candidates)
{
    QStringList result;
    for (const RoutingCandidate& c : candidates)
        result.append(c.id());
    return result;
}

// Taken from the baseline rows, so with this set no baseline row is left out for want of a
// connected provider.
QSet<QString> allProviders()
{
    QSet<QString> providers;
    for (const CatalogModelEntry& row : ModelCatalogDocument::embeddedBaseline().models)
        providers.insert(row.providerID);
    return providers;
}
}

TEST(ModelCatalogDocument, EmbeddedBaselineHasThirteenActiveRows)
{
    const ModelCatalogDocument& baseline = ModelCatalogDocument::embeddedBaseline();
    EXPECT_EQ(baseline.schemaVersion, 1);
    EXPECT_EQ(baseline.dataVersion, QString("embedded-1.0"));
    EXPECT_EQ(baseline.updatedAt.toSecsSinceEpoch(), 1753315200);
    ASSERT_EQ(baseline.models.size(), 13);
    EXPECT_EQ(baseline.models.first().id(), QString("anthropic|claude-sonnet-4-6"));
    EXPECT_EQ(baseline.models.at(7).pricingNote, QString::fromUtf8("Gateway — not a direct provider path"));
    EXPECT_EQ(baseline.models.last().id(), QString("custom|local-model"));
    EXPECT_TRUE(baseline.models.last().isPrivatePath);
    for (const CatalogModelEntry& row : baseline.models)
        EXPECT_EQ(row.lifecycle, QString("active"));
}

// Each changed case alters one thing in a document that otherwise decodes, so a rejection can be
// put down to that change. Decoding is all or nothing: one bad field in one row rejects the whole
// document.
TEST(ModelCatalogDocument, DecodingNeedsEveryKeyButThePricingNote)
{
    struct Case {
        const char* name;
        std::function<void(QJsonObject&, QJsonObject&)> edit;
        bool decodes;
    };
    // An empty edit tests as false in a std::function, so catalogJson skips it and the first case
    // serves as the control. For ratings the value counts, not its spelling: 7.0 is whole and
    // passes, while 7.5 and the text "7" do not.
    const Case cases[] = {
        {"unchanged", {}, true},
        {"no pricing note", [](QJsonObject&, QJsonObject& row) { row.remove("pricingNote"); }, true},
        {"null pricing note", [](QJsonObject&, QJsonObject& row) { row.insert("pricingNote", QJsonValue::Null); }, true},
        {"date with offset", [](QJsonObject& d, QJsonObject&) { d.insert("updatedAt", "2026-01-02T03:04:05+02:00"); }, true},
        {"whole rating written as a real", [](QJsonObject&, QJsonObject& row) { row.insert("speed", 7.0); }, true},
        {"no planning", [](QJsonObject&, QJsonObject& row) { row.remove("planning"); }, false},
        {"no lifecycle", [](QJsonObject&, QJsonObject& row) { row.remove("lifecycle"); }, false},
        {"date without a time", [](QJsonObject& d, QJsonObject&) { d.insert("updatedAt", "2026-01-02"); }, false},
        {"date without a zone", [](QJsonObject& d, QJsonObject&) { d.insert("updatedAt", "2026-01-02T03:04:05"); }, false},
        {"date as seconds", [](QJsonObject& d, QJsonObject&) { d.insert("updatedAt", 1753315200); }, false},
        {"impossible date", [](QJsonObject& d, QJsonObject&) { d.insert("updatedAt", "2026-13-02T03:04:05Z"); }, false},
        {"fractional rating", [](QJsonObject&, QJsonObject& row) { row.insert("quality", 7.5); }, false},
        {"rating as text", [](QJsonObject&, QJsonObject& row) { row.insert("quality", "7"); }, false},
        {"capability not a text", [](QJsonObject&, QJsonObject& row) { row.insert("capabilities", QJsonArray{1}); }, false},
        {"pricing note not a text", [](QJsonObject&, QJsonObject& row) { row.insert("pricingNote", 3); }, false},
        {"no data version", [](QJsonObject& d, QJsonObject&) { d.remove("dataVersion"); }, false},
        {"schema version as text", [](QJsonObject& d, QJsonObject&) { d.insert("schemaVersion", "1"); }, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModelCatalogDocument::fromJson(catalogJson(c.edit)).has_value(), c.decodes) << c.name;
    // The first text is not JSON at all; the second is valid JSON, but holds an array where an
    // object is needed.
    EXPECT_FALSE(ModelCatalogDocument::fromJson("{not json").has_value());
    EXPECT_FALSE(ModelCatalogDocument::fromJson("[]").has_value());
}

TEST_F(RoutingTest, TheBundledCatalogHoldsTheBaselineRowsUnderItsOwnVersion)
{
    CandidateCatalogBuilder::bootstrapFromBundledIfNeeded();
    const ModelCatalogDocument bundled = CandidateCatalogBuilder::snapshot();
    // The rows equal those of the baseline, so the data version is what shows that the bundled
    // catalog was loaded.
    EXPECT_EQ(bundled.dataVersion, QString("2026.07.25"));
    EXPECT_EQ(bundled.schemaVersion, 1);
    EXPECT_EQ(bundled.models, ModelCatalogDocument::embeddedBaseline().models);
}

TEST_F(RoutingTest, AFailedLoadKeepsTheSnapshotInForce)
{
    CandidateCatalogBuilder::setResourcePath(TestSupport::processRoot() + "/no-such-catalog.json");
    CandidateCatalogBuilder::bootstrapFromBundledIfNeeded();
    EXPECT_EQ(CandidateCatalogBuilder::dataVersion(), QString("embedded-1.0"));

    CandidateCatalogBuilder::setResourcePath(writeCatalog(catalogJson()));
    CandidateCatalogBuilder::bootstrapFromBundledIfNeeded();
    EXPECT_EQ(CandidateCatalogBuilder::dataVersion(), QString("test-7"));

    // Neither a row without "planning" nor a date without a time replaces the loaded catalog.
    for (auto edit : std::initializer_list<std::function<void(QJsonObject&, QJsonObject&)>>{
             [](QJsonObject&, QJsonObject& row) { row.remove("planning"); },
             [](QJsonObject& d, QJsonObject&) {
                 // A new version makes a wrongly accepted document visible: the check below would
                 // then read "later" instead of "test-7".
                 d.insert("dataVersion", "later");
                 d.insert("updatedAt", "2026-02-01");
             }}) {
        CandidateCatalogBuilder::setResourcePath(writeCatalog(catalogJson(edit)));
        CandidateCatalogBuilder::bootstrapFromBundledIfNeeded();
        EXPECT_EQ(CandidateCatalogBuilder::dataVersion(), QString("test-7"));
    }

    // A later load replaces the snapshot again, whatever its versions say.
    CandidateCatalogBuilder::setResourcePath(writeCatalog(catalogJson([](QJsonObject& d, QJsonObject&) {
        // Schema version 0 is below the 2 of the catalog in force and the load still goes through,
        // so a lower version is no ground for refusal.
        d.insert("schemaVersion", 0);
        d.insert("dataVersion", "older");
    })));
    CandidateCatalogBuilder::bootstrapFromBundledIfNeeded();
    EXPECT_EQ(CandidateCatalogBuilder::dataVersion(), QString("older"));
}

TEST_F(RoutingTest, AnEmptyCatalogLoadsAndOffersNoCandidates)
{
    // An empty "models" list is a valid catalog, unlike a file that does not decode: it replaces
    // the snapshot, and without rows even the full set of providers yields nothing.
    CandidateCatalogBuilder::setResourcePath(writeCatalog(
        R"({"schemaVersion":1,"dataVersion":"empty","updatedAt":"2026-01-01T00:00:00Z","models":[]})"));
    CandidateCatalogBuilder::bootstrapFromBundledIfNeeded();
    EXPECT_EQ(CandidateCatalogBuilder::dataVersion(), QString("empty"));
    EXPECT_TRUE(CandidateCatalogBuilder::candidates(allProviders(), true, true).isEmpty());
}

TEST_F(RoutingTest, CandidatesFollowCatalogOrderAndSkipWhatMayNotBeOffered)
{
    EXPECT_EQ(CandidateCatalogBuilder::candidates(allProviders(), true, true).size(), 13);
    // The names are passed with openai first, yet the result starts with anthropic: the providers
    // only filter, and the order comes from the catalog rows.
    EXPECT_EQ(ids(CandidateCatalogBuilder::candidates({"openai", "anthropic"}, false, false)),
              QStringList({"anthropic|claude-sonnet-4-6", "openai|gpt-5.4"}));
    // "custom" needs the endpoint configured, even when it is among the connected providers.
    EXPECT_EQ(ids(CandidateCatalogBuilder::candidates({"custom"}, false, true)), QStringList());
    EXPECT_EQ(ids(CandidateCatalogBuilder::candidates({"custom"}, true, true)), QStringList({"custom|local-model"}));

    // A copy, so the edits below leave the shared embedded baseline untouched for other tests.
    ModelCatalogDocument document = ModelCatalogDocument::embeddedBaseline();
    // "retired" takes the anthropic row out, while the openai row is still offered although it is
    // "deprecated".
    document.models[0].lifecycle = "retired";
    document.models[1].lifecycle = "deprecated";
    document.models[2].lifecycle = "Retired";
    CandidateCatalogBuilder::replaceSnapshot(document);
    EXPECT_EQ(ids(CandidateCatalogBuilder::candidates({"anthropic", "openai", "gemini"}, false, true)),
              QStringList({"openai|gpt-5.4", "gemini|gemini-3.5-flash"}));
}

TEST_F(RoutingTest, CandidateCapabilitiesAlwaysHoldTextAndStreamingAndDropToolsWhenOff)
{
    ModelCatalogDocument document = ModelCatalogDocument::embeddedBaseline();
    // An unknown name such as "telepathy" is ignored without dropping the row, and Text and
    // Streaming are added though the row lists neither.
    document.models[0].capabilities = {"vision", "telepathy"};
    // Names match by exact case: "Vision" with a capital gives no vision capability, so the set
    // expected below is Tools and Coding plus the two that are added.
    document.models[1].capabilities = {"tools", "coding", "Vision"};
    CandidateCatalogBuilder::replaceSnapshot(document);

    const auto withTools = CandidateCatalogBuilder::candidates({"anthropic", "openai"}, false, true);
    ASSERT_EQ(withTools.size(), 2);
    EXPECT_EQ(withTools[0].capabilities,
              RouteCapabilitySet({RouteCapability::Vision, RouteCapability::Text, RouteCapability::Streaming}));
    EXPECT_EQ(withTools[1].capabilities, RouteCapabilitySet({RouteCapability::Tools, RouteCapability::Coding,
                                                             RouteCapability::Text, RouteCapability::Streaming}));
    // The same snapshot with tools switched off by the last argument: the row remains a candidate
    // with its ratings, but without Tools.
    const auto withoutTools = CandidateCatalogBuilder::candidates({"openai"}, false, false);
    ASSERT_EQ(withoutTools.size(), 1);
    EXPECT_FALSE(withoutTools[0].capabilities.contains(RouteCapability::Tools));
    EXPECT_EQ(withoutTools[0].quality, 9);
    EXPECT_EQ(withoutTools[0].planning, 9);
}
