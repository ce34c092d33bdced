#pragma once

#include "theme/AppTheme.h"

#include <QUrl>

class QuorResolvedTheme;

// The theme a live preview draws: one palette of `theme` exactly as stored (no contrast boost, no
// flattening), its chat background and the given photo, so the miniature shows what the user
// edits also when the desktop's accessibility settings change the rest of the window.
class ThemePreviewTheme {
public:
    ThemePreviewTheme() = delete;
    static void show(QuorResolvedTheme& target, const AppTheme& theme, bool dark, const QUrl& backgroundImage);
};
