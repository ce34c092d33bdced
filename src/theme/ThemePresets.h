#pragma once

#include "theme/AppTheme.h"
#include "theme/ThemeColor.h"
#include "theme/ThemePalette.h"
#include "theme/ThemePresetID.h"

#include <QStringView>

// The built-in colour data: the default palettes (also the fallback of every palette lookup),
// the Midnight, Paper and Ocean themes, and the colours of the legacy accent names.
class ThemePresets {
public:
    ThemePresets() = delete;

    // Built once on first use; safe to read from any thread.
    static const ThemePalette& quorspanLight();
    static const ThemePalette& quorspanDark();

    // Built anew on each call.
    static AppTheme midnight();
    static AppTheme paper();
    static AppTheme ocean();
    // `custom` answers the default theme (preset id `quorspan`), as there is no custom preset.
    static AppTheme theme(ThemePresetID id);

    struct AccentPair {
        ThemeColor light;
        ThemeColor dark;
    };
    // "teal", "cobalt", "emerald", "slate" (exact case); anything else is the "sky" pair.
    static AccentPair accentColors(QStringView legacyAccent);
};
