#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// A tool call requested by a model. The arguments stay the JSON text exactly as received;
// only the wire clients judge whether it parses.
struct LLMToolCall {
    QString id;
    QString name;
    QString argumentsJSON;
    std::optional<QString> thoughtSignature; // opaque, handed back unchanged (Gemini only)

    QJsonObject toJson() const;
    static std::optional<LLMToolCall> fromJson(const QJsonValue& json, QString* error = nullptr);

    friend bool operator==(const LLMToolCall&, const LLMToolCall&) = default;
};
