/*
 * Gives each test a D-Bus daemon of its own. SetUp writes a bus configuration under the process's
 * temporary root, starts the daemon as a child process and takes the bus address from its output.
 * Tests then open named connections to that address through `connect`, which notes each name so
 * that TearDown can close it before stopping the daemon.
 */
#pragma once

#include "TestSupport.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

// A session bus of our own, so the test neither needs nor disturbs the desktop's.
class PrivateBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        const QString config = QDir(TestSupport::processRoot()).filePath(QStringLiteral("private-bus.conf"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>\n"
                   "<policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                   "<allow own=\"*\"/></policy>\n"
                   "</busconfig>\n");
        file.close();
        // `--nofork` keeps the daemon as this very child process, so `terminate` in TearDown
        // reaches it. `--print-address` makes it write one line to its output, which the wait
        // below needs complete before it is read.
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
        // GoogleTest runs TearDown even when SetUp skipped or failed, so the daemon may never have
        // started.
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
