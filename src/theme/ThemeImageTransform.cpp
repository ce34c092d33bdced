#include "theme/ThemeImageTransform.h"

#include "theme/ThemeJson.h"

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
    const auto offsetX = scale ? ThemeJson::number(*object, u"offsetX", error) : std::nullopt;
    const auto offsetY = offsetX ? ThemeJson::number(*object, u"offsetY", error) : std::nullopt;
    if (!offsetY)
        return std::nullopt;
    return ThemeImageTransform{*scale, *offsetX, *offsetY};
}
