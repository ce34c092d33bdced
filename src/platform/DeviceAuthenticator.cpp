/*
 * Hands out the process-wide authenticator: an installed pointer wins, and the PAM one is built
 * only when shared() first finds that pointer null.
 */
#include "platform/DeviceAuthenticator.h"

#include "platform/PamDeviceAuthenticator.h"

#include <atomic>

namespace {
std::atomic<DeviceAuthenticator*> installedAuthenticator{nullptr};
}

DeviceAuthenticator* DeviceAuthenticator::shared()
{
    if (DeviceAuthenticator* authenticator = installedAuthenticator.load())
        return authenticator;
    static PamDeviceAuthenticator system;
    return &system;
}

void DeviceAuthenticator::install(DeviceAuthenticator* authenticator) { installedAuthenticator.store(authenticator); }
