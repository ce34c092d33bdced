#pragma once

#include "chat/LLMProvider.h"

#include <QJsonObject>
#include <QNetworkRequest>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// The wire client of every provider that serves the OpenAI chat-completions API: the ten presets
// and the user's own endpoint ("custom"). One record type serves them all; they differ only in
// its values. The record holds no mutable state and is copied freely; a call works on its own
// copy, so the record it was started from may go away while it runs.
class OpenAICompatibleProvider final : public LLMProvider {
public:
    OpenAICompatibleProvider(QString id, QString displayName, QStringList models, QString defaultModel,
                             QUrl baseURL, bool supportsImageInput);

    // The presets, each created once on first use.
    static const OpenAICompatibleProvider& deepseek();
    static const OpenAICompatibleProvider& openAI();
    static const OpenAICompatibleProvider& grok();
    static const OpenAICompatibleProvider& mistral();
    static const OpenAICompatibleProvider& opencode();
    static const OpenAICompatibleProvider& openRouter();
    static const OpenAICompatibleProvider& longCat();
    static const OpenAICompatibleProvider& groq();
    static const OpenAICompatibleProvider& qwenCode();
    static const OpenAICompatibleProvider& kimiCode();

    QString id() const override { return m_id; }
    QString displayName() const override { return m_displayName; }
    QStringList models() const override { return m_models; }
    QString defaultModel() const override { return m_defaultModel; }
    QUrl baseURL() const { return m_baseURL; }
    bool supportsImageInput() const { return m_supportsImageInput; }
    void setSupportsImageInput(bool supports) { m_supportsImageInput = supports; }

    // The bases one call may try, in order: only `baseURL`, except for "qwen-code", which walks
    // its five regional bases (its own base second) while they answer 401 or 403.
    QList<QUrl> requestBaseURLs() const;
    // Replaces the four other regional bases of a "qwen-code" record (tests point them at a
    // local server): the list given is the whole walk, in order.
    void setRegionalBases(const QList<QUrl>& bases) { m_regionalBases = bases; }

    ModelCapabilities capabilities(const QString& model) const override;
    static bool modelSupportsImageInput(const QString& model, const QString& providerID);

    QCoro::Task<LLMResponse> complete(QList<LLMMessage> messages, QList<ToolSpec> tools, QString model) override;
    QCoro::Task<LLMResponse> stream(QList<LLMMessage> messages, QList<ToolSpec> tools, QString model,
                                    ActivityHandler onActivity, TextHandler onText) override;
    QCoro::Task<std::optional<QStringList>> fetchAvailableModels() override;
    QCoro::Task<ModelListFetch> fetchModelList() override;

    // The request document: "model", "messages", "tools" with "tool_choice" "auto" when there are
    // tools, and for a streamed call "stream" (with "stream_options" for "openai" and "deepseek").
    QJsonObject requestDocument(const QList<LLMMessage>& messages, const QList<ToolSpec>& tools,
                                const QString& model, bool streamed) const;
    static QJsonObject encode(const LLMMessage& message);
    // The reader of a collected reply: JsonReadError when the body is not JSON,
    // LLMError::decoding("missing choices/message") when it lacks a reply.
    static LLMResponse parse(const QByteArray& body);
    // The model list reply: ids with "models/" removed, excluded kinds dropped, unique, in
    // descending order; none when nothing usable is left.
    static std::optional<QStringList> parseModelList(const QByteArray& body);

private:
    bool walksRegions() const;
    // The calls run on a copy of the record, held in the coroutine's own frame.
    static QCoro::Task<LLMResponse> runComplete(OpenAICompatibleProvider self, QList<LLMMessage> messages,
                                                QList<ToolSpec> tools, QString model);
    static QCoro::Task<LLMResponse> runStream(OpenAICompatibleProvider self, QList<LLMMessage> messages,
                                              QList<ToolSpec> tools, QString model, ActivityHandler onActivity,
                                              TextHandler onText);
    static QCoro::Task<ModelListFetch> runFetchModels(OpenAICompatibleProvider self);
    QNetworkRequest chatRequest(const QUrl& base, const QString& key) const;

    QString m_id;
    QString m_displayName;
    QStringList m_models;
    QString m_defaultModel;
    QUrl m_baseURL;
    bool m_supportsImageInput;
    QList<QUrl> m_regionalBases;
};
