#pragma once

#include "chat/LLMResponse.h"
#include "chat/LLMStreamActivity.h"
#include "chat/providers/EventText.h"
#include "chat/providers/PayloadShape.h"
#include "chat/providers/SseStreamParser.h"
#include "chat/providers/ToolCallAssembler.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

// The state of one streamed Messages reply: events in, callbacks out, one response at the end.
//
// The event's "type" selects the handling; the "event:" lines are not consulted, and there is no
// end marker. "message_start" gives the input tokens, "message_delta" the output tokens and the
// cut flag; "content_block_start" opens a tool-use call at its index; "content_block_delta" is
// handled by which of "text", "thinking" and "partial_json" it carries, not by its own "type".
// The reply is whole once "message_stop", or a "message_delta" with a "stop_reason", has arrived.
// An "error" event fails the stream with the HTTP status the API gives that error type, so an
// overloaded or rate-limited stream reaches the caller as the same failure a refused request
// would be; what was already reported stays reported.
class AnthropicStreamParser final : public SseStreamParser {
public:
    using ActivityHandler = std::function<void(LLMStreamActivity)>;
    using TextHandler = std::function<void(const QString&)>;

    // What the handler takes from one event, whichever JSON reader read it. Texts are set only
    // when the member is a text; integers only when the member is an integer.
    struct Event {
        // The event's "type", told apart once as it is read: no text is made of it.
        enum class Type { Absent, MessageStart, ContentBlockStart, ContentBlockDelta, MessageDelta, MessageStop, Error, Other };
        Type type = Type::Absent;           // Absent: missing or not a text
        std::optional<qint64> index;
        std::optional<qint64> inputTokens;  // "message" -> "usage" -> "input_tokens"
        bool hasBlock = false;              // "content_block" is an object
        QString blockType;                  // its "type", empty when not a text
        std::optional<QString> blockID;     // its "id"
        std::optional<QString> blockName;   // its "name"
        bool hasDelta = false;              // "delta" is an object
        std::optional<EventText> text;        // its "text"
        std::optional<EventText> thinking;    // its "thinking"
        std::optional<EventText> partialJSON; // its "partial_json"
        std::optional<EventText> stopReason;  // its "stop_reason"
        std::optional<qint64> outputTokens; // "usage" -> "output_tokens"
        QJsonObject error;                  // an "error" event's "error" member
    };

    AnthropicStreamParser(ActivityHandler onActivity, TextHandler onText);

    // The response once the lines have ended.
    LLMResponse finish() const;

    // The status an "error" event's type stands for: "overloaded_error" 529, "rate_limit_error"
    // 429, anything else (including "api_error") 500.
    static int statusForErrorType(const QString& errorType);

    static Event eventFrom(const QJsonObject& event);
    // The type an event's "type" text (UTF-8) names.
    static Event::Type typeNamed(QByteArrayView name);

protected:
    qint64 bufferedBytes() const override;
    void handleEvent(const QJsonObject& event) override;
    FastRead handleFast(QByteArrayView payload, qsizetype readableAfter) override;

private:
    void apply(const Event& event);
    void startBlock(const Event& event);
    void applyDelta(const Event& event);
    void applyMessageDelta(const Event& event);
    [[noreturn]] static void failWithError(const QJsonObject& error);

    ActivityHandler m_onActivity;
    TextHandler m_onText;
    static void placeValues(Event& event, const ShapeValues& values);

    ShapedEvent<Event, &AnthropicStreamParser::placeValues> m_lastDelta; // the last text delta read in full
    QString m_text;
    qint64 m_textBytes = 0;
    ToolCallAssembler m_toolCalls;
    QSet<qint64> m_toolBlocks; // indexes at which a tool-use block has started
    qint64 m_inputTokens = 0;
    qint64 m_outputTokens = 0;
    bool m_outputCut = false;
};
