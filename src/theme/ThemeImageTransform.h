#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

class QJsonValue;

// Placement of the chat background picture: a zoom factor and offsets. Scale 1 and offsets 0
// is the identity.
struct ThemeImageTransform {
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;

    static constexpr ThemeImageTransform identity() { return {}; }

    // {"scale","offsetX","offsetY"}, all required numbers.
    QJsonObject toJson() const;
    static std::optional<ThemeImageTransform> fromJson(const QJsonValue& value, QString* error = nullptr);

    friend constexpr bool operator==(const ThemeImageTransform&, const ThemeImageTransform&) = default;
};
