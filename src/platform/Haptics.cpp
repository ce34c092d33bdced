/*
 * Resolves the process-wide haptics performer from one atomic pointer, falling back to a static
 * LinuxHaptics when it is null.
 */
#include "platform/Haptics.h"

#include <atomic>

namespace {
std::atomic<Haptics*> installedHaptics{nullptr};
}

Haptics* Haptics::shared()
{
    if (Haptics* haptics = installedHaptics.load())
        return haptics;
    static LinuxHaptics desktop;
    return &desktop;
}

void Haptics::install(Haptics* haptics) { installedHaptics.store(haptics); }
