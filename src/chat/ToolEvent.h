#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>
#include <optional>

// One tool call as shown in the transcript.
struct ToolEvent {
    enum class Status { Running, Success, Failure };

    QUuid id = QUuid::createUuid();
    QString name;
    QString summary; // the one-line text shown for the call
    Status status = Status::Running;

    QJsonObject toJson() const;
    // All four keys are required.
    static std::optional<ToolEvent> fromJson(const QJsonValue& json, QString* error = nullptr);

    friend bool operator==(const ToolEvent&, const ToolEvent&) = default;
};

QString rawValue(ToolEvent::Status status);
std::optional<ToolEvent::Status> toolEventStatusFromRawValue(const QString& raw);
