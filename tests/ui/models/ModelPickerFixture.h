/*
 * Supplies what a model picker test needs: freshly installed stores, a fake server that answers
 * list and chat requests, and helpers that read section and row ids back. A test usually calls
 * open, which builds the engine and ends in reopen, where the sheet is made; appear then shows the
 * sheet and waits for its refresh. The server's answers are decided when a request comes in, so
 * `lists` and `stallLists` have to be set before the fetch they are meant for.
 */
#pragma once

#include "../../engine/EngineFixture.h"

#include "ui/models/ChatModelPickerSheetModel.h"
#include "ui/models/ModelRecentsStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThreadPool>

// A picker over a real engine whose providers are OpenAI-compatible records on the local fake
// server. Each provider is keyed with "sk-" + its id, so the server can answer each one's model
// list from `lists` (absent: a failed fetch). Every store the picker writes is fresh.
class ModelPickerFixture : public EngineFixture {
public:
    // What open turns into one provider. The first model becomes the provider's default, and an
    // empty list gives an empty default.
    struct Spec {
        QString id;
        QString displayName;
        QStringList models;
        bool images = true;
    };

protected:
    void SetUp() override
    {
        // The base comes first, because the lines below use its preferences and server.
        EngineFixture::SetUp();
        recentsStore = std::make_unique<ModelRecentsStore>(&prefs);
        // The stores are installed as bare pointers while the fixture keeps ownership, so TearDown
        // has to withdraw them again.
        ModelRecentsStore::install(recentsStore.get());
        ttft = std::make_unique<TTFTMetricsStore>();
        TTFTMetricsStore::install(ttft.get());
        observations = std::make_unique<RoutingObservationStore>();
        RoutingObservationStore::install(observations.get());
        reliability = std::make_unique<ReliabilityStore>();
        ReliabilityStore::install(reliability.get());
        server.setHandler([this](const FakeProviderServer::Request& request) { return answer(request); });
    }

    void TearDown() override
    {
        // The sheet goes before the engine it was given.
        sheet.reset();
        engine.reset();
        // Lets work still running on the global pool finish before the stores are withdrawn and
        // the base is torn down.
        QThreadPool::globalInstance()->waitForDone();
        ReliabilityStore::install(nullptr);
        RoutingObservationStore::install(nullptr);
        TTFTMetricsStore::install(nullptr);
        ModelRecentsStore::install(nullptr);
        EngineFixture::TearDown();
    }

    // Tells three kinds of request apart: a model list, a plain completion, which gets a fixed
    // title, and a streamed completion, which gets one short piece of text.
    FakeProviderServer::Reply answer(const FakeProviderServer::Request& request)
    {
        if (request.method == "GET" && request.path.endsWith("/models")) {
            // The key names the provider: "Bearer sk-openai" gives "sk-openai" after the space,
            // and dropping three characters leaves "openai".
            const QString key = QString::fromUtf8(request.header("Authorization")).section(QLatin1Char(' '), 1);
            const QString id = key.mid(3);
            // Tested before the lookup, so a stall also holds back providers that have an entry in
            // `lists`.
            if (stallLists)
                return stalled();
            // No entry means a failed fetch. An entry with an empty list is a different case: it
            // answers 200 with no models.
            if (!lists.contains(id))
                return FakeProviderServer::Reply::json(500, R"({"error":{"message":"no list"}})");
            QJsonArray data;
            for (const QString& model : lists.value(id))
                data.append(QJsonObject{{"id", model}});
            return FakeProviderServer::Reply::json(200, QJsonDocument(QJsonObject{{"data", data}}).toJson());
        }
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (!body.value(QLatin1String("stream")).toBool())
            return FakeProviderServer::Reply::json(200, R"({"choices":[{"message":{"role":"assistant","content":"A Title"}}]})");
        const QJsonObject chunk{{"choices", QJsonArray{QJsonObject{{"delta", QJsonObject{{"content", "Hi."}}}}}}};
        return FakeProviderServer::Reply::sse("data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact)
                                              + "\n\ndata: [DONE]\n\n");
    }

