#pragma once

#include "platform/NotificationCenter.h"

#include <QDBusConnection>
#include <optional>

// org.freedesktop.Notifications on the session bus. There is no permission prompt on the
// desktop: a notification server that answers means Authorized, no server (or no bus) means
// Denied, and requestAuthorization() has nobody to ask.
class FreedesktopNotificationCenter final : public NotificationCenter {
public:
    FreedesktopNotificationCenter() = default; // the session bus, looked up at each call
    explicit FreedesktopNotificationCenter(const QDBusConnection& bus);

    QCoro::Task<Authorization> authorization() override;
    QCoro::Task<void> requestAuthorization() override;
    QCoro::Task<void> add(Request request) override;

private:
    QDBusConnection bus() const;

    // Empty for the session bus, so a process-wide instance holds no connection past the
    // application's end.
    std::optional<QDBusConnection> m_bus;
};
