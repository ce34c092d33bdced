#include "platform/AppInfo.h"
#include "platform/FreedesktopNotificationCenter.h"
#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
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
    QList<Shown> shown;

public slots:
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }
    uint Notify(const QString& appName, uint replacesId, const QString& /*appIcon*/, const QString& summary,
                const QString& body, const QStringList& /*actions*/, const QVariantMap& hints, int expireTimeout)
    {
        shown.append({appName, replacesId, summary, body, hints, expireTimeout});
        return uint(shown.size());
    }
};

// A session bus of our own, so the test neither needs nor disturbs the desktop's.
class PrivateBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        const QString config = QDir(TestSupport::processRoot()).filePath(QStringLiteral("notification-bus.conf"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>\n"
                   "<policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                   "<allow own=\"*\"/></policy>\n"
                   "</busconfig>\n");
        file.close();
        m_daemon.start(daemon, {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                                QStringLiteral("--config-file=") + config});
        ASSERT_TRUE(m_daemon.waitForStarted());
        ASSERT_TRUE(TestSupport::spinUntil([this] { return m_daemon.canReadLine(); }));
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        ASSERT_FALSE(m_address.isEmpty());
    }

    void TearDown() override
    {
        for (const QString& name : std::as_const(m_connections))
            QDBusConnection::disconnectFromBus(name);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished();
        }
    }

    QDBusConnection connect(const QString& name)
    {
        m_connections.append(name);
        return QDBusConnection::connectToBus(m_address, name);
    }

    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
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
    ASSERT_TRUE(serverBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                         QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serverBus.registerService(QStringLiteral("org.freedesktop.Notifications")));

    FreedesktopNotificationCenter center(connect(QStringLiteral("client-with-server")));
    EXPECT_EQ(TestSupport::run(center.authorization()), NotificationCenter::Authorization::Authorized);

    NotificationCenter::Request first = request("Quorspan", "Your chat finished.");
    first.delayMs = 100;
    TestSupport::run(center.add(first));
    NotificationCenter::Request second = request("Quorspan", "again");
    second.defaultSound = false;
    TestSupport::run(center.add(second));

    ASSERT_EQ(server.shown.size(), 2);
    const auto& shown = server.shown[0];
    EXPECT_EQ(shown.summary, "Quorspan");
    EXPECT_EQ(shown.body, "Your chat finished.");
    EXPECT_EQ(shown.replacesId, 0u); // never replaces an earlier one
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
    QDBusConnection::disconnectFromBus(name);
}

#include "FreedesktopNotificationCenterTest.moc"
