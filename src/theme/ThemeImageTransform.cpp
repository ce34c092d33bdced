/*
 * Converts the picture placement to and from JSON. Reading demands all three numbers but pulls an
 * out-of-range one to the nearest limit instead of refusing it.
 */
#include "theme/ThemeImageTransform.h"

#include "theme/ThemeBounds.h"
#include "theme/ThemeJson.h"

#include <algorithm>

QJsonObject ThemeImageTransform::toJson() const
{
    return QJsonObject{{QStringLiteral("scale"), scale},
                       {QStringLiteral("offsetX"), offsetX},
                       {QStringLiteral("offsetY"), offsetY}};
}

std::optional<ThemeImageTransform> ThemeImageTransform::fromJson(const QJsonValue& value, QString* error)
{
    const std::optional<QJsonObject> object = ThemeJson::object(value, u"image transform", error);
    if (!object)
        return std::nullopt;
    const auto scale = ThemeJson::number(*object, u"scale", error);
    // Each read runs after the one before it succeeded, so an empty offsetY stands for a failure
    // of any of the three, and `error` keeps the text about the first bad member.
    const auto offsetX = scale ? ThemeJson::number(*object, u"offsetX", error) : std::nullopt;
    const auto offsetY = offsetX ? ThemeJson::number(*object, u"offsetY", error) : std::nullopt;
    if (!offsetY)
        return std::nullopt;
    // Read into the editor's ranges: a file never places the photo where the editor could not.
    using namespace ThemeBounds;
    return ThemeImageTransform{std::clamp(*scale, minScale, maxScale), std::clamp(*offsetX, -maxOffset, maxOffset),
                               std::clamp(*offsetY, -maxOffset, maxOffset)};
}
