/*
 * Tests the list of providers offered for connection, over an engine built by
 * ProviderSetupFixture. Most tests call makeSheet, which builds the engine, attaches it and
 * evaluates, and then read rows, load state or the rules for leaving. Storing or removing a key on
 * the engine has to show on the sheet without a further call to it. Where a test swaps engines, it
 * first detaches the sheet with setEngine(nullptr), so that the sheet does not hold the engine
 * being replaced.
 */
#include "ProviderSetupFixture.h"

#include "ui/models/ConnectProviderSheetModel.h"

#include "chat/ProviderBrand.h"
#include "ui/models/ProviderPrivacy.h"

#include <QSignalSpy>

namespace {
class ConnectProviderSheetModelTest : public ProviderSetupFixture {
protected:
    // With no ids the fixture's default set is used, which the tests below expect to be twelve
    // providers.
    void makeSheet(const QStringList& ids = {})
    {
        makeEngine(ids);
        sheet.setEngine(engine.get());
        sheet.evaluate();
    }
    // The search text stays set afterwards. A later call replaces it, but a test that wants the
    // full list back has to clear it.
    QStringList visibleFor(const QString& query)
    {
        sheet.setSearchText(query);
        return sheet.visibleProviderIDs();
    }
    ConnectProviderSheetModel sheet;
};
}

TEST_F(ConnectProviderSheetModelTest, SearchShowsFromEightProviders)
{
    makeSheet({"a1", "a2", "a3", "a4", "a5", "a6", "a7"});
    EXPECT_FALSE(sheet.showsSearch());
    EXPECT_EQ(sheet.visibleCount(), 7);
    // Detached before makeSheet replaces the engine; the count then goes from seven to eight, the
    // first size that shows the search field.
    sheet.setEngine(nullptr);
    makeSheet({"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"});
    EXPECT_TRUE(sheet.showsSearch());
}

TEST_F(ConnectProviderSheetModelTest, QueryMatchesNameDescriptionThenHostInEngineOrder)
{
    makeSheet();
    const QStringList all = {"anthropic", "openai", "deepseek", "grok", "mistral", "openrouter", "longcat",
                             "groq", "opencode", "qwen-code", "kimi-code", "gemini"};
    // The later expectations are built from this list, so the test ends here if the engine's order
    // differs.
    ASSERT_EQ(sheet.visibleProviderIDs(), all);
    EXPECT_EQ(sheet.loadState(), ConnectProviderSheetModel::LoadState::Loaded);
    EXPECT_EQ(visibleFor(QStringLiteral(" \n  ")), all);
    // Other providers may match through their description or host, so only the first place and the
    // absence of "anthropic" are checked.
    EXPECT_EQ(visibleFor(QStringLiteral("OPENAI")).first(), QStringLiteral("openai"));
    EXPECT_FALSE(visibleFor(QStringLiteral("OPENAI")).contains(QStringLiteral("anthropic")));

    // A word only in one description, a text only in one short host.
    const auto only = [&](const QString& id, auto text) {
        // One match in another provider is enough to fail, so the result is true when the text
        // fits this id alone.
        for (const QString& other : all)
            if (other != id && (text(other)))
                return false;
        return text(id);
    };
    QString descriptionWord;
    // The word is taken from the current description instead of being written here, so rewording
    // the description does not break the test while it still has a word of its own.
    for (const QString& word : ProviderBrand::description(QStringLiteral("mistral")).split(QLatin1Char(' '))) {
        const QString w = word.trimmed().remove(QLatin1Char('.')).remove(QLatin1Char(','));
        // Words of four letters or fewer are skipped. Description, host and friendly name are
        // joined in the predicate, so a word found here can match no other provider by one of
        // them.
        if (w.size() > 4 && only(QStringLiteral("mistral"), [&](const QString& id) {
                return ProviderBrand::description(id).contains(w, Qt::CaseInsensitive)
                    || ProviderPrivacy::shortHost(id).contains(w, Qt::CaseInsensitive)
                    || ProviderBrand::friendlyNameForID(id).contains(w, Qt::CaseInsensitive);
            })) {
            descriptionWord = w;
            break;
        }
    }
    ASSERT_FALSE(descriptionWord.isEmpty()) << "no word only in the description";
    // The predicate would also accept a word from Mistral's own name, and then the query would
    // prove nothing about descriptions.
    ASSERT_FALSE(ProviderBrand::friendlyNameForID(QStringLiteral("mistral")).contains(descriptionWord, Qt::CaseInsensitive));
    EXPECT_EQ(visibleFor(descriptionWord.toUpper()), QStringList{"mistral"});

    const QString host = ProviderPrivacy::shortHost(QStringLiteral("longcat"));
    // Makes sure that the match below cannot come from LongCat's description.
    ASSERT_FALSE(ProviderBrand::description(QStringLiteral("longcat")).contains(host, Qt::CaseInsensitive));
    EXPECT_EQ(visibleFor(host), QStringList{"longcat"});

    // Several matches keep the engine's order.
    const QStringList code = visibleFor(QStringLiteral("code"));
    QStringList ordered = all;
    // The expected list is the full list cut down to the matches, so the comparison tests their
    // order and not which providers match.
    ordered.removeIf([&](const QString& id) { return !code.contains(id); });
    EXPECT_EQ(code, ordered);
    // With fewer than two matches the order check above would pass without testing anything.
    EXPECT_GE(code.size(), 2);

    EXPECT_TRUE(visibleFor(QStringLiteral("zzz-no-such")).isEmpty());
    EXPECT_EQ(sheet.rowCount(), 0);
    sheet.clearSearch();
    EXPECT_EQ(sheet.visibleProviderIDs(), all);
}

