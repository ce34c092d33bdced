#include "chat/providers/AnthropicStreamParser.h"

#include "chat/GraphemeText.h"
#include "chat/LLMError.h"
#include "chat/providers/WireClient.h"

namespace {
QLatin1StringView key(const char* name) { return QLatin1StringView(name); }

std::optional<qint64> integerAt(const QJsonObject& object, const char* name)
{
    return WireClient::integerValue(object.value(key(name)));
}
}

AnthropicStreamParser::AnthropicStreamParser(ActivityHandler onActivity, TextHandler onText)
    : SseStreamParser(false), m_onActivity(std::move(onActivity)), m_onText(std::move(onText))
{
}

qint64 AnthropicStreamParser::bufferedBytes() const { return m_textBytes + m_toolCalls.argumentBytes(); }

int AnthropicStreamParser::statusForErrorType(const QString& errorType)
{
    if (errorType == key("overloaded_error"))
        return 529;
    if (errorType == key("rate_limit_error"))
        return 429;
    return 500;
}

void AnthropicStreamParser::handleEvent(const QJsonObject& event)
{
    const QJsonValue type = event.value(key("type"));
    if (!type.isString())
        return;
    const QString name = type.toString();
    if (name == key("message_start")) {
        const QJsonObject usage =
            event.value(key("message")).toObject().value(key("usage")).toObject();
        if (const auto tokens = integerAt(usage, "input_tokens"))
            m_inputTokens = *tokens;
    } else if (name == key("content_block_start")) {
        startBlock(event);
    } else if (name == key("content_block_delta")) {
        applyDelta(event);
    } else if (name == key("message_delta")) {
        applyMessageDelta(event);
    } else if (name == key("message_stop")) {
        markFinished();
    } else if (name == key("error")) {
        failWithError(event);
    }
}

void AnthropicStreamParser::startBlock(const QJsonObject& event)
{
    const auto index = integerAt(event, "index");
    const QJsonValue block = event.value(key("content_block"));
    if (!index || !block.isObject())
        return;
    const QJsonObject fields = block.toObject();
    if (fields.value(key("type")).toString() != key("tool_use"))
        return;
    if (m_onActivity)
        m_onActivity(LLMStreamActivity::ToolCall);
    const QJsonValue id = fields.value(key("id"));
    const QJsonValue toolName = fields.value(key("name"));
    ToolCallAssembler::Fragment& fragment = m_toolCalls.fragment(*index);
    // A block started again at the same index replaces the earlier one, arguments included.
    fragment = ToolCallAssembler::Fragment{};
    fragment.id = id.isString() ? id.toString() : WireClient::newCallID();
    fragment.name = toolName.isString() ? toolName.toString() : QString();
    m_toolBlocks.insert(*index);
}

void AnthropicStreamParser::applyDelta(const QJsonObject& event)
{
    const auto index = integerAt(event, "index");
    const QJsonValue deltaValue = event.value(key("delta"));
    if (!index || !deltaValue.isObject())
        return;
    const QJsonObject delta = deltaValue.toObject();

    const QJsonValue text = delta.value(key("text"));
    if (text.isString()) {
        const QString piece = text.toString();
        m_text += piece;
        m_textBytes += WireClient::utf8Length(piece);
        if (m_onText)
            m_onText(m_text);
    }

    const QJsonValue thinking = delta.value(key("thinking"));
    if (thinking.isString() && !thinking.toString().isEmpty() && m_onActivity)
        m_onActivity(LLMStreamActivity::Reasoning);

    const QJsonValue partial = delta.value(key("partial_json"));
    if (partial.isString() && m_toolBlocks.contains(*index)) {
        const QString piece = partial.toString();
        if (!piece.isEmpty() && m_onActivity)
            m_onActivity(LLMStreamActivity::ToolCall);
        m_toolCalls.appendArguments(m_toolCalls.fragment(*index), piece);
    }
}

void AnthropicStreamParser::applyMessageDelta(const QJsonObject& event)
{
    const QJsonValue usage = event.value(key("usage"));
    if (usage.isObject()) {
        if (const auto tokens = integerAt(usage.toObject(), "output_tokens"))
            m_outputTokens = *tokens;
    }
    const QJsonValue stopReason = event.value(key("delta")).toObject().value(key("stop_reason"));
    if (stopReason.isString() && stopReason.toString() == key("max_tokens"))
        m_outputCut = true;
    if (stopReason.isString())
        markFinished(); // the last event of a reply; "message_stop" only confirms it
}

void AnthropicStreamParser::failWithError(const QJsonObject& event)
{
    const QJsonObject error = event.value(key("error")).toObject();
    const QJsonValue message = error.value(key("message"));
    const QString text = message.isString() ? message.toString() : QString();
    throw LLMError::http(statusForErrorType(error.value(key("type")).toString()),
                         GraphemeText::left(text, WireClient::errorTextCharacters));
}

LLMResponse AnthropicStreamParser::finish() const
{
    const ToolCallAssembler::Result calls = m_toolCalls.finish(m_outputCut);
    LLMResponse response;
    if (!m_text.isEmpty())
        response.content = m_text;
    response.toolCalls = calls.calls;
    if (m_inputTokens >= 1 || m_outputTokens >= 1)
        response.usage = TokenUsage{m_inputTokens, m_outputTokens};
    response.errorType = calls.errorType;
    return response;
}
