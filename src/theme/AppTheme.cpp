/*
 * Edits a theme's palettes and carries the whole theme to and from JSON. Reading goes member by
 * member through ThemeJson, and each step runs only if the one before gave a value. The name is
 * checked against ThemeBounds last, and an AppTheme is built only once everything has passed.
 */
#include "theme/AppTheme.h"

#include "theme/ThemeBounds.h"
#include "theme/ThemeJson.h"

#include <QJsonValue>

void AppTheme::setColor(ThemeColor colour, ThemeRole role, bool inDark)
{
    (inDark ? dark : light).colors.insert(rawValue(role), colour);
    // Without this test a second edit would overwrite a custom theme's own name with "Custom".
    if (presetID != ThemePresetID::custom) {
        presetID = ThemePresetID::custom;
        name = QStringLiteral("Custom");
    }
}

QJsonObject AppTheme::toJson() const
{
    return QJsonObject{
        {QStringLiteral("version"), version},
        {QStringLiteral("presetID"), rawValue(presetID)},
        {QStringLiteral("name"), name},
        {QStringLiteral("light"), light.toJson()},
        {QStringLiteral("dark"), dark.toJson()},
        {QStringLiteral("background"), background.toJson()},
    };
}

std::optional<AppTheme> AppTheme::fromJson(const QJsonValue& value, QString* error)
{
    const std::optional<QJsonObject> object = ThemeJson::object(value, u"theme", error);
    if (!object)
        return std::nullopt;
    const auto version = ThemeJson::integer(*object, u"version", error);
    // Once a value is missing, the later steps become nullopt without calling ThemeJson, so error
    // keeps what the failing step left there.
    const auto presetID = version ? ThemeJson::enumeration(*object, u"presetID", allThemePresetIDs, error) : std::nullopt;
    const auto name = presetID ? ThemeJson::text(*object, u"name", error) : std::nullopt;
    const auto light = name ? ThemeJson::record<ThemePalette>(*object, u"light", error) : std::nullopt;
    const auto dark = light ? ThemeJson::record<ThemePalette>(*object, u"dark", error) : std::nullopt;
    const auto background = dark ? ThemeJson::record<ChatBackgroundConfig>(*object, u"background", error) : std::nullopt;
    // background has a value only if the five members before it do, so one test covers them.
    if (!background)
        return std::nullopt;
    if (const QString problem = ThemeBounds::nameProblem(*name); !problem.isEmpty()) {
        ThemeJson::fail(error, problem);
        return std::nullopt;
    }
    return AppTheme{*version, *presetID, *name, *light, *dark, *background};
}
