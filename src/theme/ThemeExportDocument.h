#pragma once

#include "theme/AppTheme.h"
#include "theme/ThemeMode.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

class QJsonValue;

// A theme as exported for sharing. Background pictures never leave the machine: an exported
// picture background becomes a solid one.
struct ThemeExportDocument {
    qint64 version = 1;
    AppTheme theme;
    QString appearanceMode; // a ThemeMode raw value when built here; free text when read
    QDateTime exportedAt;
    QString notes;

    ThemeExportDocument() = default;
    // Stamped with the shared clock's current time.
    ThemeExportDocument(const AppTheme& exported, ThemeMode mode);

    // All five members required; "exportedAt" is ISO-8601 text in UTC.
    QJsonObject toJson() const;
    static std::optional<ThemeExportDocument> fromJson(const QJsonValue& value, QString* error = nullptr);

    friend bool operator==(const ThemeExportDocument&, const ThemeExportDocument&) = default;
};
