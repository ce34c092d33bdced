/*
 * Drives the provider key page's model through the calls a user's clicks and typing would make,
 * then checks the result in its rows, the keyring, the preferences, the haptics and the request
 * count. The fixture builds an engine for a given set of provider ids and binds the page to it, so
 * each test starts with makePage. A key travels from draft to submit to the keyring and then shows
 * up as a connected row, with a model refresh following on the event loop. The custom endpoint
 * differs: it needs a usable base URL as well as a key, and that URL lives in the preferences.
 */
#include "ProviderSetupFixture.h"

#include "chat/Keychain.h"
#include "chat/ProviderBrand.h"
#include "chat/ProviderID.h"
#include "ui/models/ProviderManagementModel.h"

#include <QSignalSpy>
#include <QThreadPool>

namespace {
class ProviderManagementModelTest : public ProviderSetupFixture {
protected:
    // Must run before the page is used. The page gets a plain pointer while the fixture's smart
    // pointer keeps ownership, so calling this again, as the base URL table below does, moves the
    // same page onto a new engine.
    void makePage(const QStringList& ids = {"openai", "deepseek"})
    {
        makeEngine(ids);
        page.setEngine(engine.get());
    }
    // An entry missing from the row map also reads as false here, because an absent value gives an
    // invalid QVariant.
    bool expanded(const QString& id) const { return page.row(id).value(QStringLiteral("isExpanded")).toBool(); }
    bool connected(const QString& id) const { return page.row(id).value(QStringLiteral("isConnected")).toBool(); }
    ProviderManagementModel page;
};
}

TEST_F(ProviderManagementModelTest, AtMostOneRowIsOpen)
{
    makePage();
    page.toggle(QStringLiteral("openai"));
    EXPECT_TRUE(expanded(QStringLiteral("openai")));
    page.toggle(QStringLiteral("deepseek"));
    EXPECT_FALSE(expanded(QStringLiteral("openai")));
    EXPECT_TRUE(expanded(QStringLiteral("deepseek")));
    // Toggling the row that is already open closes it; an empty expandedKeyID means that no row is
    // open.
    page.toggle(QStringLiteral("deepseek"));
    EXPECT_EQ(page.expandedKeyID(), QString());
}

TEST_F(ProviderManagementModelTest, SavedKeyClosesTheRowEmptiesTheDraftAndRefreshesThatProvider)
{
    makePage();
    page.toggle(QStringLiteral("openai"));
    // The blanks and line feed that often come along with a paste must not reach the keyring: this
    // draft is stored as "sk-pasted".
    page.setDraft(QStringLiteral("openai"), QStringLiteral("  sk-pasted \n"));
    // A draft belongs to its provider, even while that provider's row is closed. Saving the openai
    // key must leave this one alone.
    page.setDraft(QStringLiteral("deepseek"), QStringLiteral("kept draft"));
    page.submit(QStringLiteral("openai"));

    EXPECT_EQ(keychain.read(Keychain::service(), QStringLiteral("llm_key_openai")).data, QByteArray("sk-pasted"));
    EXPECT_EQ(page.expandedKeyID(), QString());
    EXPECT_EQ(page.draft(QStringLiteral("openai")), QString());
    EXPECT_EQ(page.draft(QStringLiteral("deepseek")), QStringLiteral("kept draft"));
    EXPECT_TRUE(connected(QStringLiteral("openai")));
    EXPECT_EQ(haptics.count(Haptics::Pattern::Generic), 1);
    // The refresh answers later through the event loop, so the test spins until the list of 12
    // models is in. This also settles the request count before it is noted further down.
    EXPECT_TRUE(TestSupport::spinUntil([&] { return engine->fetchedModels().value(QStringLiteral("openai")).size() == 12; }));
    EXPECT_EQ(page.row(QStringLiteral("openai")).value(QStringLiteral("accessibleName")).toString(),
              ProviderBrand::definition(QStringLiteral("openai")).accessibilityLabel + QStringLiteral(", connected"));
    EXPECT_EQ(page.row(QStringLiteral("deepseek")).value(QStringLiteral("accessibleName")).toString(),
              ProviderBrand::definition(QStringLiteral("deepseek")).accessibilityLabel + QStringLiteral(", API key required"));

    // Reopened: empty, connected; "Clear" deletes, closes, no haptic, no refresh.
    page.toggle(QStringLiteral("openai"));
    EXPECT_EQ(page.draft(QStringLiteral("openai")), QString());
    // Noted after the refresh has answered, so a higher count later can only come from something
    // that followed.
    const int requests = server.requestCount();
    page.clearKey(QStringLiteral("openai"));
    EXPECT_FALSE(connected(QStringLiteral("openai")));
    EXPECT_EQ(page.expandedKeyID(), QString());
    // Still the one haptic from the save; clearing adds none.
    EXPECT_EQ(haptics.count(Haptics::Pattern::Generic), 1);
    // The condition is never true, so this spins for the whole 50 ms and gives an unwanted refresh
    // time to reach the server. Comparing the counts at once would miss it.
    TestSupport::spinUntil([] { return false; }, 50);
    EXPECT_EQ(server.requestCount(), requests);
}

