/*
 * Builds, writes and reads the JSON document that carries one theme. Building copies the theme and
 * strips a picture background from the copy; reading checks every member before it creates a
 * document, so a caller gets a complete one or nothing.
 */
#include "theme/ThemeExportDocument.h"

#include "platform/Clock.h"
#include "theme/ThemeJson.h"

#include <QJsonValue>

ThemeExportDocument::ThemeExportDocument(const AppTheme& exported, ThemeMode mode)
    : version(1),
      theme(exported),
      appearanceMode(rawValue(mode)),
      exportedAt(Clock::shared()->now()),
      notes(QStringLiteral("Background photos are not included in v1 export. Re-add images after import."))
{
    // Refers to the member copy, so the caller's theme keeps its picture. The file name and
    // placement go along with the kind, as they mean nothing without the image.
    ChatBackgroundConfig& background = theme.background;
    if (background.kind == ChatBackgroundKind::image) {
        background.kind = ChatBackgroundKind::solid;
        background.imageFileName.reset();
        background.imageTransform = ThemeImageTransform::identity();
    }
}

QJsonObject ThemeExportDocument::toJson() const
{
    // Qt::ISODate writes whole seconds, so a fraction in exportedAt is lost on a round trip.
    return QJsonObject{
        {QStringLiteral("version"), version},
        {QStringLiteral("theme"), theme.toJson()},
        {QStringLiteral("appearanceMode"), appearanceMode},
        {QStringLiteral("exportedAt"), exportedAt.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("notes"), notes},
    };
}

std::optional<ThemeExportDocument> ThemeExportDocument::fromJson(const QJsonValue& value, QString* error)
{
    const std::optional<QJsonObject> object = ThemeJson::object(value, u"export document", error);
    if (!object)
        return std::nullopt;
    const auto version = ThemeJson::integer(*object, u"version", error);
    // Each read runs only if the one before succeeded, so the error describes the first member
    // that failed and testing the last is enough.
    const auto theme = version ? ThemeJson::record<AppTheme>(*object, u"theme", error) : std::nullopt;
    const auto mode = theme ? ThemeJson::text(*object, u"appearanceMode", error) : std::nullopt;
    const auto date = mode ? ThemeJson::text(*object, u"exportedAt", error) : std::nullopt;
    const auto notes = date ? ThemeJson::text(*object, u"notes", error) : std::nullopt;
    if (!notes)
        return std::nullopt;
    // Only a date and time with a zone designator ("Z" or an offset) names one moment; without
    // one the reader would guess the local zone.
    const QDateTime exportedAt = QDateTime::fromString(*date, Qt::ISODate);
    // A time ending in "12:00:00Z" or "12:00:00+02:00" passes; a bare "12:00:00" parses as local
    // time and is refused.
    if (!exportedAt.isValid() || exportedAt.timeSpec() == Qt::LocalTime) {
        ThemeJson::fail(error, QStringLiteral("member \"exportedAt\" is not an ISO-8601 date and time"));
        return std::nullopt;
    }
    // Filled field by field because the other constructor would stamp the current time and replace
    // the notes.
    ThemeExportDocument document;
    document.version = *version;
    document.theme = *theme;
    document.appearanceMode = *mode;
    document.exportedAt = exportedAt;
    document.notes = *notes;
    return document;
}
