#include "ProviderSetupFixture.h"

#include "LogLines.h"

#include "chat/Keychain.h"
#include "chat/ProviderBrand.h"
#include "platform/AppPaths.h"
#include "ui/models/ConnectProviderSheetModel.h"
#include "ui/models/ProviderManagementModel.h"
#include "ui/models/ProviderCredentialSetupModel.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>

namespace {
class ProviderCredentialSetupTest : public ProviderSetupFixture {
protected:
    std::unique_ptr<ProviderCredentialSetupModel> makePage(const QString& id)
    {
        auto page = std::make_unique<ProviderCredentialSetupModel>();
        page->setEngine(engine.get());
        page->setProviderID(id);
        return page;
    }
    bool saveAndWait(ProviderCredentialSetupModel& page)
    {
        page.save();
        return TestSupport::spinUntil([&] { return !page.isSaving(); });
    }
};
}

TEST_F(ProviderCredentialSetupTest, SavedKeyIsTrimmedActivatesTheProviderAndCountsTheFreshList)
{
    makeEngine();
    prefs.setValue(AgentEngine::Keys::smartRoutingEnabled, false);
    prefs.setValue(AgentEngine::Keys::activeModelID, QStringLiteral("kept-model"));
    auto page = makePage(QStringLiteral("deepseek"));
    QSignalSpy connected(page.get(), &ProviderCredentialSetupModel::connected);
    EXPECT_EQ(page->saveTitle(), QStringLiteral("Save and Verify"));

    page->setKeyDraft(QStringLiteral("  sk-fresh-123 \n"));
    ASSERT_TRUE(page->canSave());
    ASSERT_TRUE(saveAndWait(*page));

    EXPECT_EQ(keychain.read(Keychain::service(), QStringLiteral("llm_key_deepseek")).data, QByteArray("sk-fresh-123"));
    EXPECT_EQ(page->statusMessage(), QStringLiteral("Connected. 12 models available."));
    EXPECT_FALSE(page->statusIsError());
    EXPECT_EQ(page->keyDraft(), QString());
    EXPECT_EQ(engine->activeProviderID(), QStringLiteral("deepseek"));
    EXPECT_TRUE(engine->smartRoutingEnabled());
    EXPECT_EQ(engine->activeModelID(), QStringLiteral("kept-model"));
    EXPECT_EQ(connected.count(), 1);
    EXPECT_EQ(haptics.count(Haptics::Pattern::Generic), 1);
    EXPECT_EQ(page->saveTitle(), QStringLiteral("Update and Verify"));
    // The verification request is the only place the key goes.
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests().first().header("Authorization"), QByteArray("Bearer sk-fresh-123"));
}

// The result line judges what this save's check found, never an earlier list: only a fetched
// list confirms the key. A refused key or an unreachable provider keeps the key stored but is an
// error on the page, which stays open (the sheet is not told of a connection).
TEST_F(ProviderCredentialSetupTest, ResultLineReportsWhatThisSavesCheckFound)
{
    struct Case {
        const char* id;
        int cachedCount; // a list fetched before with a good key; 0: none
        int status;      // the list's reply; 0: the connection is closed without a reply
        int count;
        QString expected;
        bool isError;
    };
    const QList<Case> cases = {
        {"openai", 0, 200, 1, QStringLiteral("Connected. 1 models available."), false}, // one model
        {"deepseek", 0, 200, 0, QStringLiteral("Key saved. You can start chatting."), false}, // an empty list
        {"grok", 0, 500, 0, QStringLiteral("Key saved. You can start chatting."), false},     // a server error
        {"groq", 12, 401, 12, QStringLiteral("Key saved, but GROQ refused it. Check the key and save it again."), true},
        {"mistral", 0, 403, 0, QStringLiteral("Key saved, but MISTRAL refused it. Check the key and save it again."), true},
        {"openrouter", 12, 0, 0,
         QStringLiteral("Key saved, but it could not be checked: OPENROUTER could not be reached."), true},
    };
    makeEngine({"openai", "deepseek", "mistral", "groq", "grok", "openrouter"});
    server.setHandler([this](const FakeProviderServer::Request&) {
        if (modelStatus == 0) {
            FakeProviderServer::Reply dropped = FakeProviderServer::Reply::json(200, "{\"data\":[");
            dropped.dropAfterChunks = true;
            return dropped;
        }
        if (modelStatus != 200)
            return FakeProviderServer::Reply::json(modelStatus, R"({"error":{"message":"bad key"}})");
        QJsonArray data;
        for (int i = 0; i < modelCount; ++i)
            data.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("model-%1").arg(i)}});
        return FakeProviderServer::Reply::json(200, QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson());
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id);
        modelStatus = 200;
        if (c.cachedCount) {
            modelCount = c.cachedCount;
            auto first = makePage(id);
            first->setKeyDraft(QStringLiteral("sk-good"));
            ASSERT_TRUE(saveAndWait(*first));
            ASSERT_EQ(engine->fetchedModels().value(id).size(), c.cachedCount);
        }
        modelStatus = c.status;
        modelCount = c.count;
        ConnectProviderSheetModel sheet;
        sheet.setEngine(engine.get());
        sheet.open(id);
        auto page = makePage(id);
        page->setSheet(&sheet);
        QSignalSpy connected(page.get(), &ProviderCredentialSetupModel::connected);
        page->setKeyDraft(QStringLiteral("sk-next"));
        ASSERT_TRUE(saveAndWait(*page));
        EXPECT_EQ(page->statusMessage(), c.expected);
        EXPECT_EQ(page->statusIsError(), c.isError);
        // Saved whatever the check found.
        EXPECT_EQ(keychain.read(Keychain::service(), QStringLiteral("llm_key_") + id).data, QByteArray("sk-next"));
        EXPECT_TRUE(page->isConnected());
        EXPECT_EQ(page->keyDraft(), QString());
        EXPECT_EQ(connected.count(), c.isError ? 0 : 1);
        EXPECT_EQ(sheet.navigationPath(), c.isError ? QStringList{id} : QStringList{});
    }
}

