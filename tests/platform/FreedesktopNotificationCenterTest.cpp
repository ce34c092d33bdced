/*
 * Drives FreedesktopNotificationCenter over a private D-Bus, so no notification reaches the real
 * desktop. Authorization is read from whether a notification server can be reached: it is denied
 * without a bus or without a server, and authorized once the fake one owns the well-known name.
 * Notifications sent by add travel over the bus into the fake server's list, where the test checks
 * what was really transmitted.
 */
#include "platform/AppInfo.h"
#include "platform/FreedesktopNotificationCenter.h"
#include "PrivateBus.h"
#include "TestSupport.h"

#include <QDBusConnection>
#include <gtest/gtest.h>

namespace {
// A notification server on a private bus that records what it is asked to show.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        QString appName;
        uint replacesId = 0;
        QString summary;
        QString body;
        QVariantMap hints;
        int expireTimeout = 0;
    };
    // In order of arrival; the test reads it directly because the fake lives in the same process.
    QList<Shown> shown;

public slots:
    // Qt sends the return value as the first output and the reference parameters after it, giving
    // the order name, vendor, version, specification version.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }
    // Qt derives the D-Bus signature from these parameter types, so the unused ones must stay or
    // the call would no longer match. The ids returned are 1, 2 and so on, never 0, which the
    // protocol reserves for "replaces nothing".
    uint Notify(const QString& appName, uint replacesId, const QString& /*appIcon*/, const QString& summary,
                const QString& body, const QStringList& /*actions*/, const QVariantMap& hints, int expireTimeout)
    {
        shown.append({appName, replacesId, summary, body, hints, expireTimeout});
        return uint(shown.size());
    }
};

NotificationCenter::Request request(const QString& title, const QString& body)
{
    NotificationCenter::Request r;
    r.identifier = QStringLiteral("A1B2");
    r.title = title;
    r.body = body;
    return r;
}
}

TEST_F(PrivateBusTest, NoNotificationServerMeansDenied)
{
    const QDBusConnection bus = connect(QStringLiteral("client-without-server"));
    ASSERT_TRUE(bus.isConnected());
    FreedesktopNotificationCenter center(bus);
    EXPECT_EQ(TestSupport::run(center.authorization()), NotificationCenter::Authorization::Denied);
    TestSupport::run(center.add(request("Quorspan", "lost"))); // completes quietly
}

TEST_F(PrivateBusTest, ARunningServerAuthorizesAndShowsEachNotification)
{
    FakeNotificationServer server;
    QDBusConnection serverBus = connect(QStringLiteral("notification-server"));
    // The object is registered before the name is claimed, so a client that sees the name finds
    // something to call.
    ASSERT_TRUE(serverBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                         QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serverBus.registerService(QStringLiteral("org.freedesktop.Notifications")));

    FreedesktopNotificationCenter center(connect(QStringLiteral("client-with-server")));
    EXPECT_EQ(TestSupport::run(center.authorization()), NotificationCenter::Authorization::Authorized);

    NotificationCenter::Request first = request("Quorspan", "Your chat finished.");
    first.delayMs = 100;
    // Waiting for add to complete covers the 100 ms delay too, which is why both notifications can
    // be checked in order without further waiting.
    TestSupport::run(center.add(first));
    NotificationCenter::Request second = request("Quorspan", "again");
    // The first request keeps its default and carries a sound hint; this one must leave the hint
    // out altogether.
    second.defaultSound = false;
    TestSupport::run(center.add(second));

    ASSERT_EQ(server.shown.size(), 2);
    const auto& shown = server.shown[0];
    EXPECT_EQ(shown.summary, "Quorspan");
    EXPECT_EQ(shown.body, "Your chat finished.");
    EXPECT_EQ(shown.replacesId, 0u); // never replaces an earlier one
    // In the protocol, -1 leaves the display time to the server.
    EXPECT_EQ(shown.expireTimeout, -1);
    EXPECT_EQ(shown.hints.value("desktop-entry").toString(), AppInfo::appId());
    EXPECT_EQ(shown.hints.value("sound-name").toString(), "message-new-instant");
    EXPECT_FALSE(server.shown[1].hints.contains("sound-name"));
    // Nobody is asked on the desktop.
    TestSupport::run(center.requestAuthorization());
}

TEST(FreedesktopNotificationCenter, NoBusMeansDenied)
{
    const QString name = QStringLiteral("unreachable-bus");
    FreedesktopNotificationCenter center(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/quorspan-bus"), name));
    EXPECT_EQ(TestSupport::run(center.authorization()), NotificationCenter::Authorization::Denied);
    // Qt keeps named connections in a process-wide table, so the name is released here.
    QDBusConnection::disconnectFromBus(name);
}

#include "FreedesktopNotificationCenterTest.moc"
