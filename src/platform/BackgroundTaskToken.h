#pragma once

#include <QString>
#include <cstdint>
#include <limits>

// The handle of a task the system lets the application finish after it leaves the foreground.
// Linux offers nothing to begin or end such a task, so the only value ever made is `invalid`,
// the one meaning that no task is held; the engine starts with it and returns to it.
struct BackgroundTaskToken {
    std::uint64_t rawValue = std::numeric_limits<std::uint64_t>::max();

    static constexpr BackgroundTaskToken invalid() { return {}; }
    constexpr bool isInvalid() const { return rawValue == std::numeric_limits<std::uint64_t>::max(); }

    friend constexpr bool operator==(const BackgroundTaskToken&, const BackgroundTaskToken&) = default;
};

namespace ApplicationNotifications {
// "Moved to the background": the engine listens for it, but the desktop has no such event, so
// nothing posts it. The name is made once, on first use.
inline const QString& didEnterBackground()
{
    static const QString name = QStringLiteral("Quorspan.didEnterBackgroundNeverPosted");
    return name;
}
}
