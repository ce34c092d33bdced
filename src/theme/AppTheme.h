#pragma once

#include "theme/ChatBackgroundConfig.h"
#include "theme/ThemeColor.h"
#include "theme/ThemePalette.h"
#include "theme/ThemePresetID.h"
#include "theme/ThemeRole.h"

#include <QJsonObject>
#include <QString>
#include <optional>

class QJsonValue;

// A theme: two palettes (light and dark appearance) and a chat background shared by both.
struct AppTheme {
    qint64 version = 1;
    ThemePresetID presetID = ThemePresetID::quorspan;
    QString name;
    ThemePalette light;
    ThemePalette dark;
    ChatBackgroundConfig background;

    // Stores the colour in the dark or light palette. The first change turns a preset into the
    // user's own theme ("Custom"); a theme that already is custom keeps its name.
    void setColor(ThemeColor colour, ThemeRole role, bool dark);

    // All six members required when reading; no defaults.
    QJsonObject toJson() const;
    static std::optional<AppTheme> fromJson(const QJsonValue& value, QString* error = nullptr);

    friend bool operator==(const AppTheme&, const AppTheme&) = default;
};