TEST_F(ProviderCredentialSetupTest, AnthropicHasNoLiveListAndFallsBackToTheBrandName)
{
    makeEngine({});
    auto page = makePage(QStringLiteral("anthropic"));
    EXPECT_EQ(page->displayName(), ProviderBrand::friendlyName(*engine->provider(QStringLiteral("anthropic"))));
    page->setKeyDraft(QStringLiteral("sk-ant-test"));
    ASSERT_TRUE(saveAndWait(*page));
    EXPECT_EQ(page->statusMessage(), QStringLiteral("Key saved. You can start chatting."));

    auto unknown = makePage(QStringLiteral("nowhere"));
    EXPECT_EQ(unknown->displayName(), QStringLiteral("nowhere"));
}

TEST_F(ProviderCredentialSetupTest, BlankDraftNeverSaves)
{
    makeEngine();
    auto page = makePage(QStringLiteral("openai"));
    for (const QString& draft : {QString(), QStringLiteral("   "), QStringLiteral(" \n\t ")}) {
        page->setKeyDraft(draft);
        EXPECT_FALSE(page->canSave());
        page->save();
        EXPECT_FALSE(page->isSaving());
    }
    EXPECT_TRUE(engine->connectedProviderIDs().isEmpty());
    EXPECT_EQ(haptics.events().size(), 0);
}

TEST_F(ProviderCredentialSetupTest, RefusedOrMissingKeyringKeepsTheDraftAndChangesNothing)
{
    const QString refused = QStringLiteral("The system keyring refused the write. Check that it is unlocked and try again.");
    const QString none = QStringLiteral("No system keyring is available, so the key was not saved. "
                                        "Start the desktop keyring service and try again.");
    makeEngine();
    for (const bool unavailable : {false, true}) {
        SCOPED_TRACE(unavailable ? "no keyring" : "refused");
        keychain.failWrites = !unavailable;
        keychain.unavailable = unavailable;
        prefs.setValue(AgentEngine::Keys::smartRoutingEnabled, false);
        auto page = makePage(QStringLiteral("openai"));
        QSignalSpy connected(page.get(), &ProviderCredentialSetupModel::connected);
        page->setKeyDraft(QStringLiteral(" sk-typed "));
        page->save();
        EXPECT_FALSE(page->isSaving());
        EXPECT_TRUE(page->canSave());
        EXPECT_TRUE(page->statusIsError());
        EXPECT_EQ(page->statusMessage(), unavailable ? none : refused);
        EXPECT_EQ(page->keyDraft(), QStringLiteral(" sk-typed "));
        EXPECT_EQ(engine->activeProviderID(), QStringLiteral("anthropic"));
        EXPECT_FALSE(engine->smartRoutingEnabled());
        EXPECT_TRUE(engine->connectedProviderIDs().isEmpty());
        EXPECT_EQ(connected.count(), 0);
        EXPECT_EQ(haptics.events().size(), 0);
        EXPECT_EQ(server.requestCount(), 0);
    }
}

