#include "chat/providers/OpenAIStreamParser.h"

#include "chat/providers/WireClient.h"

#include <QJsonArray>

namespace {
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
    const QJsonValue details = delta.value(QLatin1StringView("reasoning_details"));
    return details.isArray() && !details.toArray().isEmpty();
}
}

OpenAIStreamParser::OpenAIStreamParser(ActivityHandler onActivity, TextHandler onText)
    : SseStreamParser(true), m_onActivity(std::move(onActivity)), m_onText(std::move(onText))
{
}

qint64 OpenAIStreamParser::bufferedBytes() const { return m_textBytes + m_toolCalls.argumentBytes(); }

void OpenAIStreamParser::handleEvent(const QJsonObject& chunk)
{
    const QJsonValue usage = chunk.value(QLatin1StringView("usage"));
    if (usage.isObject()) {
        const QJsonObject counts = usage.toObject();
        const auto prompt = WireClient::integerValue(counts.value(QLatin1StringView("prompt_tokens")));
        const auto completion = WireClient::integerValue(counts.value(QLatin1StringView("completion_tokens")));
        if (prompt && completion)
            m_usage = TokenUsage{*prompt, *completion};
    }

    const QJsonArray choices = chunk.value(QLatin1StringView("choices")).toArray();
    if (choices.isEmpty() || !choices.first().isObject())
        return;
    const QJsonObject choice = choices.first().toObject();
    const QJsonValue finishReason = choice.value(QLatin1StringView("finish_reason"));
    if (finishReason.toString() == QLatin1StringView("length"))
        m_outputCut = true;
    // Some servers send an empty reason on every chunk; only a real one says the reply is whole.
    if (!finishReason.isNull() && !finishReason.isUndefined() && finishReason != QJsonValue(QString()))
        markFinished();
    const QJsonValue delta = choice.value(QLatin1StringView("delta"));
    if (delta.isObject())
        handleDelta(delta.toObject());
}

void OpenAIStreamParser::handleDelta(const QJsonObject& delta)
{
    if (carriesReasoning(delta) && m_onActivity)
        m_onActivity(LLMStreamActivity::Reasoning);

    const QString piece = nonEmptyText(delta, QLatin1StringView("content"));
    if (!piece.isEmpty()) {
        m_text += piece;
        m_textBytes += WireClient::utf8Length(piece);
        if (m_onText)
            m_onText(m_text);
    }

    const QJsonArray elements = delta.value(QLatin1StringView("tool_calls")).toArray();
    bool reported = false;
    for (const QJsonValue& value : elements) {
        if (!value.isObject())
            continue;
        if (!reported && m_onActivity)
            m_onActivity(LLMStreamActivity::ToolCall);
        reported = true;
        const QJsonObject element = value.toObject();
        ToolCallAssembler::Fragment& fragment =
            m_toolCalls.fragment(WireClient::integerValue(element.value(QLatin1StringView("index"))).value_or(0));
        const QString id = nonEmptyText(element, QLatin1StringView("id"));
        if (!id.isEmpty())
            fragment.id = id;
        const QJsonValue function = element.value(QLatin1StringView("function"));
        if (function.isObject()) {
            const QJsonObject fields = function.toObject();
            const QString name = nonEmptyText(fields, QLatin1StringView("name"));
            if (!name.isEmpty())
                fragment.name = name;
            const QString arguments = nonEmptyText(fields, QLatin1StringView("arguments"));
            if (!arguments.isEmpty())
                m_toolCalls.appendArguments(fragment, arguments);
        }
    }
}

LLMResponse OpenAIStreamParser::finish() const
{
    const ToolCallAssembler::Result calls = m_toolCalls.finish(m_outputCut);
    LLMResponse response;
    if (!m_text.isEmpty())
        response.content = m_text;
    response.toolCalls = calls.calls;
    response.usage = m_usage;
    response.errorType = calls.errorType;
    return response;
}
