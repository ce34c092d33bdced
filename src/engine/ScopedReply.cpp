#include "engine/ScopedReply.h"

#include <QCoro/QCoroSignal>

ScopedReply::ScopedReply(QNetworkReply* reply) : m_reply(reply) {}

ScopedReply::~ScopedReply()
{
    if (!m_reply)
        return;
    // Only the callers' connections go, each made with the reply itself as its context. The
    // reply's own links to its manager's worker thread must stay: through them the abort below
    // stops the transfer, which would otherwise run on after the reply is gone.
    QObject::disconnect(m_reply, nullptr, m_reply, nullptr);
    if (m_reply->isRunning())
        m_reply->abort();
    delete m_reply.data();
}

QCoro::Task<void> ScopedReply::finished()
{
    if (m_reply && !m_reply->isFinished())
        co_await qCoro(m_reply.data(), &QNetworkReply::finished);
}

bool ScopedReply::hasHttpResponse() const
{
    if (!m_reply)
        return false;
    // Errors below 200 are failures of the connection, the TLS session or a proxy.
    const QNetworkReply::NetworkError error = m_reply->error();
    const bool transportFailure = error != QNetworkReply::NoError && int(error) < 200;
    return !transportFailure && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

int ScopedReply::statusCode() const
{
    return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}
