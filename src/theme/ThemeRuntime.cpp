#include "theme/ThemeRuntime.h"

#include "theme/ThemePresets.h"

#include <QMutex>
#include <QMutexLocker>
#include <utility>

namespace {
struct ActiveTheme {
    QMutex lock;
    AppTheme theme = ThemePresets::theme(ThemePresetID::quorspan);
};

ActiveTheme& active()
{
    static ActiveTheme state;
    return state;
}

// Copies both palettes under the lock and releases it before any colour work.
std::pair<ThemePalette, ThemePalette> palettes()
{
    ActiveTheme& state = active();
    QMutexLocker locker(&state.lock);
    return {state.theme.light, state.theme.dark};
}
} // namespace

void ThemeRuntime::update(const AppTheme& theme)
{
    ActiveTheme& state = active();
    AppTheme replaced = theme; // declared before the locker: the old theme is freed after unlocking
    QMutexLocker locker(&state.lock);
    std::swap(state.theme, replaced);
}

Color ThemeRuntime::color(ThemeRole role)
{
    const auto [light, dark] = palettes();
    return {light[role], dark[role]};
}

Color ThemeRuntime::layered(ThemeRole role, ThemeRole base)
{
    const auto [light, dark] = palettes();
    return {light[role].blended(light[base]), dark[role].blended(dark[base])};
}
