#pragma once

#include "chat/LLMProvider.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// The wire client of Anthropic's Messages API. A record without mutable state: built with its
// fixed values wherever a provider is needed and none is listed, and copied freely; a call works
// on its own copy. It has no live model list (fetchAvailableModels() keeps the default).
class AnthropicProvider final : public LLMProvider {
public:
    // "anthropic", "Claude", its three models, on the provider's public endpoint.
    AnthropicProvider();
    // The same record sending its requests to `endpoint` instead (tests point it at a local server).
    explicit AnthropicProvider(QUrl endpoint);

    QString id() const override;
    QString displayName() const override;
    QStringList models() const override;
    QString defaultModel() const override;
    QUrl endpoint() const { return m_endpoint; }

    ModelCapabilities capabilities(const QString& model) const override;

    QCoro::Task<LLMResponse> complete(QList<LLMMessage> messages, QList<ToolSpec> tools, QString model) override;
    QCoro::Task<LLMResponse> stream(QList<LLMMessage> messages, QList<ToolSpec> tools, QString model,
                                    ActivityHandler onActivity, TextHandler onText) override;

    struct Converted {
        QString system;      // the system texts joined with "\n\n"
        QJsonArray messages; // the "messages" array
    };
    // The history in the request's terms: system texts joined, tool results as "tool_result"
    // blocks of a user message (merged into the previous one when its content is already an
    // array of blocks), other roles dropped.
    static Converted convert(const QList<LLMMessage>& messages);

    // The request document: "model", "max_tokens" 8192, "messages", "system" when there is any
    // system text, "tools" when there are any, and "stream" true for a streamed call.
    static QJsonObject requestDocument(const QList<LLMMessage>& messages, const QList<ToolSpec>& tools,
                                       const QString& model, bool streamed);

    // The reader of a collected reply: JsonReadError when the body is not JSON,
    // LLMError::decoding("missing content") when it has no "content" array of objects.
    static LLMResponse parse(const QByteArray& body);

private:
    static QCoro::Task<LLMResponse> runComplete(AnthropicProvider self, QList<LLMMessage> messages,
                                                QList<ToolSpec> tools, QString model);
    static QCoro::Task<LLMResponse> runStream(AnthropicProvider self, QList<LLMMessage> messages,
                                              QList<ToolSpec> tools, QString model, ActivityHandler onActivity,
                                              TextHandler onText);

    QUrl m_endpoint;
};
