#include "engine/ScopedReply.h"

#include "TestSupport.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>

// A reply given up while its request runs (its owner's frame unwinds) must stop the transfer,
// not only lose the reply: the server sees the connection close while the manager (shared, as
// the app's is) lives on.
TEST(ScopedReply, GivingUpARunningRequestClosesItsConnection)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QPointer<QTcpSocket> peer;
    bool answered = false;
    bool closed = false;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        peer = server.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, peer, [&] {
            if (answered || !peer->readAll().contains("\r\n\r\n"))
                return;
            answered = true;
            // The head and a little of the body, then nothing more: the request stays running.
            peer->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\npartial");
        });
        QObject::connect(peer, &QTcpSocket::disconnected, peer, [&] { closed = true; });
    });

    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/slow").arg(server.serverPort())));
    auto reply = std::make_unique<ScopedReply>(manager.get(request));
    bool headArrived = false;
    QObject::connect(reply->get(), &QNetworkReply::metaDataChanged, reply->get(), [&] { headArrived = true; });
    ASSERT_TRUE(TestSupport::spinUntil([&] { return headArrived; }));
    ASSERT_FALSE(closed);

    reply.reset();
    EXPECT_TRUE(TestSupport::spinUntil([&] { return closed; }));
}
