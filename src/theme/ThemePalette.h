#pragma once

#include "theme/ThemeColor.h"
#include "theme/ThemeRole.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <initializer_list>
#include <optional>
#include <utility>

class QJsonValue;

// The colours of one appearance, keyed by role raw value. A palette may lack roles (an older or
// hand-written file); keys that name no role are kept and written back but never read.
struct ThemePalette {
    QMap<QString, ThemeColor> colors;

    ThemePalette() = default;
    explicit ThemePalette(QMap<QString, ThemeColor> byRawValue) : colors(std::move(byRawValue)) {}
    ThemePalette(std::initializer_list<std::pair<ThemeRole, ThemeColor>> byRole);

    // The role's colour, or the default light palette's colour for it when this palette lacks
    // the role (the light one also for a dark palette).
    ThemeColor operator[](ThemeRole role) const;

    // {"colors": {"<role>": colour, ...}}; member names are free text.
    QJsonObject toJson() const;
    static std::optional<ThemePalette> fromJson(const QJsonValue& value, QString* error = nullptr);

    friend bool operator==(const ThemePalette&, const ThemePalette&) = default;
};
