#pragma once

#include "chat/LLMError.h"
#include "chat/LLMProvider.h"
#include "chat/LLMResponse.h"
#include "chat/LLMStreamActivity.h"
#include "chat/providers/SseLineReader.h"
#include "chat/providers/TransportError.h"
#include "chat/providers/WireClient.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

// Feeding a streamed body to any client's stream parser without a network in between, and what
// the parser showed its caller.

// What one streamed reply showed its caller: every callback, in order, and the response or the
// failure it ended with.
struct StreamRecord {
    QList<LLMStreamActivity> activities;
    QStringList texts;
    std::optional<LLMResponse> response;
    std::optional<LLMError> error;
    std::optional<TransportError> transportError;
    // The parser saw the client's finishing sign (replays only; over HTTP a reply without it
    // fails with transportError).
    bool complete = false;

    // The LLMError's payload (body excerpt or reason), when the call failed with one.
    std::optional<QString> failure() const { return error ? std::optional<QString>(error->payload()) : std::nullopt; }

    LLMProvider::ActivityHandler activityHandler()
    {
        return [this](LLMStreamActivity activity) { activities.append(activity); };
    }
    LLMProvider::TextHandler textHandler()
    {
        return [this](const QString& text) { texts.append(text); };
    }
    qsizetype count(LLMStreamActivity activity) const { return activities.count(activity); }
};

// The body fed to a fresh `Parser` in the given pieces, line by line as the streamed call reads
// it. Any client's parser taking the two callbacks fits.
// `fastReading` off reads every payload with QJsonDocument alone, the reference the fast reader
// must agree with.
template <typename Parser>
StreamRecord replayPieces(const QList<QByteArray>& pieces, bool fastReading = true)
{
    StreamRecord record;
    Parser parser(record.activityHandler(), record.textHandler());
    parser.setFastReading(fastReading);
    SseLineReader reader;
    bool open = true;
    try {
        for (qsizetype i = 0; open && i <= pieces.size(); ++i) {
            if (i < pieces.size())
                reader.feed(pieces[i]);
            else
                reader.finish();
            while (open) {
                const std::optional<QByteArrayView> line = reader.nextLine();
                if (!line)
                    break;
                open = parser.handleLine(*line, reader.readableAfterLine());
            }
            if (reader.overflowed())
                throw LLMError::decoding(WireClient::bufferLimitReason());
        }
        record.response = parser.finish();
        record.complete = parser.isComplete();
    } catch (const LLMError& error) {
        record.error = error;
    }
    return record;
}

template <typename Parser>
StreamRecord replayWhole(const QByteArray& body, bool fastReading = true)
{
    return replayPieces<Parser>({body}, fastReading);
}

template <typename Parser>
StreamRecord replayEveryByte(const QByteArray& body, bool fastReading = true)
{
    QList<QByteArray> pieces;
    pieces.reserve(body.size());
    for (char c : body)
        pieces.append(QByteArray(1, c));
    return replayPieces<Parser>(pieces, fastReading);
}

// A call id the client made up because the provider sent none.
inline bool isFreshCallID(const QString& id)
{
    static const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return uuid.match(id).hasMatch();
}

// The calls with every made-up id written as "<uuid>", so two readings of one stream compare.
inline QList<LLMToolCall> withFreshIDsMarked(QList<LLMToolCall> calls)
{
    for (LLMToolCall& call : calls) {
        if (isFreshCallID(call.id))
            call.id = QStringLiteral("<uuid>");
    }
    return calls;
}
