#include "TlsTestServer.h"
#include "TestSupport.h"

#include "chat/providers/WireClient.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QProcess>
#include <QSslConfiguration>
#include <gtest/gtest.h>

// The provider clients' one network manager keeps each HTTPS connection open for the next request.
// At exit the manager goes, closing those connections; if it went after the application, the TLS
// layer would be asked for again with no application left and say so on the terminal.
namespace {
const char* const ChildVariable = "QUORSPAN_EXIT_WITH_OPEN_TLS";
}

TEST(WireClientExit, ExitsWithAnOpenTlsConnectionAndNothingOnStderr_Child)
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        GTEST_SKIP() << "runs as the child of ExitsWithAnOpenTlsConnectionAndNothingOnStderr";
    const TlsTestServer::Credentials credentials = TlsTestServer::makeCredentials({QStringLiteral("localhost")});
    ASSERT_TRUE(credentials.error.isEmpty()) << credentials.error.toStdString();
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificates({credentials.authority});
    QSslConfiguration::setDefaultConfiguration(trusting);

    // A server that answers and leaves the connection open, so the manager keeps it for later.
    auto* server = new TlsTestServer(QCoreApplication::instance());
    ASSERT_TRUE(server->start(credentials));
    server->setHandler([](const TlsTestServer::Request&) {
        TlsTestServer::Reply reply;
        reply.body = "{}";
        reply.keepOpen = true;
        return reply;
    });

    QNetworkRequest request(QUrl(QStringLiteral("https://localhost:%1/v1/models").arg(server->port())));
    QNetworkReply* reply = WireClient::network().get(request);
    ASSERT_TRUE(TestSupport::spinUntil([&] { return reply->isFinished(); }, 10000));
    ASSERT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
    EXPECT_EQ(reply->readAll(), "{}");
    reply->deleteLater();
    // Returning leaves the connection open for the program's exit.
}

TEST(WireClientExit, ExitsWithAnOpenTlsConnectionAndNothingOnStderr)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WireClientExit.ExitsWithAnOpenTlsConnectionAndNothingOnStderr_Child")});
    ASSERT_TRUE(child.waitForFinished(30000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    const QString errors = QString::fromUtf8(child.readAllStandardError());
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString() << errors.toStdString();
    ASSERT_TRUE(output.contains(QStringLiteral("[       OK ]"))) << output.toStdString();
    EXPECT_TRUE(errors.trimmed().isEmpty()) << errors.toStdString();
}
