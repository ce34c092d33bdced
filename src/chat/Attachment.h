#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>
#include <optional>

// A file attached to a user message.
struct Attachment {
    QUuid id = QUuid::createUuid();
    QString filename;
    QString mimeType;
    QByteArray data;

    QJsonObject toJson() const; // the bytes as standard Base64
    // All four keys are required; "data" must be valid Base64.
    static std::optional<Attachment> fromJson(const QJsonValue& json, QString* error = nullptr);

    friend bool operator==(const Attachment&, const Attachment&) = default;
};
