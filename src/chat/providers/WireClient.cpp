#include "chat/providers/WireClient.h"

#include "chat/GraphemeText.h"
#include "chat/LLMError.h"
#include "chat/RequestCancellation.h"
#include "chat/providers/SseLineReader.h"
#include "chat/providers/SseStreamParser.h"
#include "chat/providers/TransportError.h"
#include "platform/Logging.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <cmath>
#include <coroutine>
#include <vector>

QUOR_LOGGING_CATEGORY(lcWire, "Wire")

namespace {
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds defaultRequestTimeout = 60s;
// How much of a streamed body is read at a time: large enough that reads are few, small enough
// that the buffer stays warm in cache and a reply that piled up is not copied whole.
constexpr qint64 readPieceBytes = 64 * 1024;
// How far Qt's network thread may read ahead of the main thread. Unbounded, a server faster than
// the window fills memory with what the window has not read yet (hundreds of megabytes before the
// stream limit is even noticed); bounded, the rest waits in the socket and TCP slows the server.
constexpr qint64 readBufferBytes = 256 * 1024;
constexpr std::chrono::milliseconds defaultChatTimeout = 240s;
std::chrono::milliseconds requestTimeout = defaultRequestTimeout;
std::chrono::milliseconds chatTimeout = defaultChatTimeout;

// Set on a reply we abort ourselves, so that an abort for the caller is told apart from the idle
// time-out (IdleTimeout), which Qt reports with the same code.
constexpr char abortedByUs[] = "quorspanAborted";

bool isMainThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

bool isHttpScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void abortByUs(QNetworkReply* reply)
{
    reply->setProperty(abortedByUs, true);
    reply->abort();
}

// Ends a reply that has made no progress for its allowance, as Qt's transfer time-out does, and
// reported the same way (an abort not marked as ours). Qt 6.4 restarts its own timer through a
// queued call for every piece of body that reaches this thread, thousands of times in a long
// streamed reply, a sizeable share of what reading it costs. Here progress only notes the time;
// the one timer, when it fires, waits again for what is left of the allowance. It belongs to the
// reply, so it outlives the call that an abort from here may end.
class IdleTimeout final : public QTimer {
public:
    IdleTimeout(QNetworkReply* reply, std::chrono::milliseconds allowance) : QTimer(reply)
    {
        m_sinceProgress.start();
        const auto progressed = [this] { m_sinceProgress.start(); };
        // The reply's headers and bytes either way are progress, as they are for Qt's timer.
        connect(reply, &QNetworkReply::metaDataChanged, this, progressed);
        connect(reply, &QIODevice::readyRead, this, progressed);
        connect(reply, &QNetworkReply::uploadProgress, this, progressed);
        connect(reply, &QNetworkReply::finished, this, &QTimer::stop);
        connect(this, &QTimer::timeout, this, [this, reply, allowance] {
            if (reply->isFinished())
                return;
            const std::chrono::milliseconds left = allowance - std::chrono::milliseconds(m_sinceProgress.elapsed());
            if (left.count() > 0)
                start(left);
            else
                reply->abort();
        });
        setSingleShot(true);
        start(allowance);
    }

private:
    QElapsedTimer m_sinceProgress;
};

QNetworkReply* startRequest(QNetworkRequest request, const QByteArray& method, const QByteArray& body)
{
    Q_ASSERT_X(isMainThread(), "WireClient", "requests are made on the main thread");
    // The idle allowance is kept by IdleTimeout, not by Qt (the manager sets none either).
    const std::chrono::milliseconds allowance(request.transferTimeout());
    request.setTransferTimeout(0);
    QNetworkReply* reply = nullptr;
    if (method == "GET")
        reply = WireClient::network().get(request);
    else if (method == "POST")
        reply = WireClient::network().post(request, body);
    else
        reply = WireClient::network().sendCustomRequest(request, method, body);
    // Qt hands the bound to its network thread only once the request has started there, which for
    // a request with a body happens on a later turn of this thread's loop; a bound set before then
    // is lost. Set once the start is through, it is in place before the first byte of the answer.
    QMetaObject::invokeMethod(reply, [reply] { reply->setReadBufferSize(readBufferBytes); }, Qt::QueuedConnection);
    if (allowance.count() > 0)
        new IdleTimeout(reply, allowance);
    return reply;
}

// Owns one reply for the length of a call: whatever way the call ends, the transfer stops and the
// reply is released. The reply belongs to the cancellation token current when the call started:
// cancelling the token aborts it.
class ReplyHolder {
public:
    explicit ReplyHolder(QNetworkReply* reply) : m_reply(reply), m_token(RequestCancellation::current())
    {
        if (!m_token || !reply)
            return;
        m_cancelID = m_token->onCancel([guarded = QPointer<QNetworkReply>(reply)] {
            if (guarded && !guarded->isFinished())
                abortByUs(guarded);
        });
    }
    ReplyHolder(const ReplyHolder&) = delete;
    ReplyHolder& operator=(const ReplyHolder&) = delete;
    ~ReplyHolder()
    {
        if (m_token)
            m_token->remove(m_cancelID);
        if (!m_reply)
            return;
        if (!m_reply->isFinished())
            abortByUs(m_reply);
        m_reply->deleteLater();
    }
    QNetworkReply* get() const { return m_reply; }

private:
    QPointer<QNetworkReply> m_reply;
    RequestCancellation::Token m_token;
    int m_cancelID = 0;
};

// Suspends until the reply has news: headers, bytes, its end, or its destruction.
class ReplyNews {
public:
    explicit ReplyNews(QNetworkReply* reply) : m_reply(reply) {}

