#pragma once

#include "../../engine/EngineFixture.h"
#include "ScriptedChatReplies.h"

#include "chat/providers/WireClient.h"
#include "platform/Clock.h"
#include "platform/MemoryNotificationCenter.h"
#include "platform/SceneStateStore.h"
#include "routing/ReliabilityStore.h"
#include "routing/RoutingObservationStore.h"
#include "routing/TTFTMetricsStore.h"
#include "ui/chat/ChatViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>

// A chat view model over a real engine whose providers ("openai" and "deepseek") answer from a
// local server; every store the engine touches is fresh. The share inbox, the haptic and
// dictation are fakes the test drives.
class ChatFixture : public EngineFixture {
protected:
    using Reply = FakeProviderServer::Reply;

    void SetUp() override
    {
        EngineFixture::SetUp();
        NotificationCenter::install(&notifications);
        SceneStateStore::install(&scene);
        // The routing stores read the preference store when built, so they come after it.
        ttft = std::make_unique<TTFTMetricsStore>();
        TTFTMetricsStore::install(ttft.get());
        observations = std::make_unique<RoutingObservationStore>();
        RoutingObservationStore::install(observations.get());
        reliability = std::make_unique<ReliabilityStore>();
        ReliabilityStore::install(reliability.get());
        server.setHandler(ScriptedChat::handler(script));
    }

    void TearDown() override
    {
        model.reset();
        engine.reset();
        WireClient::setTimeoutsForTesting(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
        QThreadPool::globalInstance()->waitForDone();
        Clock::install(nullptr);
        ReliabilityStore::install(nullptr);
        RoutingObservationStore::install(nullptr);
        TTFTMetricsStore::install(nullptr);
        SceneStateStore::install(nullptr);
        NotificationCenter::install(nullptr);
        EngineFixture::TearDown();
    }

    static Reply textReply(const QString& text) { return ScriptedChat::textReply(text); }
    static Reply stallReply() { return ScriptedChat::stallReply(); }

    // The stored settings, the engine with keys for `connected`, then the view model over it.
    void start(const QStringList& connected, bool routed, const QString& activeProvider = QStringLiteral("openai"))
    {
        prefs.setValue(AgentEngine::Keys::smartRoutingEnabled, routed);
        prefs.setValue(AgentEngine::Keys::activeProviderID, activeProvider);
        makeEngine({QStringLiteral("openai"), QStringLiteral("deepseek")});
        for (const QString& id : connected)
            connect(id);

        model = std::make_unique<ChatViewModel>();
        model->setShareDraftSource([this]() -> std::optional<QString> {
            if (inbox.isEmpty())
                return std::nullopt;
            return inbox.takeFirst();
        });
        model->setGenericHaptic([this] { ++haptics; });
        QObject::connect(model.get(), &ChatViewModel::stopDictationRequested, model.get(), [this] {
            ++dictationStops;
            model->setDictationRecording(false); // what the recogniser reports once stopped
        });
        QObject::connect(model.get(), &ChatViewModel::stopReadAloudRequested, model.get(), [this] { ++readAloudStops; });
        model->setEngine(engine.get());
    }

    bool waitForEnd(int timeoutMs = 10000)
    {
        return TestSupport::spinUntil([&] { return !engine->isRunning() && !engine->hasRunTask(); }, timeoutMs);
    }

    static Attachment file(const QString& name, const QString& mime, qint64 bytes)
    {
        return Attachment{QUuid::createUuid(), name, mime, QByteArray(bytes, 'x')};
    }

    void attach(const QList<Attachment>& files)
    {
        for (const Attachment& f : files)
            model->pendingAttachments()->append(f);
    }

    MemoryNotificationCenter notifications;
    SceneStateStore scene;
    std::unique_ptr<TTFTMetricsStore> ttft;
    std::unique_ptr<RoutingObservationStore> observations;
    std::unique_ptr<ReliabilityStore> reliability;
    QList<Reply> script; // replies to the streamed calls, in order
    std::unique_ptr<ChatViewModel> model;

    QStringList inbox; // share drafts waiting, oldest first
    int haptics = 0;
    int dictationStops = 0;
    int readAloudStops = 0;
};
