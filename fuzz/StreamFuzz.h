#pragma once

#include "FuzzSupport.h"
#include "chat/LLMError.h"
#include "chat/LLMResponse.h"
#include "chat/LLMStreamActivity.h"
#include "chat/providers/SseLineReader.h"

#include <QRegularExpression>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace FuzzSupport {
// What one reading of a stream showed its caller.
struct StreamReading {
    QList<LLMStreamActivity> activities;
    QStringList texts;
    std::optional<LLMResponse> response;
    std::optional<QString> failure; // the LLMError's status and payload
    bool complete = false;
};

// A call id the client made up, written as "<uuid>", so two readings of one stream compare.
inline QList<LLMToolCall> withFreshIDsMarked(QList<LLMToolCall> calls)
{
    static const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    for (LLMToolCall& call : calls) {
        if (uuid.match(call.id).hasMatch())
            call.id = QStringLiteral("<uuid>");
    }
    return calls;
}

// One streamed reply read the way the shared HTTP client reads it: the body in pieces through the
// line reader into the client's parser, until the end marker, an overflowing line or the end of
// the body. Whatever arrives, the parser either fails with an LLMError or finishes, and the text
// it finishes with is the last whole text it reported while streaming.
template <typename Parser>
StreamReading readOnce(const QList<QByteArrayView>& pieces, bool fastReading)
{
    StreamReading reading;
    QString reported;
    bool reportedAny = false;
    Parser parser([&](LLMStreamActivity activity) { reading.activities.append(activity); },
                  [&](const QString& text) {
                      check(text.startsWith(reported), "each reported text extends the one before");
                      reported = text;
                      reportedAny = true;
                      reading.texts.append(text);
                  });
    parser.setFastReading(fastReading);

    try {
        SseLineReader reader;
        bool open = true;
        auto drain = [&] {
            while (open) {
                const std::optional<QByteArrayView> line = reader.nextLine();
                if (!line)
                    break;
                open = parser.handleLine(*line, reader.readableAfterLine());
            }
            if (reader.overflowed())
                open = false;
        };
        for (QByteArrayView piece : pieces) {
            if (!open)
                break;
            reader.feed(piece);
            drain();
        }
        reader.finish();
        drain();
    } catch (const LLMError& error) {
        reading.failure = QString::number(error.statusCode()) + QLatin1Char(' ') + error.payload();
        return reading;
    }

    const LLMResponse response = parser.finish();
    if (reportedAny && !reported.isEmpty())
        check(response.content == reported, "the reply keeps the text that was shown");
    else
        check(!response.content, "no text shown, no text kept");
    for (const LLMToolCall& call : response.toolCalls)
        check(!call.argumentsJSON.isEmpty(), "every call carries an arguments text");
    reading.response = response;
    reading.complete = parser.isComplete();
    return reading;
}

// Reads the stream with the fast payload reader and with QJsonDocument alone: both must show the
// caller exactly the same callbacks, response and failure.
template <typename Parser>
int readStream(const uint8_t* data, size_t size)
{
    const QByteArray body = bytes(data, size);
    const QList<QByteArrayView> pieces = split(body, seedOf(body));
    const StreamReading fast = readOnce<Parser>(pieces, true);
    const StreamReading slow = readOnce<Parser>(pieces, false);

    check(fast.activities == slow.activities, "both readers report the same activity");
    check(fast.texts == slow.texts, "both readers report the same texts");
    check(fast.failure == slow.failure, "both readers fail alike", fast.failure.value_or(QString()));
    check(fast.complete == slow.complete, "both readers see the same finishing sign");
    check(fast.response.has_value() == slow.response.has_value(), "both readers finish alike");
    if (fast.response) {
        check(fast.response->content == slow.response->content, "both readers keep the same text");
        check(withFreshIDsMarked(fast.response->toolCalls) == withFreshIDsMarked(slow.response->toolCalls),
              "both readers keep the same calls");
        check(fast.response->usage == slow.response->usage, "both readers keep the same usage");
        check(fast.response->thoughtSignature == slow.response->thoughtSignature, "both readers keep the same signature");
        check(fast.response->errorType == slow.response->errorType, "both readers see the same error type");
    }
    return 0;
}
}
