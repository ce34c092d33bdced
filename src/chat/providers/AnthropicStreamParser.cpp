/*
 * Collects the events of one streamed reply into an LLMResponse and reports progress on the way. A
 * payload comes in through handleFast(), which reads the raw bytes, or through handleEvent(),
 * which takes a parsed object; both end in apply(), which chooses the handler by event type. The
 * handlers add to the shared text, tool-call and token members and call the callbacks, and
 * finish() makes the response from those members. An error event throws instead.
 */
#include "chat/providers/AnthropicStreamParser.h"
#include "chat/providers/WireDocuments.h"

#include "chat/GraphemeText.h"
#include "chat/LLMError.h"
#include "chat/providers/FastEventReader.h"
#include "chat/providers/WireClient.h"

namespace {
using WireDocuments::key;

std::optional<qint64> integerAt(const QJsonObject& object, const char* name)
{
    return WireClient::integerValue(object.value(key(name)));
}

std::optional<QString> textAt(const QJsonObject& object, const char* name)
{
    // An empty string still counts as a text and gives a set optional; a missing member, a number
    // or null gives none.
    const QJsonValue value = object.value(key(name));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}
}

AnthropicStreamParser::AnthropicStreamParser(ActivityHandler onActivity, TextHandler onText)
    : SseStreamParser(false), m_onActivity(std::move(onActivity)), m_onText(std::move(onText))
{
}

// The text's size is kept as a running total, so asking for it does not measure the whole reply
// again. Thinking text is not counted because it is not stored.
qint64 AnthropicStreamParser::bufferedBytes() const { return m_textBytes + m_toolCalls.argumentBytes(); }

int AnthropicStreamParser::statusForErrorType(const QString& errorType)
{
    if (errorType == key("overloaded_error"))
        return 529;
    if (errorType == key("rate_limit_error"))
        return 429;
    // An error without a text type also ends here, since failWithError() then passes an empty
    // string.
    return 500;
}

AnthropicStreamParser::Event::Type AnthropicStreamParser::typeNamed(QByteArrayView name)
{
    using Type = Event::Type;
    // Tested first because a long reply consists largely of these. The names are distinct, so the
    // order affects only the cost.
    if (name == "content_block_delta")
        return Type::ContentBlockDelta;
    if (name == "message_start")
        return Type::MessageStart;
    if (name == "content_block_start")
        return Type::ContentBlockStart;
    if (name == "message_delta")
        return Type::MessageDelta;
    if (name == "message_stop")
        return Type::MessageStop;
    if (name == "error")
        return Type::Error;
    return Type::Other;
}

AnthropicStreamParser::Event AnthropicStreamParser::eventFrom(const QJsonObject& object)
{
    Event event;
    if (const std::optional<QString> type = textAt(object, "type"))
        event.type = typeNamed(type->toUtf8());
    event.index = integerAt(object, "index");
    // Each missing step gives an empty object, so an event without this path simply leaves the
    // count unset. This is the nested usage of "message_start"; the output tokens are read from
    // the top-level one further down.
    const QJsonObject usage = object.value(key("message")).toObject().value(key("usage")).toObject();
    event.inputTokens = integerAt(usage, "input_tokens");

    const QJsonValue block = object.value(key("content_block"));
    if (block.isObject()) {
        const QJsonObject fields = block.toObject();
        event.hasBlock = true;
        event.blockType = fields.value(key("type")).toString();
        event.blockID = textAt(fields, "id");
        event.blockName = textAt(fields, "name");
    }

    const QJsonValue deltaValue = object.value(key("delta"));
    if (deltaValue.isObject()) {
        const QJsonObject delta = deltaValue.toObject();
        event.hasDelta = true;
        event.text = eventText(textAt(delta, "text"));
        event.thinking = eventText(textAt(delta, "thinking"));
        event.partialJSON = eventText(textAt(delta, "partial_json"));
        event.stopReason = eventText(textAt(delta, "stop_reason"));
    }

    const QJsonValue outputUsage = object.value(key("usage"));
    if (outputUsage.isObject())
        event.outputTokens = integerAt(outputUsage.toObject(), "output_tokens");
    event.error = object.value(key("error")).toObject();
    return event;
}

void AnthropicStreamParser::handleEvent(const QJsonObject& event) { apply(eventFrom(event)); }

// Replaces the text alone; type, index and the other members stay as they were. That is why
// handleFast() remembers only deltas that carry nothing but text.
void AnthropicStreamParser::placeValues(Event& event, const ShapeValues& values) { event.text = replyText(values); }

