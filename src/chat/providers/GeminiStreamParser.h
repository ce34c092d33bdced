#pragma once

#include "chat/LLMResponse.h"
#include "chat/LLMStreamActivity.h"
#include "chat/providers/EventText.h"
#include "chat/providers/PayloadShape.h"
#include "chat/providers/SseStreamParser.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The state of one streamed generateContent reply: events in, callbacks out, one response at the
// end. "[DONE]" ends it.
//
// Per event, the first candidate's parts in order: a thought part reports reasoning (its text is
// never kept); any other text is appended and the whole text reported, also when the piece is
// empty; a function call arrives whole and is recorded with its part's signature after one
// toolCall report; any other non-thought part's signature becomes the reply's signature. The
// last "usageMetadata" with both counts is the usage; "finishReason" "MAX_TOKENS" marks the
// reply as cut, as the collected reply does. The reply is whole once "[DONE]", a candidate's
// "finishReason" or a refused prompt's "promptFeedback" "blockReason" has arrived.
class GeminiStreamParser final : public SseStreamParser {
public:
    using ActivityHandler = std::function<void(LLMStreamActivity)>;
    using TextHandler = std::function<void(const QString&)>;

    // What the handler takes from one event, whichever JSON reader read it.
    struct Event {
        struct Part {
            bool thought = false;                // "thought" is true
            std::optional<EventText> text;       // "text" when a text
            std::optional<EventText> signature;  // "thoughtSignature", else "thought_signature"
            std::optional<LLMToolCall> call;     // a "functionCall" with a text "name"
        };
        bool hasCandidate = false;         // "candidates" is a non-empty array of objects
        QList<Part> parts;                 // the first candidate's parts, when all are objects
        std::optional<QString> finishReason;
        std::optional<TokenUsage> usage;   // "usageMetadata" with both counts as integers
        bool promptBlocked = false;        // "promptFeedback" -> "blockReason" is a text
    };

    GeminiStreamParser(ActivityHandler onActivity, TextHandler onText);

    // The response once the lines have ended or "[DONE]" arrived.
    LLMResponse finish() const;

    // One event; also how a collected reply, which has the same members, is read.
    void handleEvent(const QJsonObject& event) override;

    static Event eventFrom(const QJsonObject& event);

protected:
    qint64 bufferedBytes() const override;
    FastRead handleFast(QByteArrayView payload, qsizetype readableAfter) override;

private:
    void apply(const Event& event);
    void handlePart(const Event::Part& part);

    static void placeValues(Event& event, const ShapeValues& values);

    ActivityHandler m_onActivity;
    TextHandler m_onText;
    ShapedEvent<Event, &GeminiStreamParser::placeValues> m_lastText; // the last one-part text event read in full
    QString m_text;
    qint64 m_textBytes = 0;
    QList<LLMToolCall> m_toolCalls;
    qint64 m_argumentBytes = 0;
    std::optional<TokenUsage> m_usage;
    std::optional<EventText> m_signature; // kept: the bytes it was read from are gone by the end
    bool m_outputCut = false;
};
