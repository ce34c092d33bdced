#pragma once

#include "chat/LLMProvider.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// The wire client of Google's Gemini API (the generateContent family). A record without mutable
// state, copied freely; a call works on its own copy. The model is named only in the URL path,
// so a model id is checked before it becomes part of one.
class GeminiProvider final : public LLMProvider {
public:
    // `baseURL` is the API root ("https://generativelanguage.googleapis.com"); the client adds
    // "/v1beta/models/...".
    GeminiProvider(QString id, QString displayName, QStringList models, QString defaultModel, QUrl baseURL);

    // The one instance of the engine's provider list: "gemini", "Gemini (Google)", its four models
    // with "gemini-3.5-flash" as default, on the public API host.
    static GeminiProvider makeDefault();

    QString id() const override { return m_id; }
    QString displayName() const override { return m_displayName; }
    QStringList models() const override { return m_models; }
    QString defaultModel() const override { return m_defaultModel; }
    QUrl baseURL() const { return m_baseURL; }

    ModelCapabilities capabilities(const QString& model) const override;

    QCoro::Task<LLMResponse> complete(QList<LLMMessage> messages, QList<ToolSpec> tools, QString model) override;
    QCoro::Task<LLMResponse> stream(QList<LLMMessage> messages, QList<ToolSpec> tools, QString model,
                                    ActivityHandler onActivity, TextHandler onText) override;
    QCoro::Task<std::optional<QStringList>> fetchAvailableModels() override;
    QCoro::Task<ModelListFetch> fetchModelList() override;

    // The URL of one call on `model` ("generateContent" or "streamGenerateContent"), or none when
    // the model id holds a character that would change what the path or query names.
    std::optional<QUrl> modelURL(const QString& model, const QString& method) const;

    struct Mapped {
        std::optional<QJsonObject> systemInstruction; // present only for non-empty system text
        QJsonArray contents;
    };
    // The history as turns: system texts joined with "\n", "user" and "model" turns with their
    // parts, thought signatures on the parts they belong to, tool results as function responses
    // sharing one user turn while they follow each other.
    static Mapped mapMessages(const QList<LLMMessage>& messages);

    // The request document: "contents", "systemInstruction" when there is any system text,
    // "tools" (one entry of function declarations) when there are any.
    static QJsonObject requestDocument(const QList<LLMMessage>& messages, const QList<ToolSpec>& tools);

    // The reader of a collected reply object: LLMError::decoding("missing candidates") when it
    // has no candidates.
    static LLMResponse parseCandidate(const QJsonObject& reply);

    // The model list reply: ids of "generateContent" Gemini chat models, "models/" removed, unique,
    // in descending order; none when nothing usable is left.
    static std::optional<QStringList> parseModelList(const QByteArray& body);

private:
    static QCoro::Task<LLMResponse> runComplete(GeminiProvider self, QList<LLMMessage> messages, QList<ToolSpec> tools,
                                                QString model);
    static QCoro::Task<LLMResponse> runStream(GeminiProvider self, QList<LLMMessage> messages, QList<ToolSpec> tools,
                                              QString model, ActivityHandler onActivity, TextHandler onText);
    static QCoro::Task<ModelListFetch> runFetchModels(GeminiProvider self);

    QString m_id;
    QString m_displayName;
    QStringList m_models;
    QString m_defaultModel;
    QUrl m_baseURL;
};
