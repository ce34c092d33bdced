/*
 * Converts a timeline step to and from a JSON object with two text fields, using the same keys
 * both ways so that a written step reads back equal.
 */
#include "routing/RouteTimelineStep.h"

QJsonObject RouteTimelineStep::toJson() const
{
    return QJsonObject{{QStringLiteral("title"), title}, {QStringLiteral("detail"), detail}};
}

std::optional<RouteTimelineStep> RouteTimelineStep::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QJsonValue title = object.value(QStringLiteral("title"));
    const QJsonValue detail = object.value(QStringLiteral("detail"));
    // A missing key gives an undefined value and fails here as well. Empty texts are accepted.
    if (!title.isString() || !detail.isString())
        return std::nullopt;
    return RouteTimelineStep{title.toString(), detail.toString()};
}
