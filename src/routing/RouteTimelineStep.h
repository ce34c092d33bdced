#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// One step of a decision's timeline. The only routing record with a JSON form.
struct RouteTimelineStep {
    QString title;
    QString detail;

    // Title and detail run together: ("ab", "c") and ("a", "bc") share an identity.
    QString id() const { return title + detail; }

    QJsonObject toJson() const;
    // Both keys are required and must be texts; other keys are ignored.
    static std::optional<RouteTimelineStep> fromJson(const QJsonValue& json);

    friend bool operator==(const RouteTimelineStep&, const RouteTimelineStep&) = default;
};
