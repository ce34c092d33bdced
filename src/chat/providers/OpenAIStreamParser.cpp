/*
 * Turns each event of a streamed chat completion into a Chunk and folds it into the reply's
 * running state. handleFast() first compares the payload with the last remembered one, then tries
 * the byte-level reader; handleEvent() takes an already parsed object through chunkFrom(). The
 * routes meet in apply(), the one place that changes the text, usage, tool calls and cut flag and
 * calls the handlers. finish() builds the response from that state without altering it, so it
 * belongs after the last event.
 */
#include "chat/providers/OpenAIStreamParser.h"

#include "chat/providers/FastEventReader.h"
#include "chat/providers/WireClient.h"

#include <QJsonArray>

namespace {
// A missing key, null and a value of another type all come back as an empty string, so callers
// need only one emptiness test.
QString nonEmptyText(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

bool carriesReasoning(const QJsonObject& delta)
{
    for (const auto key : {QLatin1StringView("reasoning_content"), QLatin1StringView("reasoning"),
                           QLatin1StringView("thinking")}) {
        if (!nonEmptyText(delta, key).isEmpty())
            return true;
    }
    // Only the array's being non-empty counts; its elements are not looked at.
    const QJsonValue details = delta.value(QLatin1StringView("reasoning_details"));
    return details.isArray() && !details.toArray().isEmpty();
}
}

OpenAIStreamParser::OpenAIStreamParser(ActivityHandler onActivity, TextHandler onText)
    : SseStreamParser(true), m_onActivity(std::move(onActivity)), m_onText(std::move(onText))
{
}

// Both parts are running totals, so asking after each event does not measure the whole reply
// again.
qint64 OpenAIStreamParser::bufferedBytes() const { return m_textBytes + m_toolCalls.argumentBytes(); }

OpenAIStreamParser::Chunk OpenAIStreamParser::chunkFrom(const QJsonObject& object)
{
    Chunk chunk;
    const QJsonValue usage = object.value(QLatin1StringView("usage"));
    if (usage.isObject()) {
        const QJsonObject counts = usage.toObject();
        const auto prompt = WireClient::integerValue(counts.value(QLatin1StringView("prompt_tokens")));
        const auto completion = WireClient::integerValue(counts.value(QLatin1StringView("completion_tokens")));
        // With one count missing the usage stays unset, and apply() then keeps the earlier one
        // instead of a half-filled pair.
        if (prompt && completion)
            chunk.usage = TokenUsage{*prompt, *completion};
    }

    const QJsonArray choices = object.value(QLatin1StringView("choices")).toArray();
    // A chunk with usage but no choice ends here; apply() still takes its usage.
    if (choices.isEmpty() || !choices.first().isObject())
        return chunk;
    chunk.hasChoice = true;
    const QJsonObject choice = choices.first().toObject();
    const QJsonValue finishReason = choice.value(QLatin1StringView("finish_reason"));
    chunk.lengthCut = finishReason.toString() == QLatin1StringView("length");
    // Some servers send an empty reason on every chunk; only a real one says the reply is whole.
    chunk.finishes = !finishReason.isNull() && !finishReason.isUndefined() && finishReason != QJsonValue(QString());
    // Read after the finish reason, so a last choice without a delta still ends the reply.
    const QJsonValue deltaValue = choice.value(QLatin1StringView("delta"));
    if (!deltaValue.isObject())
        return chunk;
    const QJsonObject delta = deltaValue.toObject();
    chunk.reasoning = carriesReasoning(delta);
    chunk.content = EventText(nonEmptyText(delta, QLatin1StringView("content")));
    for (const QJsonValue& value : delta.value(QLatin1StringView("tool_calls")).toArray()) {
        if (!value.isObject())
            continue;
        const QJsonObject element = value.toObject();
        Chunk::ToolPiece piece;
        // Pieces without an integer index all land on 0 and so merge into one call.
        piece.index = WireClient::integerValue(element.value(QLatin1StringView("index"))).value_or(0);
        piece.id = nonEmptyText(element, QLatin1StringView("id"));
        const QJsonValue function = element.value(QLatin1StringView("function"));
        if (function.isObject()) {
            const QJsonObject fields = function.toObject();
            piece.name = nonEmptyText(fields, QLatin1StringView("name"));
            piece.arguments = nonEmptyText(fields, QLatin1StringView("arguments"));
        }
        chunk.toolPieces.append(std::move(piece));
    }
    return chunk;
}

void OpenAIStreamParser::handleEvent(const QJsonObject& chunk) { apply(chunkFrom(chunk)); }

// Overwrites only the text and counts of the remembered chunk; its flags and tool pieces hold for
// the new payload too, as the bytes outside the free values are the same.
void OpenAIStreamParser::placeValues(Chunk& chunk, const ShapeValues& values)
{
    chunk.content = replyText(values);
    placeCounts(chunk.usage, values);
}

SseStreamParser::FastRead OpenAIStreamParser::handleFast(QByteArrayView payload, qsizetype readableAfter)
{
    if (m_lastChunk.handleLike(payload, [this](const Chunk& like) { apply(like); }))
        return FastRead::Read;
    Chunk chunk;
    FastEventReader::Holes holes;
    const FastRead read = FastEventReader::openAI(payload, chunk, readableAfter, &holes);
    // Nothing has been applied yet, so the caller can still have the payload read another way
    // without counting it twice.
    if (read != FastRead::Read)
        return read;
    // Done before apply(), whose handlers may refill the buffers that the payload points into.
    if (holes.usable)
        m_lastChunk.remember(payload, holes, chunk);
    apply(chunk);
    return read;
}

void OpenAIStreamParser::apply(const Chunk& chunk)
{
    // Replaces, never adds: counts of 12 and 3 followed by 12 and 7 leave 12 and 7.
    if (chunk.usage)
        m_usage = chunk.usage;
    if (!chunk.hasChoice)
        return;
    if (chunk.lengthCut)
        m_outputCut = true;
    if (chunk.finishes)
        markFinished();

    // The content's bytes may lie in the reader's buffers, which a report could have refilled:
    // they are taken before the first one.
    const bool hasContent = !chunk.content.isEmpty();
    if (hasContent) {
        chunk.content.appendTo(m_text);
        m_textBytes += chunk.content.utf8Length();
    }

    if (chunk.reasoning && m_onActivity)
        m_onActivity(LLMStreamActivity::Reasoning);

    if (hasContent && m_onText)
        m_onText(m_text);

    if (!chunk.toolPieces.isEmpty() && m_onActivity)
        m_onActivity(LLMStreamActivity::ToolCall);
    for (const Chunk::ToolPiece& piece : chunk.toolPieces) {
        ToolCallAssembler::Fragment& fragment = m_toolCalls.fragment(piece.index);
        // An id or name replaces the earlier one and an empty one leaves it, while arguments grow:
        // "{\"a\":" and then "1}" give "{\"a\":1}".
        if (!piece.id.isEmpty())
            fragment.id = piece.id;
        if (!piece.name.isEmpty())
            fragment.name = piece.name;
        if (!piece.arguments.isEmpty())
            m_toolCalls.appendArguments(fragment, piece.arguments);
    }
}

LLMResponse OpenAIStreamParser::finish() const
{
    // The cut flag reaches the response only through the assembler's result, which also supplies
    // the error type.
    const ToolCallAssembler::Result calls = m_toolCalls.finish(m_outputCut);
    LLMResponse response;
    if (!m_text.isEmpty())
        response.content = m_text;
    response.toolCalls = calls.calls;
    response.usage = m_usage;
    response.errorType = calls.errorType;
    return response;
}
