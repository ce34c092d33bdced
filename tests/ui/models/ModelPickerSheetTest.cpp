/*
 * Drives the model picker over an engine and a local fake server, from the order of sections to
 * key setup, refreshing and the page that lists one provider's models. A test opens the picker
 * with some providers and keys, acts on the sheet or directly on the engine, and reads back
 * sections, rows, stores and the number of dismissal requests. Changes on the engine have to reach
 * the sheet by themselves. Sections carry rows while they are expanded, so tests about rows first
 * seed, toggle or filter.
 */
#include "ModelPickerFixture.h"

#include "chat/ModelDisplayName.h"
#include "ui/models/ProviderModelsPageModel.h"
#include "ui/models/RoutingProfileTexts.h"

#include <QAbstractItemModelTester>

namespace {
using Spec = ModelPickerFixture::Spec;

// The names decide which filters find these models: the tests expect "haiku", "mini" and "small"
// to count as fast and "o3" as reasoning.
const Spec claude{"anthropic", "Claude", {"claude-haiku-4-5", "claude-sonnet-4-6"}};
const Spec openai{"openai", "OpenAI", {"gpt-4o", "gpt-4o-mini", "o3"}};
const Spec mistral{"mistral", "Mistral", {"mistral-small", "pixtral-vision-large"}, false};
const Spec custom{"custom", "Custom", {"local-llama"}};
const Spec deepseek{"deepseek", "DeepSeek", {"deepseek-chat"}};
const Spec groq{"groq", "Groq", {"llama-3.3-70b"}};
const Spec pcc{"apple-pcc", "Apple", {"light", "deep"}};
} // namespace

using ModelPickerTest = ModelPickerFixture;

TEST_F(ModelPickerTest, SectionsPutTheActiveProviderFirstThenKeyedThenCustomThenTheRest)
{
    // "groq" is active without a key; "custom" sorts after "Claude" by name but before it by rank.
    open({claude, openai, mistral, custom, deepseek, groq}, {"openai", "mistral"}, "groq");
    // Within a group the display name decides: Mistral before OpenAI among the keyed ones, and
    // Claude before DeepSeek among those without a key.
    EXPECT_EQ(sectionIDs(), (QStringList{"groq", "mistral", "openai", "custom", "anthropic", "deepseek"}));

    key("anthropic"); // keyed now: joins the keyed providers by name
    EXPECT_EQ(sectionIDs(), (QStringList{"groq", "anthropic", "mistral", "openai", "custom", "deepseek"}));

    engine->setActiveProviderID(QStringLiteral("openai"));
    // The new active provider leaves the keyed group instead of appearing twice. Groq, no longer
    // active and without a key, drops to the end after DeepSeek.
    EXPECT_EQ(sectionIDs(), (QStringList{"openai", "anthropic", "mistral", "custom", "deepseek", "groq"}));
}

