/*
 * Looks up, writes and reads colours keyed by role text. Loading does not check that the keys are
 * known or that the roles are complete; gaps are filled at lookup from the default light palette.
 */
#include "theme/ThemePalette.h"

#include "theme/ThemeJson.h"
#include "theme/ThemePresets.h"

#include <QJsonValue>

ThemePalette::ThemePalette(std::initializer_list<std::pair<ThemeRole, ThemeColor>> byRole)
{
    // insert replaces an existing entry, so when a role is listed twice the later colour wins.
    for (const auto& [role, colour] : byRole)
        colors.insert(rawValue(role), colour);
}

ThemeColor ThemePalette::operator[](ThemeRole role) const
{
    const auto it = colors.constFind(rawValue(role));
    if (it != colors.constEnd())
        return *it;
    // The default light palette holds every role, so this never recurses further.
    return ThemePresets::quorspanLight()[role];
}

QJsonObject ThemePalette::toJson() const
{
    QJsonObject byRole;
    for (auto it = colors.constBegin(); it != colors.constEnd(); ++it)
        byRole.insert(it.key(), it.value().toJson());
    return QJsonObject{{QStringLiteral("colors"), byRole}};
}

std::optional<ThemePalette> ThemePalette::fromJson(const QJsonValue& value, QString* error)
{
    const std::optional<QJsonObject> object = ThemeJson::object(value, u"palette", error);
    if (!object)
        return std::nullopt;
    const std::optional<QJsonObject> byRole = ThemeJson::object(*object, u"colors", error);
    if (!byRole)
        return std::nullopt;
    ThemePalette palette;
    for (auto it = byRole->constBegin(); it != byRole->constEnd(); ++it) {
        // One unreadable colour rejects the whole palette, even under a key that names no role. An
        // empty "colors" object is accepted and leaves each lookup to the fallback.
        const std::optional<ThemeColor> colour = ThemeJson::record<ThemeColor>(*byRole, it.key(), error);
        if (!colour)
            return std::nullopt;
        palette.colors.insert(it.key(), *colour);
    }
    return palette;
}
