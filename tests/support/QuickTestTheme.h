#pragma once

// For Qt Quick tests of screens: the QuorTheme singleton without a theme manager, over a fake
// desktop in the light appearance, installed for as long as this object lives. Header-only: only
// test programs that link the kit include it.
#include "platform/FakeSystemAppearance.h"
#include "platform/PreferenceStore.h"
#include "ui/kit/QuorTheme.h"

#include <memory>

class QuickTestTheme {
public:
    QuickTestTheme()
        : appearance(&preferences)
    {
        appearance.setColorScheme(SystemAppearance::ColorScheme::light);
        theme = std::make_unique<QuorTheme>(nullptr, &appearance);
        QuorTheme::install(theme.get());
    }
    ~QuickTestTheme() { QuorTheme::install(nullptr); }
    QuickTestTheme(const QuickTestTheme&) = delete;
    QuickTestTheme& operator=(const QuickTestTheme&) = delete;

    PreferenceStore preferences;
    FakeSystemAppearance appearance;
    std::unique_ptr<QuorTheme> theme;
};