TEST_F(ProviderManagementModelTest, BlankDraftNeverCommits)
{
    makePage();
    page.toggle(QStringLiteral("openai"));
    for (const QString& draft : {QString(), QStringLiteral("  "), QStringLiteral("\n \t")}) {
        page.setDraft(QStringLiteral("openai"), draft);
        EXPECT_FALSE(page.canSave(QStringLiteral("openai")));
        // Submitted even though canSave is false: the model has to refuse a blank draft itself and
        // not rely on a disabled button.
        page.submit(QStringLiteral("openai"));
    }
    EXPECT_TRUE(engine->connectedProviderIDs().isEmpty());
    EXPECT_TRUE(expanded(QStringLiteral("openai")));
}

TEST_F(ProviderManagementModelTest, RefusedOrMissingKeyringShowsTheAlertAndKeepsTheRow)
{
    makePage();
    page.toggle(QStringLiteral("deepseek"));
    // The row is opened once, before the loop, so the second pass also depends on the first
    // failure having left it open.
    for (const bool unavailable : {false, true}) {
        SCOPED_TRACE(unavailable ? "no keyring" : "refused");
        // Exactly one kind of failure is active per pass: first a keyring that refuses writes,
        // then one that is not there.
        keychain.failWrites = !unavailable;
        keychain.unavailable = unavailable;
        page.setDraft(QStringLiteral("deepseek"), QStringLiteral("sk-typed"));
        page.submit(QStringLiteral("deepseek"));
        ASSERT_TRUE(page.hasKeyError());
        EXPECT_EQ(page.keyError(), unavailable
                      ? QStringLiteral("No system keyring is available, so the key was not saved. Start the desktop keyring service and try again.")
                      : QStringLiteral("The system keyring refused the write. Check that it is unlocked and try again."));
        page.dismissError(); // "OK"
        EXPECT_FALSE(page.hasKeyError());
        EXPECT_TRUE(expanded(QStringLiteral("deepseek")));
        // The typed key outlives the failure, so the user can try again without pasting it a
        // second time.
        EXPECT_EQ(page.draft(QStringLiteral("deepseek")), QStringLiteral("sk-typed"));
        EXPECT_TRUE(engine->connectedProviderIDs().isEmpty());
        // Counts events of every pattern, so neither opening the row nor a failed save may give a
        // haptic.
        EXPECT_EQ(haptics.events().size(), 0);
    }
}