TEST_F(ProviderCredentialSetupTest, DeleteRemovesTheKeyAndClearsThePage)
{
    makeEngine();
    auto page = makePage(QStringLiteral("openai"));
    page->setKeyDraft(QStringLiteral("sk-1"));
    ASSERT_TRUE(saveAndWait(*page));
    ASSERT_TRUE(page->isConnected());
    page->setConfirmClear(true); // the dialog; "Cancel" only closes it
    page->setConfirmClear(false);
    EXPECT_TRUE(page->isConnected());

    page->setKeyDraft(QStringLiteral("half typed"));
    page->deleteKey();
    EXPECT_FALSE(page->isConnected());
    EXPECT_FALSE(page->hasStatus());
    EXPECT_EQ(page->keyDraft(), QString());
    EXPECT_EQ(page->saveTitle(), QStringLiteral("Save and Verify"));
    EXPECT_EQ(keychain.read(Keychain::service(), QStringLiteral("llm_key_openai")).status, KeychainStore::Status::NotFound);
}

TEST_F(ProviderCredentialSetupTest, KeyPageLinkExactlyForProvidersWithOne)
{
    makeEngine();
    const QStringList withPage = {"openai", "anthropic", "gemini", "grok", "mistral", "deepseek", "openrouter", "groq"};
    for (const QString& id : withPage + QStringList{"longcat", "opencode", "qwen-code", "kimi-code", "custom", "apple-x", "other"}) {
        SCOPED_TRACE(qPrintable(id));
        const QString url = makePage(id)->keyURL();
        EXPECT_EQ(!url.isEmpty(), withPage.contains(id));
        if (!url.isEmpty()) {
            EXPECT_TRUE(url.startsWith(QStringLiteral("https://")));
        }
    }
}

// The page closes (the user goes back) while the model list is on its way: the key is stored,
// the sheet still hears of it once, and nothing touches the freed page.
TEST_F(ProviderCredentialSetupTest, ClosingThePageMidSaveStillConnects)
{
    makeEngine();
    server.setHandler([](const FakeProviderServer::Request&) {
        FakeProviderServer::Reply reply = FakeProviderServer::Reply::json(200, R"({"data":[{"id":"m"}]})");
        reply.chunks.prepend({QByteArray(), 200});
        return reply;
    });
    ConnectProviderSheetModel sheet;
    sheet.setEngine(engine.get());
    sheet.open(QStringLiteral("openai"));
    QSignalSpy sheetConnected(&sheet, &ConnectProviderSheetModel::connected);
    auto page = makePage(QStringLiteral("openai"));
    page->setSheet(&sheet);
    page->setKeyDraft(QStringLiteral("sk-closing"));
    page->save();
    ASSERT_TRUE(page->isSaving());
    page.reset();
    ASSERT_TRUE(TestSupport::spinUntil([&] { return sheetConnected.count() > 0; }));
    TestSupport::spinUntil([] { return false; }, 50);
    EXPECT_EQ(sheetConnected.count(), 1);
    EXPECT_TRUE(sheet.navigationPath().isEmpty());
    EXPECT_TRUE(engine->connectedProviderIDs().contains(QStringLiteral("openai")));
    EXPECT_EQ(haptics.count(Haptics::Pattern::Generic), 1);
}

// Without a keyring the key lives only in the typed draft: not in the settings file, not under
// the application's folders, not in any log line, on either page.
TEST_F(ProviderCredentialSetupTest, WithoutAKeyringTheKeyIsKeptNowhere)
{
    const QString key = QStringLiteral("sk-nowhere-7f3a9c2e61b84d05");
    const LogLines log;
    QDir().mkpath(AppPaths::config());
    JsonPreferenceStore filePrefs(QDir(AppPaths::config()).filePath(QStringLiteral("preferences.json")));
    PreferenceStore::install(&filePrefs);
    keychain.unavailable = true;
    makeEngine();
    auto page = makePage(QStringLiteral("openai"));
    page->setKeyDraft(key);
    page->save();
    ProviderManagementModel management;
    management.setEngine(engine.get());
    management.toggle(QStringLiteral("custom"));
    management.setDraft(QStringLiteral("custom"), key);
    management.submit(QStringLiteral("custom"));
    EXPECT_TRUE(management.hasKeyError());
    EXPECT_FALSE(management.keyError().contains(key));
    EXPECT_FALSE(page->statusMessage().contains(key));
    engine->setCustomModel(QStringLiteral("m")); // a settings write after the attempts
    engine.reset();
    PreferenceStore::install(&prefs);

    for (const QString& folder : {AppPaths::config(), AppPaths::applicationSupport(), AppPaths::documents()}) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            EXPECT_FALSE(bytes.contains(key.toUtf8()) || bytes.contains(key.toUtf8().toBase64())) << qPrintable(file.fileName());
        }
    }
    for (const QString& line : log.lines())
        EXPECT_FALSE(line.contains(key.left(16))) << qPrintable(line);
}