    bool await_ready() const noexcept
    {
        return !m_reply || m_reply->isFinished() || m_reply->bytesAvailable() > 0;
    }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        auto wake = [this, awaiting] {
            for (const QMetaObject::Connection& connection : m_connections)
                QObject::disconnect(connection);
            m_connections.clear();
            awaiting.resume();
        };
        QNetworkReply* reply = m_reply;
        m_connections.push_back(QObject::connect(reply, &QNetworkReply::metaDataChanged, wake));
        m_connections.push_back(QObject::connect(reply, &QIODevice::readyRead, wake));
        m_connections.push_back(QObject::connect(reply, &QNetworkReply::finished, wake));
        m_connections.push_back(QObject::connect(reply, &QObject::destroyed, wake));
    }

    void await_resume() const noexcept {}

private:
    QPointer<QNetworkReply> m_reply;
    std::vector<QMetaObject::Connection> m_connections;
};

std::optional<int> httpStatus(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return std::nullopt;
    return status.toInt();
}

bool statusKnown(const QNetworkReply* reply) { return reply && httpStatus(*reply).has_value(); }

// Qt turns an HTTP error status into an error code of its own; those are answers, not transport
// failures. Everything else that ends a reply early is.
bool isStatusDerived(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499)
        || error == QNetworkReply::ProtocolInvalidOperationError
        || error == QNetworkReply::ProxyAuthenticationRequiredError;
}

std::optional<TransportError> transportFailure(const QNetworkReply* reply)
{
    if (!reply)
        return TransportError(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"));
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError)
        return std::nullopt;
    if (statusKnown(reply) && httpStatus(*reply).value() >= 400 && isStatusDerived(error))
        return std::nullopt;
    if (error == QNetworkReply::OperationCanceledError && !reply->property(abortedByUs).toBool())
        return TransportError(QNetworkReply::TimeoutError, reply->errorString());
    return TransportError(error, reply->errorString());
}

QNetworkRequest baseRequest(const QUrl& url, std::chrono::milliseconds timeout, const WireClient::Headers& headers)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(int(timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    return request;
}
}

QString WireClient::noResponseText() { return QStringLiteral("no response"); }

QString WireClient::bufferLimitReason() { return QStringLiteral("Streaming buffer limit exceeded (10 MB)"); }

QNetworkAccessManager& WireClient::network()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        QCoreApplication* app = QCoreApplication::instance();
        manager = new QNetworkAccessManager(app);
        if (app) {
            // Left to the application's destructor, the manager would go with its children, after
            // the application is gone, and its TLS sockets would start the TLS layer then (which
            // wants the application): go while it still stands.
            qAddPostRoutine([] { delete manager.data(); });
            QNetworkAccessManager* created = manager;
            QObject::connect(app, &QCoreApplication::aboutToQuit, created, [created] {
                for (QNetworkReply* reply : created->findChildren<QNetworkReply*>())
                    abortByUs(reply);
            });
        }
    }
    return *manager;
}

QNetworkRequest WireClient::chatRequest(const QUrl& url, const Headers& authHeaders)
{
    QNetworkRequest request = baseRequest(url, requestTimeout, authHeaders);
    // Chat replies may think for minutes before the first byte; the idle allowance is longer.
    request.setTransferTimeout(int(chatTimeout.count()));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    return request;
}

QNetworkRequest WireClient::listRequest(const QUrl& url, const Headers& authHeaders)
{
    return baseRequest(url, requestTimeout, authHeaders);
}

QUrl WireClient::appendingPath(const QUrl& base, const QString& component)
{
    QUrl url = base;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + component);
    return url;
}

