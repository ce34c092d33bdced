#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// An image handed to a model: its MIME type and its bytes in standard Base64.
struct LLMImage {
    QString mimeType;
    QString base64;

    QJsonObject toJson() const;
    // Both keys are required; on failure returns nullopt and, when asked, says why.
    static std::optional<LLMImage> fromJson(const QJsonValue& json, QString* error = nullptr);

    friend bool operator==(const LLMImage&, const LLMImage&) = default;
};
