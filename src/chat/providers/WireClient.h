#pragma once

#include "chat/LLMStreamActivity.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class SseStreamParser;

// The HTTP layer the three wire clients share: one process-wide QNetworkAccessManager on the main
// thread, requests built with the same time-outs, a collected and a streamed send, and the texts
// and limits every client applies to what comes back.
//
// A client resolves its key, builds its request with chatRequest() or listRequest() (passing its
// own authentication headers), and then either awaits send() and reads the body, or hands a
// SseStreamParser subclass to stream(), which applies the status rules and feeds it every line.
//
// Failures: a transport failure throws TransportError; a reply that is not an HTTP response is
// reported as status -1 by send() and thrown as LLMError::http(-1, "no response") by stream().
// Only http and https URLs are ever requested: any other scheme is answered as "not an HTTP
// response" without touching the network or the file system.
//
// A request started while a RequestCancellation token is current (send() and stream() capture it
// as they start) is aborted when that token is cancelled; the call then throws TransportError
// with QNetworkReply::OperationCanceledError.
//
// Requests carrying a key follow redirects only within the same origin, so a key never travels
// to a host the caller did not name.
//
// Everything here runs on the main thread.
class WireClient final {
public:
    WireClient() = delete;

    using Headers = QList<QPair<QByteArray, QByteArray>>;
    using ActivityHandler = std::function<void(LLMStreamActivity)>;

    static constexpr qsizetype errorTextCharacters = 400;     // error body cut for LLMError::http
    static constexpr qsizetype errorCollectCharacters = 800;  // a failed stream's error lines read until longer
    static constexpr qint64 streamBufferLimit = 10 * 1024 * 1024; // reply text + arguments, also one line or a collected body
    static constexpr qint64 toolArgumentsLimit = 1024 * 1024; // largest complete arguments text of one streamed call

    static QString noResponseText();  // "no response"
    static QString bufferLimitReason(); // "Streaming buffer limit exceeded (10 MB)"

    // The one manager every client request goes through; created on first use, owned by the
    // application object. Live replies are aborted when the application is about to quit.
    static QNetworkAccessManager& network();

    // A chat request: POST-ready, the idle time-out for chat (240 s), "Content-Type:
    // application/json" and the given authentication headers.
    static QNetworkRequest chatRequest(const QUrl& url, const Headers& authHeaders);
    // A model-list request: the request time-out (60 s), the given headers and nothing else.
    static QNetworkRequest listRequest(const QUrl& url, const Headers& authHeaders);

    // `base` with one more path component, one "/" between them ("…/v1" + "models" -> "…/v1/models").
    static QUrl appendingPath(const QUrl& base, const QString& component);

    struct Reply {
        int status = -1;            // -1: not an HTTP response
        QByteArray body;            // at most streamBufferLimit bytes
        bool bodyOverLimit = false; // the body was longer and was cut off there
        bool isHttp() const { return status >= 0; }
        bool isSuccess() const { return status >= 200 && status <= 299; }
    };

    // The collected send: the whole body (bounded), the status, or a TransportError.
    static QCoro::Task<Reply> send(QNetworkRequest request, QByteArray method, QByteArray body = {});

    // The streamed send. Applies the status rules: not HTTP -> LLMError::http(-1, "no response");
    // a status outside 200..299 -> LLMError::http with the error lines joined without
    // separators and cut to 400 characters; otherwise onActivity(Connected) once and every line
    // to `parser`, until the body ends or the parser has seen its end marker. A line longer
    // than the buffer limit fails with LLMError::decoding(bufferLimitReason()). A body that ends
    // before the parser saw its finishing sign fails like a connection lost mid-body
    // (TransportError, RemoteHostClosedError). No callback is made before the status has been
    // judged.
    static QCoro::Task<void> stream(QNetworkRequest request, QByteArray body, SseStreamParser& parser,
                                    ActivityHandler onActivity);

    // The text that goes into LLMError::http for a collected body: the bytes as UTF-8 (empty
    // when they are not valid UTF-8), cut to 400 characters.
    static QString errorText(const QByteArray& body);

    // The UTF-8 length of `text` without encoding it; additive over concatenation.
    static qint64 utf8Length(QStringView text);

    // A JSON number that is an integer (what the providers send for counts and indexes), else none.
    static std::optional<qint64> integerValue(const QJsonValue& value);

    // A fresh id for a tool call that arrived without one: the upper-case UUID text.
    static QString newCallID();

    // Shorter time-outs, so tests can watch the idle time-out fire. Zero restores the defaults.
    static void setTimeoutsForTesting(std::chrono::milliseconds request, std::chrono::milliseconds chat);
};