SseStreamParser::FastRead AnthropicStreamParser::handleFast(QByteArrayView payload, qsizetype readableAfter)
{
    // When this succeeds the event has already been applied by the lambda, so reading on would
    // append the same text twice.
    if (m_lastDelta.handleLike(payload, [this](const Event& like) { apply(like); }))
        return FastRead::Read;
    Event event;
    FastEventReader::Holes holes;
    const FastRead read = FastEventReader::anthropic(payload, event, readableAfter, &holes);
    // Returning before apply() keeps a partly filled event from touching the reply.
    if (read != FastRead::Read)
        return read;
    // Only a text delta is worth remembering; its other texts would have to be kept.
    if (holes.usable && holes.has(PayloadHoles::Kind::ReplyText) && event.type == Event::Type::ContentBlockDelta && !event.thinking
        && !event.partialJSON && !event.stopReason)
        m_lastDelta.remember(payload, holes, event);
    // Comes after remember(), because apply() may run callbacks, after which the bytes behind the
    // event's texts may no longer be valid.
    apply(event);
    return read;
}

void AnthropicStreamParser::apply(const Event& event)
{
    switch (event.type) {
    case Event::Type::MessageStart:
        // An event without the count leaves the earlier value alone.
        if (event.inputTokens)
            m_inputTokens = *event.inputTokens;
        break;
    case Event::Type::ContentBlockStart:
        startBlock(event);
        break;
    case Event::Type::ContentBlockDelta:
        applyDelta(event);
        break;
    case Event::Type::MessageDelta:
        applyMessageDelta(event);
        break;
    case Event::Type::MessageStop:
        markFinished();
        break;
    case Event::Type::Error:
        // Always throws, so control does not run on into the cases below.
        failWithError(event.error);
    case Event::Type::Absent:
    case Event::Type::Other:
        break;
    }
}

void AnthropicStreamParser::startBlock(const Event& event)
{
    if (!event.index || !event.hasBlock)
        return;
    // Other blocks need no opening step: their deltas are handled by the texts they carry.
    if (event.blockType != key("tool_use"))
        return;
    if (m_onActivity)
        m_onActivity(LLMStreamActivity::ToolCall);
    ToolCallAssembler::Fragment& fragment = m_toolCalls.fragment(*event.index);
    // A block started again at the same index replaces the earlier one, arguments included.
    fragment = ToolCallAssembler::Fragment{};
    fragment.id = event.blockID ? *event.blockID : WireClient::newCallID();
    fragment.name = event.blockName.value_or(QString());
    // From here on applyDelta() accepts arguments at this index.
    m_toolBlocks.insert(*event.index);
}

void AnthropicStreamParser::applyDelta(const Event& event)
{
    if (!event.index || !event.hasDelta)
        return;

    // Everything the event's texts say is taken before the first report: their bytes need not
    // outlive a callback.
    const bool reasoning = event.thinking && !event.thinking->isEmpty();
    // Arguments count only for an opened tool block: after a "tool_use" start at index 1, a piece
    // for index 1 is kept and one for index 2 is dropped.
    const std::optional<QString> arguments = event.partialJSON && m_toolBlocks.contains(*event.index)
        ? std::optional<QString>(event.partialJSON->toString())
        : std::nullopt;

    if (event.text) {
        event.text->appendTo(m_text);
        // Measured before the callback, while the piece's bytes are still valid. The handler then
        // gets the whole text so far, not the piece: "Hel", then "Hello".
        m_textBytes += event.text->utf8Length();
        if (m_onText)
            m_onText(m_text);
    }

    if (reasoning && m_onActivity)
        m_onActivity(LLMStreamActivity::Reasoning);

    if (arguments) {
        if (!arguments->isEmpty() && m_onActivity)
            m_onActivity(LLMStreamActivity::ToolCall);
        m_toolCalls.appendArguments(m_toolCalls.fragment(*event.index), *arguments);
    }
}

void AnthropicStreamParser::applyMessageDelta(const Event& event)
{
    // The new count replaces the old one and is not added to it: 10 followed by 25 leaves 25.
    if (event.outputTokens)
        m_outputTokens = *event.outputTokens;
    // Only noted here; finish() passes it to the assembler.
    if (event.stopReason && *event.stopReason == key("max_tokens"))
        m_outputCut = true;
    if (event.stopReason)
        markFinished(); // the last event of a reply; "message_stop" only confirms it
}

void AnthropicStreamParser::failWithError(const QJsonObject& error)
{
    const QJsonValue message = error.value(key("message"));
    // A message that is not a text becomes an empty one, and the error is still thrown with its
    // status.
    const QString text = message.isString() ? message.toString() : QString();
    throw LLMError::http(statusForErrorType(error.value(key("type")).toString()),
                         GraphemeText::left(text, WireClient::errorTextCharacters));
}

LLMResponse AnthropicStreamParser::finish() const
{
    // The assembler is told whether the output was cut, and the response's error type is taken
    // from its result, not decided here.
    const ToolCallAssembler::Result calls = m_toolCalls.finish(m_outputCut);
    LLMResponse response;
    if (!m_text.isEmpty())
        response.content = m_text;
    response.toolCalls = calls.calls;
    // One count is enough, unlike in parse(): input 12 with no output count gives 12 and 0. With
    // neither, usage stays unset.
    if (m_inputTokens >= 1 || m_outputTokens >= 1)
        response.usage = TokenUsage{m_inputTokens, m_outputTokens};
    response.errorType = calls.errorType;
    return response;
}
