/*
 * Talks to the desktop's notification server with asynchronous D-Bus calls written as coroutines.
 * Each request builds a method call and awaits its reply through one helper, which turns a missing
 * bus into an ordinary error message, so callers only have to look at the reply's type. Failures
 * end in the log and, for the permission query, in Denied.
 */
#include "platform/FreedesktopNotificationCenter.h"

#include "platform/AppInfo.h"
#include "platform/Logging.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <chrono>

QUOR_LOGGING_CATEGORY(lcNotifications, "Notifications")

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

// Sends one call and waits for its reply on the calling thread's event loop. The connection is
// taken by value so the wait does not depend on the caller staying alive.
QCoro::Task<QDBusMessage> call(QDBusConnection bus, QDBusMessage message)
{
    if (!bus.isConnected())
        co_return QDBusMessage::createError(QDBusError::Disconnected, QStringLiteral("no session bus"));
    QDBusPendingCallWatcher watcher(bus.asyncCall(message));
    // A call that has already completed needs no wait. Otherwise the watcher, which lives in the
    // coroutine's frame, resumes it when a reply or an error comes in.
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    co_return watcher.reply();
}
}

FreedesktopNotificationCenter::FreedesktopNotificationCenter(const QDBusConnection& bus)
    : m_bus(bus)
{
}

QDBusConnection FreedesktopNotificationCenter::bus() const
{
    return m_bus ? *m_bus : QDBusConnection::sessionBus();
}

QCoro::Task<NotificationCenter::Authorization> FreedesktopNotificationCenter::authorization()
{
    const QDBusMessage reply = co_await call(bus(),
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetServerInformation")));
    if (reply.type() == QDBusMessage::ReplyMessage)
        co_return Authorization::Authorized;
    qCInfo(lcNotifications) << "no notification server:" << reply.errorName();
    co_return Authorization::Denied;
}

QCoro::Task<void> FreedesktopNotificationCenter::requestAuthorization()
{
    // Makes the function a coroutine, so the caller gets a task that is already complete.
    co_return;
}

QCoro::Task<void> FreedesktopNotificationCenter::add(Request request)
{
    // Fetched before the first suspension: nothing after it touches `this`, so the object may be
    // gone when the delay ends. `request` is taken by value for the same reason.
    const QDBusConnection connection = bus();
    // The wait happens in this process, so the server knows nothing of the notification until it
    // is over. Zero or a negative delay sends at once.
    if (request.delayMs > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(request.delayMs));

    QVariantMap hints{{QStringLiteral("desktop-entry"), AppInfo::appId()}};
    if (request.defaultSound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    message << QCoreApplication::applicationName() // app_name
            << uint(0)                              // replaces_id: always a new notification
            << QString()                            // app_icon: taken from the desktop entry
            << request.title << request.body
            << QStringList()                        // actions
            << hints
            << int(-1);                             // expire_timeout: the server's default
    const QDBusMessage reply = co_await call(connection, message);
    if (reply.type() != QDBusMessage::ReplyMessage)
        qCInfo(lcNotifications) << "notification not shown:" << reply.errorName();
}
