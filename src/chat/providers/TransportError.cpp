/*
 * Carries a failed request's code and description as an exception, with a UTF-8 copy of the
 * description held so that the pointer from what() stays valid with the object.
 */
#include "chat/providers/TransportError.h"

TransportError::TransportError(QNetworkReply::NetworkError code, const QString& description)
    : m_code(code), m_description(description), m_what(description.toUtf8())
{
}

QString TransportError::connectionLostText() { return QStringLiteral("The network connection was lost."); }

QString TransportError::userDescription() const
{
    switch (m_code) {
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return connectionLostText();
    default:
        return m_description;
    }
}