    // A list whose body comes 1.5 s after its headers, and is no list: the fetch stays in flight
    // that long, then fails. (An empty body would end the reply with its headers.)
    static FakeProviderServer::Reply stalled()
    {
        FakeProviderServer::Reply reply = FakeProviderServer::Reply::sse(QByteArrayLiteral("data: stalled\n\n"));
        reply.chunks[0].delayMs = 1500;
        return reply;
    }

    // The engine over `specs`, keys for `keyed`, and a picker over it (not yet shown).
    ChatModelPickerSheetModel& open(const QList<Spec>& specs, const QStringList& keyed,
                                    const QString& active = QStringLiteral("anthropic"), bool routed = false)
    {
        // Written before the engine is built, so that it starts with this provider and routing
        // mode.
        prefs.setValue(AgentEngine::Keys::activeProviderID, active);
        prefs.setValue(AgentEngine::Keys::smartRoutingEnabled, routed);
        const QUrl base = server.baseUrl();
        // The factory holds copies of the specs and the address, so it does not depend on open's
        // arguments still existing when it runs.
        engine = std::make_unique<AgentEngine>(nullptr, [specs, base](const QString&, const QString&) {
            AgentEngine::ProviderList list;
            for (const Spec& spec : specs)
                list.append(std::make_shared<OpenAICompatibleProvider>(spec.id, spec.displayName, spec.models,
                                                                       spec.models.value(0), base, spec.images));
            return list;
        });
        // The condition is never true, so this simply runs the event loop for 30 ms.
        TestSupport::spinUntil([] { return false; }, 30); // the start-up warm-up
        for (const QString& id : keyed)
            key(id);
        return reopen();
    }

    // A new showing of the sheet over the same engine.
    ChatModelPickerSheetModel& reopen()
    {
        // The old sheet is destroyed before the next is built; plain assignment would have both
        // attached to the engine for a moment.
        sheet.reset();
        sheet = std::make_unique<ChatModelPickerSheetModel>();
        sheet->setEngine(engine.get());
        // A new spy for each showing, so the dismissal count starts at zero again after a reopen.
        dismissals = std::make_unique<QSignalSpy>(sheet.get(), &ChatModelPickerSheetModel::dismissRequested);
        return *sheet;
    }

    // A failed ASSERT leaves this helper only. The test is marked as failed but carries on.
    void key(const QString& id) { ASSERT_TRUE(engine->setProviderAPIKey(QStringLiteral("sk-") + id, id)); }

    // Shows the sheet and waits for its refresh to end.
    void appear()
    {
        sheet->appeared();
        ASSERT_TRUE(TestSupport::spinUntil([this] { return !sheet->isRefreshing(); }, 10000));
    }

    QStringList sectionIDs() const
    {
        QStringList ids;
        for (const ModelPickerSectionEntry& section : sheet->sections()->items())
            ids.append(section.providerID);
        return ids;
    }

    // Null when the provider has no section. The result points at an entry of the section list, so
    // look it up again after a change to the sheet or engine.
    const ModelPickerSectionEntry* section(const QString& id) const
    {
        for (const ModelPickerSectionEntry& entry : sheet->sections()->items())
            if (entry.providerID == id)
                return &entry;
        return nullptr;
    }

    // Empty both for a missing section and for a collapsed one; use section to tell them apart.
    QStringList rowIDs(const QString& id) const
    {
        QStringList ids;
        if (const ModelPickerSectionEntry* entry = section(id))
            for (const ModelPickerRowEntry& row : entry->rows)
                ids.append(row.modelID);
        return ids;
    }

    // Counts from 1, so numbered("claude-", 7) ends with "claude-7".
    static QStringList numbered(const QString& stem, int count)
    {
        QStringList models;
        for (int i = 1; i <= count; ++i)
            models.append(stem + QString::number(i));
        return models;
    }

    QHash<QString, QStringList> lists;
    bool stallLists = false;
    std::unique_ptr<ModelRecentsStore> recentsStore;
    std::unique_ptr<TTFTMetricsStore> ttft;
    std::unique_ptr<RoutingObservationStore> observations;
    std::unique_ptr<ReliabilityStore> reliability;
    std::unique_ptr<ChatModelPickerSheetModel> sheet;
    std::unique_ptr<QSignalSpy> dismissals;
};
