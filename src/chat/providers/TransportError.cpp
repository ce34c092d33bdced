#include "chat/providers/TransportError.h"

TransportError::TransportError(QNetworkReply::NetworkError code, const QString& description)
    : m_code(code), m_description(description), m_what(description.toUtf8())
{
}
