#pragma once

#include "chat/LLMResponse.h"
#include "chat/LLMStreamActivity.h"
#include "chat/TokenUsage.h"
#include "chat/providers/EventText.h"
#include "chat/providers/PayloadShape.h"
#include "chat/providers/SseStreamParser.h"
#include "chat/providers/ToolCallAssembler.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The state of one streamed chat-completions reply: chunks in, callbacks out, one response at the
// end. Lives for one attempt only; a regional retry starts a new one.
//
// Per chunk, in order: a "usage" with both counts as integers replaces the usage (also when
// "choices" is empty); the first choice's "finish_reason" "length" marks the reply as cut; from
// its "delta": reasoning (reported, never kept), visible text (appended, whole text reported) and
// tool-call fragments merged by index (reported once per chunk). The reply is whole once "[DONE]"
// or a chunk whose first choice has a "finish_reason" has arrived.
class OpenAIStreamParser final : public SseStreamParser {
public:
    using ActivityHandler = std::function<void(LLMStreamActivity)>;
    using TextHandler = std::function<void(const QString&)>;

    // What the handler takes from one chunk, whichever JSON reader read it.
    struct Chunk {
        struct ToolPiece {
            qint64 index = 0; // "index" when an integer, else 0
            QString id;       // empty when absent or not a text
            QString name;
            QString arguments;
        };
        std::optional<TokenUsage> usage; // both counts were integers
        bool hasChoice = false;          // the first choice is an object
        bool lengthCut = false;          // its "finish_reason" is "length"
        bool finishes = false;           // its "finish_reason" is a real one
        bool reasoning = false;          // its delta carries reasoning
        EventText content;               // its delta's text; empty: none
        QList<ToolPiece> toolPieces;     // its delta's tool-call elements that are objects
    };

    OpenAIStreamParser(ActivityHandler onActivity, TextHandler onText);

    // The response once the lines have ended or "[DONE]" arrived.
    LLMResponse finish() const;

    static Chunk chunkFrom(const QJsonObject& chunk);

protected:
    qint64 bufferedBytes() const override;
    void handleEvent(const QJsonObject& chunk) override;
    FastRead handleFast(QByteArrayView payload, qsizetype readableAfter) override;

private:
    void apply(const Chunk& chunk);

    ActivityHandler m_onActivity;
    TextHandler m_onText;
    static void placeValues(Chunk& chunk, const ShapeValues& values);

    ShapedEvent<Chunk, &OpenAIStreamParser::placeValues> m_lastChunk; // the last chunk read in full
    QString m_text;
    qint64 m_textBytes = 0;
    ToolCallAssembler m_toolCalls;
    std::optional<TokenUsage> m_usage;
    bool m_outputCut = false;
};
