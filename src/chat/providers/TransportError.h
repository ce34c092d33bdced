#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <exception>

// A request that failed below HTTP: no connection, a dropped connection, the idle time-out, a
// TLS failure. The wire clients pass it on unchanged; the engine decides from `code()` whether
// another provider could do better. An idle time-out is reported as `TimeoutError` (the reply it
// ends reports only a cancellation).
class TransportError : public std::exception {
public:
    TransportError(QNetworkReply::NetworkError code, const QString& description);

    QNetworkReply::NetworkError code() const { return m_code; }
    // Qt's description, for the log; it may name the URL, which never carries a key.
    const QString& description() const { return m_description; }
    // What the user reads: one plain sentence for a connection that was dropped or reset (Qt's
    // "Connection closed" means nothing to them), Qt's description otherwise.
    QString userDescription() const;
    static QString connectionLostText(); // "The network connection was lost."
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QNetworkReply::NetworkError m_code;
    QString m_description;
    QByteArray m_what;
};