TEST_F(ProviderManagementModelTest, CustomEndpointSection)
{
    makePage({"openai", "custom"});
    // The custom endpoint has its own section, so it is left out of the ordinary list although the
    // engine has it. Connecting it at the end of the test does not change that.
    EXPECT_EQ(page.providerIDs(), QStringList{"openai"});
    page.setCustomBaseURL(QString());
    EXPECT_EQ(page.customFooter(), QStringLiteral("Currently not set"));
    // Created after the first write so that it counts just the two edits that follow.
    QSignalSpy footer(&page, &ProviderManagementModel::customChanged);
    page.setCustomBaseURL(QStringLiteral("h"));
    // The trailing blank is kept in the preference and in the footer. Trimming happens when the
    // address is used, not while it is being typed.
    page.setCustomBaseURL(QStringLiteral("ht "));
    EXPECT_EQ(footer.count(), 2);
    EXPECT_EQ(prefs.stringValue(AgentEngine::Keys::customBaseURL), QStringLiteral("ht "));
    EXPECT_EQ(page.customFooter(), QStringLiteral("Currently ht "));
    page.setCustomModel(QStringLiteral(" my-model"));
    EXPECT_EQ(prefs.stringValue(AgentEngine::Keys::customModel), QStringLiteral(" my-model"));

    // The row's value: an unreadable base URL falls back to the default public one.
    page.setCustomBaseURL(QStringLiteral("http://[bad"));
    // The bracket opens an IPv6 host that is never closed, so the text does not parse as a URL and
    // the provider gets the default address. The model name is passed on as typed, leading blank
    // included.
    auto custom = page.customProvider();
    EXPECT_EQ(custom->id(), QStringLiteral("custom"));
    EXPECT_EQ(custom->baseURL(), QUrl(AgentEngine::defaultCustomBaseURL()));
    EXPECT_EQ(custom->defaultModel(), QStringLiteral(" my-model"));
    EXPECT_EQ(page.row(QStringLiteral("custom")).value(QStringLiteral("title")).toString(), QStringLiteral("Custom"));

    // With an address a request can go to, its key connects it.
    page.setCustomBaseURL(QStringLiteral("http://127.0.0.1:8080/v1"));
    EXPECT_EQ(page.row(QStringLiteral("custom")).value(QStringLiteral("subtitle")).toString(), QStringLiteral("Custom endpoint"));
    // A usable address alone is not enough; the row connects once the key below is saved.
    EXPECT_FALSE(connected(QStringLiteral("custom")));
    page.setDraft(QStringLiteral("custom"), QStringLiteral("sk-c"));
    page.submit(QStringLiteral("custom"));
    EXPECT_TRUE(connected(QStringLiteral("custom")));
    EXPECT_EQ(page.providerIDs(), QStringList{"openai"});
}

