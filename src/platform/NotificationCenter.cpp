/*
 * Keeps the process-wide centre in an atomic pointer and builds the desktop one on the first call
 * that finds none installed.
 */
#include "platform/NotificationCenter.h"

#include "platform/FreedesktopNotificationCenter.h"

#include <atomic>

namespace {
std::atomic<NotificationCenter*> installedCenter{nullptr};
}

NotificationCenter* NotificationCenter::shared()
{
    if (NotificationCenter* center = installedCenter.load())
        return center;
    static FreedesktopNotificationCenter desktop;
    return &desktop;
}

void NotificationCenter::install(NotificationCenter* center) { installedCenter.store(center); }
