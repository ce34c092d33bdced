#include "chat/providers/GeminiStreamParser.h"

#include "chat/providers/WireDocuments.h"
#include "chat/providers/WireClient.h"

#include <QJsonArray>

namespace {
QLatin1StringView key(const char* name) { return QLatin1StringView(name); }

// The camel-case member wins when a part carries both spellings.
std::optional<QString> signatureOf(const QJsonObject& part)
{
    if (std::optional<QString> signature = WireDocuments::text(part, key("thoughtSignature")))
        return signature;
    return WireDocuments::text(part, key("thought_signature"));
}

std::optional<LLMToolCall> toolCallOf(const QJsonObject& part)
{
    const QJsonValue function = part.value(key("functionCall"));
    const std::optional<QString> name = WireDocuments::text(function.toObject(), key("name"));
    if (!function.isObject() || !name)
        return std::nullopt;
    const QJsonObject fields = function.toObject();
    const std::optional<QString> id = WireDocuments::text(fields, key("id"));
    LLMToolCall call;
    call.id = id ? *id : WireClient::newCallID();
    call.name = *name;
    call.argumentsJSON = WireDocuments::compactText(fields.value(key("args")).toObject());
    call.thoughtSignature = signatureOf(part);
    return call;
}
}

GeminiStreamParser::GeminiStreamParser(ActivityHandler onActivity, TextHandler onText)
    : SseStreamParser(true), m_onActivity(std::move(onActivity)), m_onText(std::move(onText))
{
}

qint64 GeminiStreamParser::bufferedBytes() const { return m_textBytes + m_argumentBytes; }

void GeminiStreamParser::handleEvent(const QJsonObject& event)
{
    const std::optional<QJsonArray> candidates = WireDocuments::objectArray(event.value(key("candidates")));
    if (candidates && !candidates->isEmpty()) {
        const QJsonObject candidate = candidates->first().toObject();
        const QJsonValue parts = candidate.value(key("content")).toObject().value(key("parts"));
        for (const QJsonValue& part : WireDocuments::objectArray(parts).value_or(QJsonArray()))
            handlePart(part.toObject());
        const std::optional<QString> finishReason = WireDocuments::text(candidate, key("finishReason"));
        if (finishReason == key("MAX_TOKENS"))
            m_outputCut = true;
        if (finishReason && !finishReason->isEmpty())
            markFinished();
    }
    // A refused prompt is answered by one event naming the reason and no candidate at all.
    if (WireDocuments::text(event.value(key("promptFeedback")).toObject(), key("blockReason")))
        markFinished();

    const QJsonValue usage = event.value(key("usageMetadata"));
    const auto prompt = WireClient::integerValue(usage.toObject().value(key("promptTokenCount")));
    const auto completion = WireClient::integerValue(usage.toObject().value(key("candidatesTokenCount")));
    if (usage.isObject() && prompt && completion)
        m_usage = TokenUsage{*prompt, *completion};
}

void GeminiStreamParser::handlePart(const QJsonObject& part)
{
    const bool thought = part.value(key("thought")) == QJsonValue(true);
    const std::optional<QString> text = WireDocuments::text(part, key("text"));
    if (thought) {
        if (text && !text->isEmpty() && m_onActivity)
            m_onActivity(LLMStreamActivity::Reasoning);
    } else if (text) {
        m_text += *text;
        m_textBytes += WireClient::utf8Length(*text);
        if (m_onText)
            m_onText(m_text);
    }

    if (std::optional<LLMToolCall> call = toolCallOf(part)) {
        if (m_onActivity)
            m_onActivity(LLMStreamActivity::ToolCall);
        m_argumentBytes += WireClient::utf8Length(call->argumentsJSON);
        m_toolCalls.append(std::move(*call));
    } else if (!thought) {
        // A turn's signature may arrive on a part of its own, with empty text, after the last piece.
        if (std::optional<QString> signature = signatureOf(part))
            m_signature = std::move(signature);
    }
}

LLMResponse GeminiStreamParser::finish() const
{
    LLMResponse response;
    if (!m_text.isEmpty())
        response.content = m_text;
    response.toolCalls = m_toolCalls;
    response.usage = m_usage;
    response.thoughtSignature = m_signature;
    if (m_outputCut)
        response.errorType = LLMResponseErrorType::OutputLimitReached;
    return response;
}