QCoro::Task<WireClient::Reply> WireClient::send(QNetworkRequest request, QByteArray method, QByteArray body)
{
    Reply result;
    if (!isHttpScheme(request.url()))
        co_return result;

    ReplyHolder holder(startRequest(request, method, body));
    for (;;) {
        QNetworkReply* reply = holder.get();
        if (reply && reply->bytesAvailable() > 0) {
            result.body += reply->readAll();
            if (result.body.size() > streamBufferLimit) {
                result.body.truncate(streamBufferLimit);
                result.bodyOverLimit = true;
                break;
            }
            continue;
        }
        if (!reply || reply->isFinished())
            break;
        co_await ReplyNews(reply);
    }

    QNetworkReply* reply = holder.get();
    if (!result.bodyOverLimit) {
        if (std::optional<TransportError> failure = transportFailure(reply)) {
            qCInfo(lcWire) << "request failed:" << failure->code();
            throw *failure;
        }
    }
    result.status = httpStatus(*reply).value_or(-1);
    co_return result;
}

QCoro::Task<void> WireClient::stream(QNetworkRequest request, QByteArray body, SseStreamParser& parser,
                                     ActivityHandler onActivity)
{
    if (!isHttpScheme(request.url()))
        throw LLMError::http(-1, noResponseText());

    ReplyHolder holder(startRequest(request, "POST", body));
    while (holder.get() && !statusKnown(holder.get()) && !holder.get()->isFinished())
        co_await ReplyNews(holder.get());

    QNetworkReply* reply = holder.get();
    if (!statusKnown(reply)) {
        if (std::optional<TransportError> failure = transportFailure(reply)) {
            qCInfo(lcWire) << "stream failed before a reply:" << failure->code();
            throw *failure;
        }
        throw LLMError::http(-1, noResponseText());
    }
    const int status = httpStatus(*reply).value();
    const bool success = status >= 200 && status <= 299;

    SseLineReader reader;
    bool ended = false;
    // Moves the body on: reads what has arrived into the reader, or marks its end (throwing a
    // transport failure once the lines before it are out). False when there is nothing yet.
    auto advance = [&]() -> bool {
        QNetworkReply* current = holder.get();
        if (current && current->bytesAvailable() > 0) {
            // Bounded pieces into the reader's one buffer: no fresh copy of whatever piled up.
            reader.readFrom(*current, readPieceBytes);
            return true;
        }
        if (!current || current->isFinished()) {
            if (std::optional<TransportError> failure = transportFailure(current)) {
                qCInfo(lcWire) << "stream failed:" << failure->code() << failure->description();
                throw *failure;
            }
            reader.finish();
            ended = true;
            return true;
        }
        return false;
    };

    if (!success) {
        QString collected;
        while (GraphemeText::length(collected) <= errorCollectCharacters) {
            if (const std::optional<QByteArrayView> line = reader.nextLine()) {
                collected += QString::fromUtf8(*line);
                continue;
            }
            if (reader.overflowed() || ended)
                break; // an endless error line: what was collected is enough
            if (!advance())
                co_await ReplyNews(holder.get());
        }
        throw LLMError::http(status, GraphemeText::left(collected, errorTextCharacters));
    }

    if (onActivity)
        onActivity(LLMStreamActivity::Connected);
    bool open = true;
    while (open) {
        while (open) {
            const std::optional<QByteArrayView> line = reader.nextLine();
            if (!line)
                break;
            open = parser.handleLine(*line, reader.readableAfterLine());
        }
        if (!open)
            break;
        if (reader.overflowed())
            throw LLMError::decoding(bufferLimitReason());
        if (ended)
            break;
        if (!advance())
            co_await ReplyNews(holder.get());
    }
    if (!parser.isComplete()) {
        // The body ended without the provider's finishing sign: the connection was lost on the
        // way, whatever the transport said. Half an answer must not pass for a finished one.
        qCInfo(lcWire) << "stream ended before the reply was complete";
        throw TransportError(QNetworkReply::RemoteHostClosedError,
                             QStringLiteral("Connection closed before the reply was complete"));
    }
}

QString WireClient::errorText(const QByteArray& body)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return {};
    return GraphemeText::left(text, errorTextCharacters);
}

qint64 WireClient::utf8Length(QStringView text)
{
    // Raw units: this runs over whole replies many times a second while they stream.
    qint64 bytes = 0;
    const qsizetype size = text.size();
    const char16_t* units = text.utf16();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            bytes += 1;
        } else if (unit < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3; // a lone surrogate is written as U+FFFD
        }
    }
    return bytes;
}

std::optional<qint64> WireClient::integerValue(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Within the range where every double is exact; counts and indexes never come near it.
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > exactLimit)
        return std::nullopt;
    return value.toInteger();
}

QString WireClient::newCallID() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

void WireClient::setTimeoutsForTesting(std::chrono::milliseconds request, std::chrono::milliseconds chat)
{
    requestTimeout = request.count() > 0 ? request : defaultRequestTimeout;
    chatTimeout = chat.count() > 0 ? chat : defaultChatTimeout;
}