TEST_F(ModelPickerTest, FilterAndSearchDecideEachSectionsModels)
{
    struct Case {
        const char* filter;
        const char* query;
        QHash<QString, QStringList> expected; // provider -> models; absent: no section
    };
    // A hit on the provider's name or company lists its whole set of models, while a hit on a
    // model lists that model alone, as " mini\n" does once trimmed. The last row combines both
    // conditions: "claude" fits the provider, and the fast filter then leaves just the haiku
    // model.
    const QList<Case> cases{
        // Spaces are no search at all.
        {"all", "   ", {{"anthropic", claude.models}, {"openai", openai.models}, {"mistral", mistral.models},
                        {"custom", custom.models}}},
        // Upper-case finds a provider's every model through its display name; "custom"'s company
        // name ("OpenAI-compatible") holds the text too.
        {"all", "OPENAI", {{"openai", openai.models}, {"custom", custom.models}}},
        {"all", "anthropic", {{"anthropic", claude.models}}}, // the company name of Claude
        {"all", " mini\n", {{"openai", {"gpt-4o-mini"}}}},
        {"all", "zzz", {}},
        // Connected: keyed providers and "custom" even without its key; "mistral" has none.
        {"connected", "", {{"anthropic", claude.models}, {"openai", openai.models}, {"custom", custom.models}}},
        {"fast", "", {{"anthropic", {"claude-haiku-4-5"}}, {"openai", {"gpt-4o-mini"}}, {"mistral", {"mistral-small"}}}},
        {"reasoning", "", {{"openai", {"o3"}}}},
        // Only the capabilities count: "pixtral-vision-large" takes no images here.
        {"vision", "", {{"anthropic", claude.models}, {"openai", openai.models}, {"custom", custom.models}}},
        {"fast", "claude", {{"anthropic", {"claude-haiku-4-5"}}}},
    };
    open({claude, openai, mistral, custom}, {"anthropic", "openai"});
    // The cases share one sheet, so each sets both filter and query and none depends on the case
    // before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " / " + c.query);
        sheet->setFilterRaw(QString::fromLatin1(c.filter));
        sheet->setQuery(QString::fromLatin1(c.query));
        // A hash ignores the order of sections, which has its own test above; the order of models
        // within a provider still counts.
        QHash<QString, QStringList> got;
        for (const auto& entry : sheet->visibleProviderEntries())
            got.insert(entry.provider->id(), entry.models);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(ModelPickerTest, SearchMatchesTheFriendlyName)
{
    open({claude}, {"anthropic"});
    const QString friendly = ModelDisplayName::friendly(QStringLiteral("claude-sonnet-4-6"));
    // If the id contained the friendly name, the search could succeed through the id and would say
    // nothing about the name.
    ASSERT_FALSE(QStringLiteral("claude-sonnet-4-6").contains(friendly.toLower()));
    sheet->setQuery(friendly.toUpper());
    EXPECT_EQ(sheet->filteredModels(*engine->provider(QStringLiteral("anthropic"))), QStringList{"claude-sonnet-4-6"});
}

TEST_F(ModelPickerTest, HeaderStatusTitleAndSubtitleFollowTheProvider)
{
    const QSet<QString> connected{QStringLiteral("openai"), QStringLiteral("custom")};
    const QList<std::pair<const char*, ProviderConnectionStatus>> statuses{
        {"apple-ondevice", ProviderConnectionStatus::unavailable(QStringLiteral("Unavailable"))},
        {"apple-pcc", ProviderConnectionStatus::available()},
        {"custom", ProviderConnectionStatus::manage()},
        {"openai", ProviderConnectionStatus::connected()},
        {"deepseek", ProviderConnectionStatus::setupRequired()},
    };
    for (const auto& [id, status] : statuses) {
        EXPECT_EQ(ChatModelPickerSheetModel::connectionStatus(QString::fromLatin1(id), connected), status) << id;
        // The second pass has nothing connected. Only openai changes, to setup required; the Apple
        // and custom statuses do not depend on the set.
        EXPECT_EQ(ChatModelPickerSheetModel::connectionStatus(QString::fromLatin1(id), {}),
                  QString::fromLatin1(id) == QLatin1String("openai") ? ProviderConnectionStatus::setupRequired() : status)
            << id;
    }

    struct Case {
        const char* id;
        const char* displayName;
        int count;
        const char* title;
        const char* subtitle;
    };
    // The company comes before the count where the title does not already say it: Claude gets
    // "Anthropic", while DeepSeek gets the count alone. "Google Gemini" is shortened to "Gemini"
    // with the company moved to the subtitle. A count of 1 takes the singular, 0 the plural.
    const QList<Case> cases{
        {"deepseek", "DeepSeek", 1, "DeepSeek", "1 model"},
        {"openai", "OpenAI", 3, "OpenAI", "3 models"},
        {"anthropic", "Claude", 1, "Claude", "Anthropic \u00B7 1 model"},
        {"anthropic", "Claude", 2, "Claude", "Anthropic \u00B7 2 models"},
        {"apple-pcc", "Apple", 2, "Apple \u00B7 Reasoning", "2 on-device models"},
        {"apple-ondevice", "Apple", 1, "Apple", "1 on-device model"},
        {"gemini", "Google Gemini", 0, "Gemini", "Google \u00B7 0 models"},
        {"unlisted", "Unlisted", 2, "Unlisted", "2 models"},
    };
    for (const Case& c : cases) {
        // The provider has no models of its own, so the number in the subtitle has to come from
        // the count passed in. It is only asked for its texts, and nothing is fetched.
        const OpenAICompatibleProvider provider(QString::fromLatin1(c.id), QString::fromUtf8(c.displayName), {}, {},
                                                QUrl(QStringLiteral("http://127.0.0.1:9/v1")), true);
        // Decoded as UTF-8 because some titles hold a middle dot, which Latin-1 decoding would
        // turn into two characters.
        EXPECT_EQ(ChatModelPickerSheetModel::sectionTitle(provider), QString::fromUtf8(c.title)) << c.id;
        EXPECT_EQ(ChatModelPickerSheetModel::sectionSubtitle(provider, c.count), QString::fromUtf8(c.subtitle)) << c.id;
    }
}

TEST_F(ModelPickerTest, AnExpandedSectionShowsSixInlineAndLinksToTheRest)
{
    // Six, seven and nine models: exactly the inline limit, one above it, and a set whose names
    // all contain "small" for the fast filter.
    const Spec six{"openai", "OpenAI", numbered("gpt-mini-", 6)};
    const Spec seven{"anthropic", "Claude", numbered("claude-", 7)};
    const Spec nine{"deepseek", "DeepSeek", numbered("deepseek-small-", 9)};
    open({six, seven, nine}, {"openai", "anthropic", "deepseek"});
    sheet->seedExpansionIfNeeded();
    EXPECT_EQ(rowIDs("openai"), six.models);
    EXPECT_FALSE(section("openai")->showsSeeAll);
    // One model over the limit: claude-1 to claude-6 are shown, claude-7 is reached through the
    // link, and the header counts all seven.
    EXPECT_EQ(rowIDs("anthropic"), seven.models.mid(0, 6));
    EXPECT_TRUE(section("anthropic")->showsSeeAll);
    EXPECT_EQ(section("anthropic")->modelCount, 7);
    EXPECT_EQ(sheet->sectionModels(QStringLiteral("anthropic")), seven.models); // what the link's page lists

    // A filter or any search lists every match and no link.
    sheet->setFilterRaw(QStringLiteral("fast"));
    // The names all count as fast, so the filter removes none, and all nine appear although the
    // limit is six.
    EXPECT_EQ(rowIDs("deepseek"), nine.models);
    EXPECT_FALSE(section("deepseek")->showsSeeAll);
    sheet->setFilterRaw(QStringLiteral("all"));
    sheet->setQuery(QStringLiteral("claude"));
    EXPECT_EQ(rowIDs("anthropic"), seven.models);
    EXPECT_FALSE(section("anthropic")->showsSeeAll);

    // Collapsed: the header alone, still counting every filtered model.
    sheet->setQuery(QString());
    // Seeding opened this section and neither the filter nor the query closed it, so one toggle
    // collapses it.
    sheet->toggleExpanded(QStringLiteral("deepseek"));
    EXPECT_TRUE(rowIDs("deepseek").isEmpty());
    EXPECT_FALSE(section("deepseek")->showsSeeAll);
    EXPECT_EQ(section("deepseek")->modelCount, 9);
    EXPECT_EQ(section("deepseek")->subtitle, QStringLiteral("9 models"));
}

TEST_F(ModelPickerTest, ApplePrivateCloudHasAFooterWhileOpenAndNoAppleHeaderHasAnAction)
{
    open({claude, pcc, custom}, {"anthropic"});
    sheet->seedExpansionIfNeeded(); // three candidates: all open
    EXPECT_EQ(section("apple-pcc")->footer,
              QStringLiteral("Reasoning level is sent to Apple Private Cloud as ContextOptions."));
    EXPECT_FALSE(section("apple-pcc")->hasAction);
    EXPECT_TRUE(section("custom")->hasAction);
    EXPECT_TRUE(section("anthropic")->hasAction);
    // The section is open from the seeding, so this closes it, and the footer has to go along with
    // the rows.
    sheet->toggleExpanded(QStringLiteral("apple-pcc"));
    EXPECT_TRUE(section("apple-pcc")->footer.isEmpty());
}

TEST_F(ModelPickerTest, TheFirstExpansionOpensUpToThreeCandidatesActiveFirst)
{
    // Two candidates: the Apple provider and the active one without a key.
    open({claude, openai, pcc, deepseek}, {}, "deepseek");
    sheet->seedExpansionIfNeeded();
    // Claude and OpenAI have no key and are not active, so they stay closed although there is room
    // for a third.
    EXPECT_EQ(sheet->expandedProviders(), (QSet<QString>{"apple-pcc", "deepseek"}));
    // Seeding happens without animation, unlike the later changes, which report a duration above
    // zero.
    EXPECT_EQ(sheet->expansionDuration(), 0);

    // Five candidates: the active one, then section order (keyed by name, "custom" last).
    open({claude, openai, mistral, pcc, custom, deepseek, groq}, {"openai", "mistral"}, "groq");
    sheet->seedExpansionIfNeeded();
    // OpenAI and the custom provider are fourth and fifth in this order, so the limit of three
    // leaves them closed.
    EXPECT_EQ(sectionIDs().mid(0, 3), (QStringList{"groq", "apple-pcc", "mistral"}));
    EXPECT_EQ(sheet->expandedProviders(), (QSet<QString>{"groq", "apple-pcc", "mistral"}));

    // Within one showing a new key opens nothing, and seeding again changes nothing.
    sheet->toggleExpanded(QStringLiteral("mistral"));
    key("anthropic");
    sheet->seedExpansionIfNeeded();
    // Mistral stays closed, and the room it leaves is not filled by the provider that has just
    // received a key.
    EXPECT_EQ(sheet->expandedProviders(), (QSet<QString>{"groq", "apple-pcc"}));

    // The next showing seeds afresh, with the new key among the candidates.
    reopen();
    sheet->seedExpansionIfNeeded();
    // Claude now sorts ahead of Mistral among the keyed providers and takes the third place from
    // it.
    EXPECT_EQ(sheet->expandedProviders(), (QSet<QString>{"groq", "apple-pcc", "anthropic"}));
}

TEST_F(ModelPickerTest, FiltersAndSearchOnlyEverOpenSections)
{
    open({claude, openai, mistral, deepseek, groq}, {"anthropic"});
    // Gives the "Recent" part something to show; with an empty store the later checks on it could
    // not tell a search from a lack of entries.
    recentsStore->record(QStringLiteral("anthropic"), QStringLiteral("claude-haiku-4-5"));
    sheet->seedExpansionIfNeeded();
    ASSERT_EQ(sheet->expandedProviders(), QSet<QString>{"anthropic"});

    sheet->setQuery(QStringLiteral("   ")); // spaces: nothing opens and "Recent" stays
    EXPECT_EQ(sheet->expandedProviders(), QSet<QString>{"anthropic"});
    EXPECT_TRUE(sheet->showsRecent());

    sheet->setQuery(QStringLiteral("mi")); // "mistral-small", "gpt-4o-mini"
    EXPECT_FALSE(sheet->showsRecent());
    // Claude does not match the query but was open before, so the result is the union of the old
    // set and the new matches.
    EXPECT_EQ(sheet->expandedProviders(), (QSet<QString>{"anthropic", "mistral", "openai"}));
    // Opening through a search has its own duration, different from the 180 after a manual toggle
    // and the 0 after seeding.
    EXPECT_EQ(sheet->expansionDuration(), 160);
    sheet->setQuery(QString()); // clearing closes nothing
    EXPECT_EQ(sheet->expandedProviders(), (QSet<QString>{"anthropic", "mistral", "openai"}));

    // Closed by hand here, yet openai is in the final set: a manual close does not survive the
    // filter changes below.
    sheet->toggleExpanded(QStringLiteral("openai"));
    EXPECT_EQ(sheet->expansionDuration(), 180);
    sheet->setFilterRaw(QStringLiteral("reasoning"));
    sheet->setFilterRaw(QStringLiteral("all")); // "all" again opens every visible section
    EXPECT_EQ(sheet->expandedProviders(), (QSet<QString>{"anthropic", "mistral", "openai", "deepseek", "groq"}));
}

TEST_F(ModelPickerTest, RecentShowsOnlyInManualModeWithEntriesAndNoSearch)
{
    open({claude}, {"anthropic"});
    EXPECT_FALSE(sheet->showsRecent()); // the store is empty
    recentsStore->record(QStringLiteral("anthropic"), QStringLiteral("claude-haiku-4-5"));
    EXPECT_TRUE(sheet->showsRecent());
    engine->setSmartRoutingEnabled(true);
    EXPECT_FALSE(sheet->showsRecent());
    engine->setSmartRoutingEnabled(false);
    sheet->setQuery(QStringLiteral("x"));
    // Routing is off and the store has an entry, so the query alone is what hides the section
    // here.
    EXPECT_FALSE(sheet->showsRecent());
}

TEST_F(ModelPickerTest, ChoosingAKeyedModelSwitchesToManualRecordsAndCloses)
{
    open({claude, openai}, {"anthropic", "openai"}, "anthropic", true);
    // Taken as a baseline, so the check below looks for a change and not for a particular total.
    const qint64 overrides = reliability->immediateOverrideCount();
    sheet->chooseModel(QStringLiteral("openai"), QStringLiteral("gpt-4o-mini"));

    // Picking a model by hand is what ends smart routing, which open had switched on.
    EXPECT_FALSE(engine->smartRoutingEnabled());
    EXPECT_EQ(engine->activeProviderID(), QStringLiteral("openai"));
    EXPECT_EQ(engine->activeModelID(), QStringLiteral("gpt-4o-mini"));
    // first() must not be called on an empty list, so the test stops here if nothing was recorded.
    ASSERT_FALSE(recentsStore->recent().isEmpty());
    EXPECT_EQ(recentsStore->recent().first(), (RecentModel{"openai", "gpt-4o-mini"}));
    EXPECT_EQ(dismissals->count(), 1);
    // An empty transcript teaches nothing; without a decision the two stores stay untouched.
    EXPECT_TRUE(routingPrefs->providerCounts().isEmpty());
    EXPECT_EQ(reliability->immediateOverrideCount(), overrides);
    EXPECT_TRUE(observations->taskOverrideCounts().isEmpty());
}

TEST_F(ModelPickerTest, ChoosingAfterARoutedReplyTeachesEachStoreOnce)
{
    open({claude, openai}, {"anthropic", "openai"}, "anthropic", true);
    ASSERT_TRUE(engine->send(QStringLiteral("Write a haiku about rain")));
    // Waits for both the reply and its task to be over, so that the choice below comes after a
    // finished run.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !engine->isRunning() && !engine->hasRunTask(); }, 10000));
    ASSERT_TRUE(engine->lastRoutingDecision().has_value());
    // Copied before the choice, because the expected key is built from it afterwards and the
    // engine may have moved on.
    const RoutingDecision decision = *engine->lastRoutingDecision();
    const qint64 overrides = reliability->immediateOverrideCount();

    sheet->chooseModel(QStringLiteral("anthropic"), QStringLiteral("claude-haiku-4-5"));
    EXPECT_EQ(reliability->immediateOverrideCount(), overrides + 1);
    // The counts are kept under task and mode joined by a bar, so the expected key is put together
    // from the recorded decision.
    const QString key = rawValue(decision.primaryTask) + QLatin1Char('|') + rawValue(decision.mode);
    EXPECT_EQ(observations->taskOverrideCounts(), (RoutingObservationStore::Counts{{key, 1}}));
    // Summed over the outer groups, so the check holds whichever group the pick was filed under. A
    // total of 1 also rules out the same pick being counted in two of them.
    qint64 picks = 0;
    for (const auto& counts : routingPrefs->providerCounts())
        picks += counts.value(QStringLiteral("anthropic"));
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(dismissals->count(), 1);
}

TEST_F(ModelPickerTest, AModelNeedingAKeyOnlyOpensKeySetup)
{
    open({claude, openai}, {"anthropic"}, "anthropic", true);
    // Tapping a row and pressing its key button have to lead to the same state, so both go through
    // the same checks. std::function lets two lambdas of different types share a list.
    const auto tryEach = QList<std::function<void()>>{
        [&] { sheet->chooseModel(QStringLiteral("openai"), QStringLiteral("o3")); },
        [&] { sheet->addKey(QStringLiteral("openai"), QStringLiteral("o3")); },
    };
    for (const auto& attempt : tryEach) {
        attempt();
        EXPECT_EQ(sheet->configureProviderID(), QStringLiteral("openai"));
        // The next line dereferences the optional, so an empty one has to end the test here.
        ASSERT_TRUE(sheet->pendingModelSelection().has_value());
        EXPECT_EQ(*sheet->pendingModelSelection(), (ChatModelPickerSheetModel::PendingModelSelection{"openai", "o3"}));
        // Nothing is applied while the key is missing: routing, active provider, recents and the
        // open picker stay as they were.
        EXPECT_TRUE(engine->smartRoutingEnabled());
        EXPECT_EQ(engine->activeProviderID(), QStringLiteral("anthropic"));
        EXPECT_TRUE(recentsStore->recent().isEmpty());
        EXPECT_EQ(dismissals->count(), 0);
        sheet->setConfigureProviderID(QString()); // closed without a key: dropped, picker stays
        EXPECT_FALSE(sheet->hasPendingSelection());
        EXPECT_EQ(dismissals->count(), 0);
    }
}

TEST_F(ModelPickerTest, APendingChoiceCompletesOnceWhenTheKeyArrives)
{
    open({claude, openai}, {"anthropic"}, "anthropic", true);
    sheet->chooseModel(QStringLiteral("openai"), QStringLiteral("o3"));
    // The key goes straight to the engine, before the sheet is told that configuration is done.
    key("openai"); // stored in the configuration sheet
    sheet->configurationDone();
    // The key arriving and the call to configurationDone could each complete the choice, but the
    // picker may ask to close just once.
    EXPECT_EQ(dismissals->count(), 1);
    EXPECT_FALSE(engine->smartRoutingEnabled());
    EXPECT_EQ(engine->activeProviderID(), QStringLiteral("openai"));
    EXPECT_EQ(engine->activeModelID(), QStringLiteral("o3"));
    EXPECT_EQ(recentsStore->recent(), (QList<RecentModel>{{"openai", "o3"}}));
    EXPECT_FALSE(sheet->hasPendingSelection());
    EXPECT_TRUE(sheet->configureProviderID().isEmpty());
    // No routed reply came before this choice, so there is no decision it could count against.
    EXPECT_TRUE(observations->taskOverrideCounts().isEmpty());
}

TEST_F(ModelPickerTest, RecentChoicesFollowWhatTheEngineStillOffers)
{
    open({claude, openai, custom}, {"anthropic", "openai"});
    // A custom model without a key waits for the sheet, and closing it completes the choice.
    sheet->selectRecent(QStringLiteral("custom"), QStringLiteral("local-llama"));
    EXPECT_EQ(sheet->configureProviderID(), QStringLiteral("custom"));
    EXPECT_EQ(dismissals->count(), 0);
    // In the earlier test this call drops a choice for openai, which still lacks its key. The
    // custom provider can be used without one, so here the choice goes through.
    sheet->setConfigureProviderID(QString());
    EXPECT_EQ(dismissals->count(), 1);
    EXPECT_EQ(engine->activeProviderID(), QStringLiteral("custom"));

    // A model no longer offered falls back to the default; a provider gone does nothing.
    sheet->selectRecent(QStringLiteral("openai"), QStringLiteral("gpt-2"));
    // "gpt-4o" is the first model of the spec, which the fixture makes the provider's default.
    EXPECT_EQ(engine->activeModelID(), QStringLiteral("gpt-4o"));
    EXPECT_EQ(dismissals->count(), 2);
    sheet->selectRecent(QStringLiteral("gone"), QStringLiteral("x"));
    // Still the provider from the previous choice, and the dismissal count stays at 2 as well.
    EXPECT_EQ(engine->activeProviderID(), QStringLiteral("openai"));
    EXPECT_EQ(dismissals->count(), 2);
    EXPECT_FALSE(sheet->hasPendingSelection());
}

TEST_F(ModelPickerTest, RowsShowSelectionKeyStateAndMemory)
{
    open({claude, openai}, {"anthropic"}, "anthropic");
    // The selected model and the one with a memory are different ones, so a mix-up of the two
    // flags would show.
    engine->setActiveModelID(QStringLiteral("claude-sonnet-4-6"));
    memory->setMemory(QStringLiteral("Be brief."), QStringLiteral("anthropic"), QStringLiteral("claude-haiku-4-5"));
    sheet->seedExpansionIfNeeded();
    // OpenAI is neither keyed nor active, so seeding leaves it closed and it would have no rows to
    // check.
    sheet->toggleExpanded(QStringLiteral("openai"));

    // Looks the section up on each call and returns a copy of its rows, so the last check sees the
    // state after routing is switched on, while haiku and sonnet keep their earlier values.
    const auto rows = [&](const QString& id) { return section(id)->rows; };
    const ModelPickerRowEntry haiku = rows("anthropic").at(0);
    const ModelPickerRowEntry sonnet = rows("anthropic").at(1);
    EXPECT_TRUE(sonnet.selected);
    EXPECT_FALSE(haiku.selected);
    EXPECT_TRUE(haiku.showsMemory);
    EXPECT_FALSE(sonnet.showsMemory);
    EXPECT_EQ(sonnet.hint, QStringLiteral("Selects this model"));
    EXPECT_FALSE(sonnet.subdued);
    EXPECT_FALSE(sonnet.badges.isEmpty());
    for (const ModelPickerRowEntry& row : rows("openai")) {
        EXPECT_TRUE(row.subdued);
        EXPECT_TRUE(row.needsKey);
        EXPECT_EQ(row.hint, QStringLiteral("Opens provider setup"));
    }
    engine->setSmartRoutingEnabled(true); // no manual selection to mark
    EXPECT_FALSE(rows("anthropic").at(1).selected);
}

TEST_F(ModelPickerTest, LoadingShowsOnlyWhileNothingIsListed)
{
    // Only a provider without models, so no section until a list arrives; the fetch fails.
    open({{"openai", "OpenAI", {}}}, {"openai"}, "openai");
    EXPECT_TRUE(sheet->showsEmptyState());
    sheet->appeared();
    // The refresh counts as running as soon as appeared() returns, before the event loop has
    // handled a reply.
    EXPECT_TRUE(sheet->isRefreshing());
    // Loading takes the place of the empty state, so the two are not shown together.
    EXPECT_TRUE(sheet->showsLoading());
    EXPECT_FALSE(sheet->showsEmptyState());
    // `lists` has no entry for this provider, so the server answers with an error and the refresh
    // ends without a model.
    ASSERT_TRUE(TestSupport::spinUntil([this] { return !sheet->isRefreshing(); }, 10000));
    EXPECT_FALSE(sheet->showsLoading());
    EXPECT_TRUE(sheet->showsEmptyState());
    EXPECT_EQ(sheet->emptyTitle(), QStringLiteral("No models in this filter"));
    // The filter is "all" and the query is empty, so there is nothing to clear.
    EXPECT_FALSE(sheet->showsClearFilters());
}

TEST_F(ModelPickerTest, EmptyStateTextsAndClearFilters)
{
    // Mistral has no key and no reasoning model, which leaves the first two filters empty while
    // "all" still has something to show.
    open({mistral}, {});
    struct Case {
        const char* filter;
        const char* query;
        const char* title;
        const char* subtitle;
    };
    // Search text decides the wording first. The two spaces in the second case do not count as a
    // search, so the text for the filter appears.
    const QList<Case> cases{
        {"connected", "", "No connected providers", "Add an API key under a provider, then models appear here."},
        {"reasoning", "  ", "No models in this filter",
         "Switch filters to explore Fast, Reasoning, Coding, or Vision models."},
        {"all", "nothing", "No matching models", "Try another search, or clear filters to browse all providers."},
    };
    for (const Case& c : cases) {
        sheet->setFilterRaw(QString::fromLatin1(c.filter));
        sheet->setQuery(QString::fromLatin1(c.query));
        EXPECT_TRUE(sheet->showsEmptyState()) << c.filter;
        EXPECT_EQ(sheet->emptyTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(sheet->emptySubtitle(), QString::fromLatin1(c.subtitle));
        EXPECT_TRUE(sheet->showsClearFilters());
        sheet->clearFilters();
        EXPECT_EQ(sheet->filter(), ModelCapabilityFilter::all);
        EXPECT_TRUE(sheet->query().isEmpty());
        // With both reset, Mistral's section is back, so the next case starts from a list that is
        // not empty.
        EXPECT_FALSE(sheet->showsEmptyState());
    }
}

TEST_F(ModelPickerTest, AListArrivingChangesOnlyItsSectionRowByRow)
{
    // Two of these are built in already, so "gpt-5-mini" is the one new model and should cause one
    // insertion. "gpt-4o-mini" is missing from the list but has to stay.
    lists.insert(QStringLiteral("openai"), {"gpt-4o", "gpt-5-mini", "o3"});
    open({claude, openai, mistral}, {"anthropic", "openai"});
    // The tester listens to the model's signals and checks them against its contents; in Fatal
    // mode an inconsistency ends the test run at once.
    QAbstractItemModelTester sectionsTester(sheet->sections(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    sheet->seedExpansionIfNeeded();
    const int openaiRow = int(sectionIDs().indexOf(QStringLiteral("openai")));
    const int claudeRow = int(sectionIDs().indexOf(QStringLiteral("anthropic")));
    // The row models are kept as pointers, so the test can see later that the section was updated
    // in place and not given a new one.
    ModelPickerRowList* openaiRows = sheet->sections()->rowsAt(openaiRow);
    ModelPickerRowList* claudeRows = sheet->sections()->rowsAt(claudeRow);
    QAbstractItemModelTester rowsTester(openaiRows, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // The spies are set up after the seeding, so they count what the refresh causes and not the
    // rows added by opening.
    QSignalSpy resets(sheet->sections(), &QAbstractItemModel::modelReset);
    QSignalSpy openaiResets(openaiRows, &QAbstractItemModel::modelReset);
    QSignalSpy openaiInserts(openaiRows, &QAbstractItemModel::rowsInserted);
    QSignalSpy claudeChanges(claudeRows, &QAbstractItemModel::dataChanged);
    QSignalSpy claudeInserts(claudeRows, &QAbstractItemModel::rowsInserted);
    QSignalSpy claudeRemovals(claudeRows, &QAbstractItemModel::rowsRemoved);

    appear();
    EXPECT_EQ(rowIDs("openai"), (QStringList{"gpt-4o", "gpt-4o-mini", "gpt-5-mini", "o3"}));
    EXPECT_EQ(openaiInserts.count(), 1);
    // A reset would make attached views discard and rebuild their items, so the change has to
    // arrive as an insertion.
    EXPECT_EQ(resets.count() + openaiResets.count(), 0);
    // Claude's own fetch fails in the same refresh, and that must not touch its rows either.
    EXPECT_EQ(claudeChanges.count() + claudeInserts.count() + claudeRemovals.count(), 0);
    EXPECT_EQ(sheet->sections()->rowsAt(openaiRow), openaiRows); // the same row model throughout

    // Moves and removals keep both models sound too.
    engine->setActiveProviderID(QStringLiteral("openai"));
    // "4o" leaves two of OpenAI's models and hides the other sections, and clearing it brings them
    // back; the testers watch both steps.
    sheet->setQuery(QStringLiteral("4o"));
    sheet->setQuery(QString());
    sheet->setFilterRaw(QStringLiteral("fast"));
    EXPECT_EQ(sectionIDs().first(), QStringLiteral("openai"));
}

TEST_F(ModelPickerTest, ClosingTheSheetMidRefreshWritesNothingAfter)
{
    stallLists = true;
    open({claude, openai}, {"anthropic", "openai"});
    sheet->appeared();
    ASSERT_TRUE(sheet->isRefreshing());
    // Waits until the server has seen a request, so the sheet really is destroyed during a fetch
    // and not before it.
    ASSERT_TRUE(TestSupport::spinUntil([this] { return server.requestCount() > 0; }, 5000));
    sheet.reset(); // the sheet goes while the fetch is in flight
    // Later requests are answered at once. `lists` is empty, so the answer is an error.
    stallLists = false;
    // The engine's refresh goes on to the next provider and ends; nothing may reach the old sheet.
    ASSERT_TRUE(TestSupport::spinUntil([this] { return server.requestCount() >= 2; }, 30000))
        << "requests: " << server.requestCount() << ", connected: "
        << QStringList(engine->connectedProviderIDs().begin(), engine->connectedProviderIDs().end())
                                  .join(QLatin1Char(','))
                                  .toStdString();
    // Runs the event loop a little longer, so that a late result still queued would be delivered
    // now, while the test can notice it.
    TestSupport::spinUntil([] { return false; }, 300);
    // Neither the stalled reply nor the error is a model list, so nothing may be stored for
    // openai.
    EXPECT_EQ(engine->fetchedModels().value(QStringLiteral("openai")), QStringList());
}

TEST_F(ModelPickerTest, TheProviderModelsPageListsWhatItIsGiven)
{
    open({claude, openai}, {"anthropic"}, "anthropic");
    engine->setActiveModelID(QStringLiteral("claude-haiku-4-5"));
    ProviderModelsPageModel page;
    QAbstractItemModelTester tester(page.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    page.setEngine(engine.get());

    page.setProviderID(QStringLiteral("anthropic"));
    page.setModels({"claude-haiku-4-5"});
    EXPECT_EQ(page.title(), QStringLiteral("Claude"));
    EXPECT_EQ(page.countText(), QStringLiteral("1")); // the list given, not the provider's two
    ASSERT_EQ(page.rows()->items().size(), 1);
    EXPECT_TRUE(page.rows()->items().at(0).selected);
    engine->setSmartRoutingEnabled(true);
    // The active model has not changed, but under smart routing there is no manual choice to mark.
    EXPECT_FALSE(page.rows()->items().at(0).selected);
    engine->setSmartRoutingEnabled(false);

    // Without a key: every row subdued, none selected, no "Add API key" in the row menu.
    engine->setActiveProviderID(QStringLiteral("openai"));
    // "o3" is the active model of the active provider, so the missing key is what keeps its row
    // from being selected below.
    engine->setActiveModelID(QStringLiteral("o3"));
    page.setProviderID(QStringLiteral("openai"));
    page.setModels({"gpt-4o", "o3"});
    for (const ModelPickerRowEntry& row : page.rows()->items()) {
        EXPECT_TRUE(row.subdued);
        EXPECT_FALSE(row.selected);
        // Here the page differs from the picker, where rows of a provider without a key have
        // needsKey set.
        EXPECT_FALSE(row.needsKey);
    }

    // A provider no longer offered.
    page.setProviderID(QStringLiteral("gone"));
    EXPECT_EQ(page.title(), QStringLiteral("Models"));
    EXPECT_FALSE(page.providerFound());
    // The models given earlier are still set on the page, but without a provider they produce no
    // rows.
    EXPECT_TRUE(page.rows()->items().isEmpty());
}

TEST(RoutingProfileTextsTest, OneTitleAndDescriptionPerProfileInOrder)
{
    // Titles and raw values are matched by position, so the two lists have to be changed together:
    // "Budget" stands for lowestCost and "Best" for highestQuality.
    EXPECT_EQ(RoutingProfileTexts::titles(), (QStringList{"Balanced", "Fast", "Budget", "Best", "Coding", "Private"}));
    EXPECT_EQ(RoutingProfileTexts::rawValues(),
              (QStringList{"balanced", "fastest", "lowestCost", "highestQuality", "coding", "privateFirst"}));
    EXPECT_EQ(RoutingProfileTexts::description(RoutingStrategy::Fastest),
              QStringLiteral("Low time-to-first-token with sufficient quality"));
    EXPECT_EQ(RoutingProfileTexts::description(RoutingStrategy::PrivateFirst),
              QStringLiteral("Prefer local/custom, then approved direct providers"));
    // Older stored names land on their profile; unknown text on the balanced one.
    EXPECT_EQ(RoutingProfileTexts::storedIndex(QStringLiteral("Budget Mode")), 2);
    EXPECT_EQ(RoutingProfileTexts::storedDescription(QStringLiteral("whatever")),
              QStringLiteral("Strong quality, responsive streaming, reasonable cost"));
}
