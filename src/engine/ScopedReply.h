#pragma once

#include <QNetworkReply>
#include <QPointer>
#include <QCoro/QCoroTask>

// Owns one network reply for the length of a coroutine. When the coroutine is dropped while
// the request runs, the reply is cut loose from the coroutine's slots and aborted before it is
// deleted, so no slot reaches a dead frame and the transfer stops. Connect to the reply with
// the reply itself as the context object: those are the connections that are cut.
class ScopedReply {
public:
    explicit ScopedReply(QNetworkReply* reply);
    ~ScopedReply();
    ScopedReply(const ScopedReply&) = delete;
    ScopedReply& operator=(const ScopedReply&) = delete;

    QNetworkReply* get() const { return m_reply.data(); }
    QNetworkReply* operator->() const { return m_reply.data(); }

    // Resumes from the event loop once the reply has finished (at once when it already has).
    QCoro::Task<void> finished();

    // True when an HTTP response head arrived, whatever its status: Qt reports 4xx and 5xx
    // statuses as errors too, but for the callers here they are ordinary answers.
    bool hasHttpResponse() const;
    int statusCode() const;

private:
    QPointer<QNetworkReply> m_reply; // its manager may delete it first
};
