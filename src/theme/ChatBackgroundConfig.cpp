/*
 * Supplies the default background and moves a configuration to and from JSON. Reading fills a
 * local object step by step and returns it only at the end, so a failure gives nullopt and no
 * partial result. The kind is not checked against the other members: an image kind without a file
 * name still reads.
 */
#include "theme/ChatBackgroundConfig.h"

#include "theme/ThemeJson.h"

#include <QJsonValue>

const ChatBackgroundConfig& ChatBackgroundConfig::none()
{
    // Built on the first call and shared after that; C++ makes this initialisation thread-safe.
    // The values follow the order in which the fields are declared.
    static const ChatBackgroundConfig config{
        ChatBackgroundKind::none,
        ThemeColor::fromHex(u"FFFFFF", 1),
        ThemeColor::fromHex(u"E8F1F8", 1),
        ThemeColor::fromHex(u"FFFFFF", 1),
        std::nullopt,
        ThemeImageTransform::identity(),
        ChatReadabilityMode::automatic,
    };
    return config;
}

QJsonObject ChatBackgroundConfig::toJson() const
{
    QJsonObject object{
        {QStringLiteral("kind"), rawValue(kind)},
        {QStringLiteral("solid"), solid.toJson()},
        {QStringLiteral("gradientStart"), gradientStart.toJson()},
        {QStringLiteral("gradientEnd"), gradientEnd.toJson()},
        {QStringLiteral("imageTransform"), imageTransform.toJson()},
        {QStringLiteral("readability"), rawValue(readability)},
    };
    // Left out rather than written as null; the reader takes both as no picture.
    if (imageFileName)
        object.insert(QStringLiteral("imageFileName"), *imageFileName);
    return object;
}

std::optional<ChatBackgroundConfig> ChatBackgroundConfig::fromJson(const QJsonValue& value, QString* error)
{
    const std::optional<QJsonObject> object = ThemeJson::object(value, u"background", error);
    if (!object)
        return std::nullopt;
    ChatBackgroundConfig config;
    const auto kind = ThemeJson::enumeration(*object, u"kind", allChatBackgroundKinds, error);
    if (!kind)
        return std::nullopt;
    config.kind = *kind;

    // Pairs each key with the field it fills, so the three colours share one path for reading and
    // failing.
    const std::pair<const char16_t*, ThemeColor*> colours[] = {
        {u"solid", &config.solid}, {u"gradientStart", &config.gradientStart}, {u"gradientEnd", &config.gradientEnd}};
    for (const auto& [key, target] : colours) {
        const auto colour = ThemeJson::record<ThemeColor>(*object, QStringView(key), error);
        if (!colour)
            return std::nullopt;
        *target = *colour;
    }

    // An explicit null reads as "no picture", like a missing member.
    if (const QJsonValue name = (*object)[u"imageFileName"]; !name.isUndefined() && !name.isNull()) {
        // A present member that ThemeJson::text rejects fails the whole read instead of counting
        // as no picture.
        const auto text = ThemeJson::text(*object, u"imageFileName", error);
        if (!text)
            return std::nullopt;
        config.imageFileName = *text;
    }
    const auto transform = ThemeJson::record<ThemeImageTransform>(*object, u"imageTransform", error);
    if (!transform)
        return std::nullopt;
    config.imageTransform = *transform;
    const auto readability = ThemeJson::enumeration(*object, u"readability", allChatReadabilityModes, error);
    if (!readability)
        return std::nullopt;
    config.readability = *readability;
    return config;
}
