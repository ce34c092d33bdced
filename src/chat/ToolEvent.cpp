/*
 * Converts a tool event to and from JSON, storing its status as a word. Both directions use the
 * same rawValue() spellings, so what is written can be read back.
 */
#include "chat/ToolEvent.h"
#include "chat/JsonRecordForms.h"
#include "chat/JsonRecordReader.h"

QString rawValue(ToolEvent::Status status)
{
    switch (status) {
    case ToolEvent::Status::Running: return QStringLiteral("running");
    case ToolEvent::Status::Success: return QStringLiteral("success");
    case ToolEvent::Status::Failure: return QStringLiteral("failure");
    }
    return {};
}

std::optional<ToolEvent::Status> toolEventStatusFromRawValue(const QString& raw)
{
    // Searches by comparing spellings: "failure" matches on the third try, while "Failure" or an
    // empty text matches none. A new status must be added to this list as well as to the switch,
    // or it could be written but not read.
    for (auto status : {ToolEvent::Status::Running, ToolEvent::Status::Success, ToolEvent::Status::Failure}) {
        if (rawValue(status) == raw)
            return status;
    }
    return std::nullopt;
}

QJsonObject ToolEvent::toJson() const
{
    return QJsonObject {{QStringLiteral("id"), JsonRecordForms::uuidText(id)},
                        {QStringLiteral("name"), name},
                        {QStringLiteral("summary"), summary},
                        {QStringLiteral("status"), rawValue(status)}};
}

std::optional<ToolEvent> ToolEvent::fromJson(const QJsonValue& json, QString* error)
{
    JsonRecordReader reader(json, "tool event");
    ToolEvent event;
    // No fresh id is made up here, unlike for a newly built event.
    event.id = reader.uuid("id");
    event.name = reader.string("name");
    event.summary = reader.string("summary");
    event.status = reader.enumeration<Status>("status", toolEventStatusFromRawValue);
    if (!reader.finish(error))
        return std::nullopt;
    return event;
}
