// A theme file chosen by the user for import (an export document or a bare theme), read as the
// theme storage reads it. A theme that imports carries no photo and no file name the background
// store did not write, a name a person would type, colours in range and a placement the editor
// could make, and survives export and the theme file unchanged; an export document that reads
// also writes and reads back unchanged, so a shared theme survives being passed on.
#include "FuzzSupport.h"
#include "appearance/ThemeBackgroundStore.h"
#include "appearance/ThemeStorageService.h"
#include "theme/ThemeBounds.h"
#include "theme/ThemeExportDocument.h"

#include <QJsonArray>
#include <cmath>

namespace {
void checkImported(const ThemeStorageService::Imported& imported, const char* from)
{
    FuzzSupport::check(imported.theme.has_value() != !imported.error.isEmpty(), "a theme or an error, never both", from);
    if (!imported.theme)
        return;
    const AppTheme& theme = *imported.theme;
    FuzzSupport::check(theme.version == 1, "an imported theme has version 1", from);
    FuzzSupport::check(theme.background.kind != ChatBackgroundKind::image, "no photo travels with a theme", from);
    const std::optional<QString>& name = theme.background.imageFileName;
    FuzzSupport::check(!name || ThemeBackgroundStore::isStoredFileName(*name), "only a stored photo name is kept",
                       name.value_or(QString()));
    FuzzSupport::check(ThemeBounds::nameProblem(theme.name).isEmpty(), "the name is bounded", from);
    auto inRange = [](const ThemeColor& c) {
        return c == ThemeColor::clamped(c.r, c.g, c.b, c.a);
    };
    for (const ThemePalette* palette : {&theme.light, &theme.dark}) {
        for (const ThemeColor& colour : palette->colors)
            FuzzSupport::check(inRange(colour), "palette colours are in range", from);
    }
    const ChatBackgroundConfig& background = theme.background;
    for (const ThemeColor& colour : {background.solid, background.gradientStart, background.gradientEnd})
        FuzzSupport::check(inRange(colour), "background colours are in range", from);
    const ThemeImageTransform& place = background.imageTransform;
    FuzzSupport::check(place.scale >= ThemeBounds::minScale && place.scale <= ThemeBounds::maxScale
                           && std::abs(place.offsetX) <= ThemeBounds::maxOffset
                           && std::abs(place.offsetY) <= ThemeBounds::maxOffset,
                       "the placement is one the editor makes", from);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    const ThemeStorageService::Imported imported = ThemeStorageService::importData(bytes);
    checkImported(imported, "import");
    if (imported.theme) {
        const ThemeMode mode = imported.mode.value_or(ThemeMode::system);
        const ThemeStorageService::Imported again = ThemeStorageService::importData(ThemeStorageService::exportData(*imported.theme, mode));
        checkImported(again, "export");
        FuzzSupport::check(again.theme == imported.theme && again.mode == mode, "an imported theme exports unchanged");
        const ThemeStorageService::Imported stored = ThemeStorageService::importData(ThemeStorageService::encodeTheme(*imported.theme));
        FuzzSupport::check(stored.theme == imported.theme, "an imported theme is saved and loaded unchanged");
    }

    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonValue value = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    if (const std::optional<ThemeExportDocument> exported = ThemeExportDocument::fromJson(value)) {
        // The export time is written to the second; a finer one read from a file is not kept.
        ThemeExportDocument expected = *exported;
        expected.exportedAt = expected.exportedAt.addMSecs(-expected.exportedAt.time().msec());
        FuzzSupport::checkRoundTrip(*exported, expected);
    }
    return 0;
}