// Whatever is typed is stored as typed; the field only says when it is not an address.
TEST_F(ProviderManagementModelTest, BaseURLThatIsNotAnAddressIsStoredAndFlagged)
{
    struct Case {
        const char* typed;
        bool flagged;
    };
    const Case cases[] = {
        {"", false},
        {"http://127.0.0.1:8080/v1", false},
        {"HTTPS://api.example.com/v1", false},
        {"not a url", true},
        {"notaurl", true},
        {"api.example.com/v1", true},
        {"ftp://example.com/v1", true},
        {"https://", true},
        {"http://[bad", true},
        {"file:///etc/passwd", true},
        // Blanks around an address are trimmed, not flagged.
        {" https://api.example.com/v1", false},
        {"http://127.0.0.1:8080/v1  \n", false},
    };
    makePage({"openai", "custom"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        page.setCustomBaseURL(typed);
        // Nothing stored and an empty text are one: the endpoint has no address.
        EXPECT_EQ(prefs.stringValue(AgentEngine::Keys::customBaseURL).value_or(QString()), typed);
        EXPECT_EQ(page.customBaseURLProblem().isEmpty(), !c.flagged);
    }
    // The table ends on a good address, so a bad one is set again to read the message.
    page.setCustomBaseURL(QStringLiteral("not a url"));
    EXPECT_EQ(page.customBaseURLProblem(), QStringLiteral("Not a valid address. Enter a URL that starts with http:// or https://."));
}

// A key kept in the keyring while the base URL is gone from the settings (reset, a new home on the
// same keyring) connects nothing: the row asks for a base URL and keeps "Clear"; the field is
// empty, with the public address only as its placeholder.
TEST_F(ProviderManagementModelTest, CustomKeyWithoutAStoredBaseURLAsksForOne)
{
    const struct {
        const char* name;
        bool key;
        const char* stored; // nullptr: nothing stored
        bool connected;
        const char* subtitle;
        const char* status;
    } cases[] = {
        {"no key, no address", false, nullptr, false, "Custom endpoint", "API key required"},
        {"a key, no address", true, nullptr, false, "Not connected: enter a base URL", "not connected: enter a base URL"},
        {"a key, an address of blanks", true, "  ", false, "Not connected: enter a base URL", "not connected: enter a base URL"},
        {"a key and an address", true, "http://127.0.0.1:8080/v1", true, "Custom endpoint", "connected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The preferences outlive each pass, so the previous case's address has to go first. A
        // null case then leaves the setting absent, which differs from the stored blanks of the
        // third case.
        prefs.remove(AgentEngine::Keys::customBaseURL);
        if (c.stored)
            prefs.setValue(AgentEngine::Keys::customBaseURL, QString::fromUtf8(c.stored));
        // Written straight to the keyring, before the engine exists, so that the engine meets the
        // key as one left from an earlier run.
        ASSERT_TRUE(Keychain::set(c.key ? std::optional<QString>(QStringLiteral("sk-private")) : std::nullopt,
                                  ProviderID::keyName(QStringLiteral("custom"))));
        // Without this, an answer remembered from the previous case, such as "no key" from the
        // first, could hide the key just stored.
        ProviderCredentials::resetCachesForTesting();
        makePage({"openai", "custom"});
        // The order matters: the pool's work has to finish before its answer can be delivered by
        // processEvents. Read earlier, the row might not know about the key yet.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents(); // the start-up warm-up's answer
        EXPECT_EQ(page.customBaseURL(), c.stored ? QString::fromUtf8(c.stored) : QString());
        EXPECT_EQ(page.customBaseURLPlaceholder(), QStringLiteral("https://api.openai.com/v1"));
        EXPECT_EQ(connected(QStringLiteral("custom")), c.connected);
        const QVariantMap row = page.row(QStringLiteral("custom"));
        EXPECT_EQ(row.value(QStringLiteral("isConnected")).toBool(), c.connected);
        EXPECT_EQ(row.value(QStringLiteral("subtitle")).toString(), QString::fromUtf8(c.subtitle));
        // A problem means a key that cannot be used. With neither key nor address the row is
        // merely not set up, so it shows none.
        EXPECT_EQ(row.value(QStringLiteral("hasProblem")).toBool(), c.key && !c.connected);
        // Depends on the key alone, so a key that connects nothing can still be removed.
        EXPECT_EQ(row.value(QStringLiteral("canClear")).toBool(), c.key);
        EXPECT_EQ(row.value(QStringLiteral("accessibleName")).toString(),
                  QStringLiteral("Custom OpenAI-compatible endpoint, ") + QString::fromUtf8(c.status));
    }
}

// A key does not connect an endpoint that has no web address; its row says why and keeps "Clear".
TEST_F(ProviderManagementModelTest, CustomRowWithABadAddressIsNotConnectedAndSaysWhy)
{
    makePage({"openai", "custom"});
    page.setCustomBaseURL(QStringLiteral("file:///etc/passwd"));
    page.setDraft(QStringLiteral("custom"), QStringLiteral("sk-c"));
    // The key is accepted and stored despite the bad address; only the connection is withheld.
    page.submit(QStringLiteral("custom"));
    const QVariantMap row = page.row(QStringLiteral("custom"));
    EXPECT_FALSE(row.value(QStringLiteral("isConnected")).toBool());
    EXPECT_TRUE(row.value(QStringLiteral("canClear")).toBool());
    EXPECT_EQ(row.value(QStringLiteral("subtitle")).toString(),
              QStringLiteral("Not connected: the base URL is not an http(s) address"));
    EXPECT_EQ(row.value(QStringLiteral("accessibleName")).toString(),
              ProviderBrand::definition(QStringLiteral("custom")).accessibilityLabel
                  + QStringLiteral(", not connected: the base URL is not an http(s) address"));

    page.setCustomBaseURL(QStringLiteral(" http://127.0.0.1:8080/v1 "));
    // Correcting the address is enough, because the key is already stored. The blanks around it
    // are gone from the URL the provider uses.
    EXPECT_TRUE(connected(QStringLiteral("custom")));
    EXPECT_EQ(page.customProvider()->baseURL(), QUrl(QStringLiteral("http://127.0.0.1:8080/v1")));
}

TEST_F(ProviderManagementModelTest, EachAppearanceRefreshesEveryProviderWithAKey)
{
    makePage();
    // Set through the engine and not the page, after makePage, so the page was bound before either
    // key existed.
    ASSERT_TRUE(engine->setProviderAPIKey(QStringLiteral("sk-a"), QStringLiteral("openai")));
    ASSERT_TRUE(engine->setProviderAPIKey(QStringLiteral("sk-b"), QStringLiteral("deepseek")));
    page.appeared();
    // Two providers with a key make two requests. They arrive through the event loop, hence the
    // spin.
    EXPECT_TRUE(TestSupport::spinUntil([&] { return server.requestCount() == 2; }));
}
