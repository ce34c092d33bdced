#pragma once

#include "FakeProviderServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Replies of an OpenAI-compatible provider for engine-level tests, and the server handler that
// plays them back in order.
namespace ScriptedChat {
using Reply = FakeProviderServer::Reply;

inline QByteArray event(const QJsonObject& chunk)
{
    return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
}

inline QByteArray textEvent(const QString& piece)
{
    return event({{"choices", QJsonArray{QJsonObject{{"delta", QJsonObject{{"content", piece}}}}}}});
}

inline const QByteArray done = "data: [DONE]\n\n";

inline Reply textReply(const QString& text) { return Reply::sse(textEvent(text) + done); }

// A reply that opens the stream, sends `shown` (possibly nothing) and then stays silent.
inline Reply stallReply(const QString& shown = QString())
{
    Reply reply = shown.isEmpty() ? Reply::sse(QByteArray()) : Reply::sse(textEvent(shown));
    reply.stallMs = 20000;
    return reply;
}

// Streamed calls take the next reply of `script` (then "Unscripted reply."); the one call that
// does not stream, the title request, is named "A Title".
inline FakeProviderServer::Handler handler(QList<Reply>& script)
{
    return [&script](const FakeProviderServer::Request& request) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (!body.value(QLatin1String("stream")).toBool())
            return Reply::json(200, R"({"choices":[{"message":{"role":"assistant","content":"A Title"}}]})");
        if (!script.isEmpty())
            return script.takeFirst();
        return textReply(QStringLiteral("Unscripted reply."));
    };
}
}
