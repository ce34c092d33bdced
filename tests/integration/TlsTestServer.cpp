/*
 * Provides a small HTTPS server for tests, and makes the throwaway authority and server
 * certificate it needs by running openssl. After start() it works from socket signals, so an event
 * loop must be running. Each connection gathers bytes until the request head is complete; the
 * request is then logged, passed to the handler, and the reply is written either with a length or
 * in chunks. A connection gets one reply, which is a 404 if no handler has been set.
 */
#include "TlsTestServer.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <QTemporaryDir>

namespace {
// Runs one command in the folder and returns an empty string on success, otherwise a message with
// the command's error output.
QString runOpenssl(const QString& folder, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("openssl"), arguments);
    // The wait also fails when openssl cannot be started or takes over 30 seconds. The exit code
    // means something only after a normal exit, so that is checked first.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("openssl %1 failed: %2").arg(arguments.value(0), QString::fromLocal8Bit(process.readAllStandardError()));
    return {};
}

// An unreadable file gives empty data, which makes a null certificate or key and is caught at the
// end of makeCredentials().
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}

// Returns the first match, ignoring case. An absent header and an empty one look the same here;
// hasHeader() tells them apart.
QByteArray TlsTestServer::Request::header(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

bool TlsTestServer::Request::hasHeader(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The temporary folder goes when this returns, so the certificates and key are loaded into memory
// first. Callers must check error before using the rest.
TlsTestServer::Credentials TlsTestServer::makeCredentials(const QStringList& hostNames)
{
    Credentials credentials;
    QTemporaryDir folder;
    const QString dir = folder.path();
    QStringList names;
    for (const QString& name : hostNames)
        names << QStringLiteral("DNS:") + name;
    QFile extensions(dir + QStringLiteral("/server.ext"));
    if (!extensions.open(QIODevice::WriteOnly)) {
        credentials.error = QStringLiteral("cannot write the certificate extensions");
        return credentials;
    }
    // The host names go into subjectAltName, which clients match against: reader.test and
    // a.reader.test become "DNS:reader.test,DNS:a.reader.test".
    extensions.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n"
                     "subjectAltName=" + names.join(QLatin1Char(',')).toLatin1() + "\n");
    // Closing writes out the buffered text before openssl reads the file.
    extensions.close();

    // -nodes leaves the keys without a passphrase, so openssl does not prompt and Qt can load the
    // server key directly.
    const QStringList ecKey {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                             QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // The order matters: first the authority's key and certificate, then the server's key and
    // signing request, then the authority signs that request. The extensions are given at the
    // signing step because openssl does not copy them from a request by default.
    const QList<QStringList> steps {
        QStringList {QStringLiteral("req"), QStringLiteral("-x509")} + ecKey
            + QStringList {QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"), QStringLiteral("ca.crt"),
                           QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=Throwaway Test CA"),
                           QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                           QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
        QStringList {QStringLiteral("req")} + ecKey
            + QStringList {QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"), QStringLiteral("server.csr"),
                           QStringLiteral("-subj"), QStringLiteral("/CN=") + hostNames.value(0)},
        QStringList {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
                     QStringLiteral("-CA"), QStringLiteral("ca.crt"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                     QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                     QStringLiteral("-extfile"), QStringLiteral("server.ext"), QStringLiteral("-out"), QStringLiteral("server.crt")},
    };
    for (const QStringList& step : steps) {
        credentials.error = runOpenssl(dir, step);
        if (!credentials.error.isEmpty())
            return credentials;
    }
    credentials.authority = QSslCertificate(readFile(dir + QStringLiteral("/ca.crt")));
    credentials.certificate = QSslCertificate(readFile(dir + QStringLiteral("/server.crt")));
    // The algorithm has to be named and must agree with the "ec" keys requested above, or the key
    // comes out null.
    credentials.key = QSslKey(readFile(dir + QStringLiteral("/server.key")), QSsl::Ec);
    if (credentials.authority.isNull() || credentials.certificate.isNull() || credentials.key.isNull())
        credentials.error = QStringLiteral("openssl wrote files Qt cannot read");
    return credentials;
}

TlsTestServer::TlsTestServer(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, &TlsTestServer::onNewConnection);
}

bool TlsTestServer::start(const Credentials& credentials)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(credentials.certificate);
    configuration.setPrivateKey(credentials.key);
    // The server asks for no client certificate; how the client checks the server is not affected.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(configuration);
    // Port 0 lets the system pick a free one, so port() is useful only after this succeeds.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

quint16 TlsTestServer::port() const { return m_server.serverPort(); }

void TlsTestServer::setHandler(Handler handler) { m_handler = std::move(handler); }

QList<TlsTestServer::Request> TlsTestServer::requests() const { return m_requests; }

void TlsTestServer::onNewConnection()
{
    while (QTcpSocket* pending = m_server.nextPendingConnection()) {
        auto* socket = static_cast<QSslSocket*>(pending);
        socket->setParent(this);
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that arrived before readyRead was connected may bring no further signal, so they
        // are handled now.
        if (socket->bytesAvailable() > 0)
            serve(socket);
    }
}

void TlsTestServer::serve(QSslSocket* socket)
{
    // A head may arrive in several reads, so the bytes so far are kept on the socket itself, apart
    // from other connections.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    socket->setProperty("buffer", buffer);
    // The served mark stops later bytes on the same connection from producing a second reply.
    if (headerEnd < 0 || socket->property("served").toBool())
        return;
    socket->setProperty("served", true);

    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    Request request;
    // value() gives an empty string for a missing part, so a malformed request line does no harm
    // to the indexing. "GET /r0 HTTP/1.1" gives GET and /r0.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        // Splitting at the first colon keeps a port in the value: "Host: reader.test:4433" gives
        // "reader.test:4433".
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    m_requests.append(request);

    const Reply reply = m_handler ? m_handler(request) : Reply {404, {}, "no handler", true, -1, false};
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\nConnection: close\r\n";
    for (const auto& h : reply.headers)
        head += h.first + ": " + h.second + "\r\n";
    if (reply.announceLength)
        head += "Content-Length: " + QByteArray::number(reply.announcedLength >= 0 ? reply.announcedLength : reply.body.size()) + "\r\n";
    else
        head += "Transfer-Encoding: chunked\r\n";
    socket->write(head + "\r\n");
    if (reply.announceLength) {
        socket->write(reply.body);
    } else {
        constexpr qsizetype piece = 16384;
        // Chunk sizes are written in hexadecimal, so a full piece is headed "4000". A body of
        // 524289 bytes goes out as 32 full pieces and one of a single byte.
        for (qsizetype i = 0; i < reply.body.size(); i += piece) {
            const QByteArray chunk = reply.body.mid(i, piece);
            socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
        }
        // The zero-length chunk marks the end of the body; with keepOpen it is held back, so the
        // client goes on waiting for more.
        if (!reply.keepOpen)
            socket->write("0\r\n\r\n");
    }
    // disconnectFromHost() sends what is still queued before closing, and the disconnected signal
    // then deletes the socket.
    if (!reply.keepOpen)
        socket->disconnectFromHost();
}
