#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QStringList>
#include <functional>

// A small HTTPS/1.1 server on 127.0.0.1 for tests that need a real TLS peer. One request per
// connection; every request is recorded. Its certificate comes from a throw-away CA made with
// the openssl command for the host names a test asks for.
class TlsTestServer : public QObject {
    Q_OBJECT
public:
    struct Credentials {
        QSslCertificate authority;
        QSslCertificate certificate;
        QSslKey key;
        QString error; // not empty when the openssl command failed
    };

    struct Request {
        QByteArray method;
        QByteArray path; // with the query
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray header(const QByteArray& name) const; // case-insensitive; first match
        bool hasHeader(const QByteArray& name) const;
    };

    struct Reply {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool announceLength = true;         // Content-Length, else chunked transfer
        qint64 announcedLength = -1;        // a Content-Length that differs from the body's size
        bool keepOpen = false;              // send the body, then neither finish nor close
    };

    using Handler = std::function<Reply(const Request&)>;

    static Credentials makeCredentials(const QStringList& hostNames);

    explicit TlsTestServer(QObject* parent = nullptr);
    bool start(const Credentials& credentials);
    quint16 port() const;
    void setHandler(Handler handler);
    QList<Request> requests() const;

private:
    void onNewConnection();
    void serve(QSslSocket* socket);

    QSslServer m_server;
    Handler m_handler;
    QList<Request> m_requests;
};