TEST_F(ConnectProviderSheetModelTest, RowsFollowTheConnectedSet)
{
    makeSheet();
    const QModelIndex openai = sheet.index(1);
    ASSERT_EQ(sheet.data(openai, ConnectProviderSheetModel::ProviderIDRole).toString(), QStringLiteral("openai"));
    const QString label = ProviderBrand::definition(QStringLiteral("openai")).accessibilityLabel;
    EXPECT_FALSE(sheet.data(openai, ConnectProviderSheetModel::IsConnectedRole).toBool());
    EXPECT_EQ(sheet.data(openai, ConnectProviderSheetModel::AccessibleNameRole).toString(), label + QStringLiteral(", not connected"));
    ASSERT_TRUE(engine->setProviderAPIKey(QStringLiteral("sk-x"), QStringLiteral("openai")));
    // The index is fetched again because a plain QModelIndex is not meant to be kept across model
    // changes.
    EXPECT_TRUE(sheet.data(sheet.index(1), ConnectProviderSheetModel::IsConnectedRole).toBool());
    EXPECT_EQ(sheet.data(sheet.index(1), ConnectProviderSheetModel::AccessibleNameRole).toString(), label + QStringLiteral(", connected"));
}

TEST_F(ConnectProviderSheetModelTest, ShownBeforeTheEngineArrivesListsProvidersWhenItDoes)
{
    // The chat builds and shows the sheet first and hands it the engine afterwards.
    sheet.evaluate();
    EXPECT_EQ(sheet.loadState(), ConnectProviderSheetModel::LoadState::Loading);
    makeEngine({});
    // The earlier evaluate() found no engine and stayed at Loading; attaching one completes that
    // waiting request.
    sheet.setEngine(engine.get());
    EXPECT_EQ(sheet.loadState(), ConnectProviderSheetModel::LoadState::Loaded);
    EXPECT_EQ(sheet.visibleCount(), 12);

    // Evaluated once: another engine later does not evaluate again by itself.
    sheet.setEngine(nullptr);
    makeEngine({"custom"});
    sheet.setEngine(engine.get());
    // A fresh evaluation of "custom" alone would give Empty, as the next test shows, so Loaded
    // means that none took place.
    EXPECT_EQ(sheet.loadState(), ConnectProviderSheetModel::LoadState::Loaded);
}

TEST_F(ConnectProviderSheetModelTest, EmptyCatalogueAndTryAgain)
{
    makeSheet({"custom"}); // the custom endpoint never takes a key here
    EXPECT_EQ(sheet.loadState(), ConnectProviderSheetModel::LoadState::Empty);
    sheet.setEngine(nullptr);
    makeEngine({"only"});
    sheet.setEngine(engine.get());
    // The new engine has a provider that can be listed, yet the state stays Empty until evaluate()
    // is called.
    EXPECT_EQ(sheet.loadState(), ConnectProviderSheetModel::LoadState::Empty);
    QSignalSpy states(&sheet, &ConnectProviderSheetModel::loadStateChanged);
    sheet.evaluate(); // "Try Again": loading, then loaded at once
    EXPECT_EQ(states.count(), 2);
    EXPECT_EQ(sheet.loadState(), ConnectProviderSheetModel::LoadState::Loaded);
}

TEST_F(ConnectProviderSheetModelTest, LeavingAndInteractiveDismissal)
{
    makeSheet();
    QSignalSpy skipped(&sheet, &ConnectProviderSheetModel::skipped);
    QSignalSpy close(&sheet, &ConnectProviderSheetModel::closeRequested);
    EXPECT_EQ(sheet.leaveTitle(), QStringLiteral("Close"));
    EXPECT_TRUE(sheet.interactiveDismissDisabled());
    ASSERT_TRUE(engine->setProviderAPIKey(QStringLiteral("sk-x"), QStringLiteral("groq")));
    EXPECT_FALSE(sheet.interactiveDismissDisabled());
    // nullopt removes the key, and with no provider connected the sheet blocks dismissal again.
    ASSERT_TRUE(engine->setProviderAPIKey(std::nullopt, QStringLiteral("groq")));
    EXPECT_TRUE(sheet.interactiveDismissDisabled());
    // Permission to skip lifts the block on its own, with no key stored.
    sheet.setAllowsSkip(true);
    EXPECT_FALSE(sheet.interactiveDismissDisabled());
    EXPECT_EQ(sheet.leaveTitle(), QStringLiteral("Not now"));
    sheet.leave();
    EXPECT_EQ(skipped.count(), 1);
    EXPECT_EQ(close.count(), 1);
}
