#pragma once

#include "platform/NotificationCenter.h"

#include <QDBusConnection>

// org.freedesktop.Notifications on the session bus. There is no permission prompt on the
// desktop: a notification server that answers means Authorized, no server (or no bus) means
// Denied, and requestAuthorization() has nobody to ask.
class FreedesktopNotificationCenter final : public NotificationCenter {
public:
    FreedesktopNotificationCenter();
    explicit FreedesktopNotificationCenter(const QDBusConnection& bus);

    QCoro::Task<Authorization> authorization() override;
    QCoro::Task<void> requestAuthorization() override;
    QCoro::Task<void> add(Request request) override;

private:
    QDBusConnection m_bus;
};
