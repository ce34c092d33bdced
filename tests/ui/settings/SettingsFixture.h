#pragma once

#include "../../engine/EngineFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>

// The engine's fixture whose fake server answers every provider's model list with one model
// "m", or holds the list back for 1.5 s and then fails while `stallLists` is set.
class SettingsFixture : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        server.setHandler([this](const FakeProviderServer::Request& request) {
            if (stallLists) {
                FakeProviderServer::Reply reply = FakeProviderServer::Reply::sse(QByteArrayLiteral("data: stalled\n\n"));
                reply.chunks[0].delayMs = 1500;
                return reply;
            }
            if (request.path.endsWith("/models"))
                return FakeProviderServer::Reply::json(200, R"({"data":[{"id":"m"}]})");
            return FakeProviderServer::Reply::json(404, R"({"error":{"message":"none"}})");
        });
    }
    void TearDown() override
    {
        engine.reset();
        QThreadPool::globalInstance()->waitForDone();
        EngineFixture::TearDown();
    }

    // Requests for model lists the server has seen.
    int listRequests() const { return server.requestCount(); }

    bool stallLists = false;
};
