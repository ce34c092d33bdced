/*
 * Parses HTTP/1.1 requests out of each socket's byte stream and answers them with scripted
 * replies, paced by timers. Bytes collect in m_buffers until a request is complete; onReadyRead
 * then records it, announces it and passes it to respond, which picks the reply, writes the head
 * and hands the body to sendChunks and then finish. Everything runs from signals and timers, so
 * the owning thread needs a running event loop. A reply normally leaves the connection open for
 * the next request; only dropAfterChunks makes the server close it.
 */
#include "FakeProviderServer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

namespace {
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}
}

// The body becomes one chunk without delay. With chunked off, respond announces its exact size: a
// 20-byte body gives Content-Length: 20.
FakeProviderServer::Reply FakeProviderServer::Reply::json(int status, const QByteArray& body)
{
    Reply reply;
    reply.status = status;
    reply.chunked = false;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.chunks = {{body, 0}};
    return reply;
}

// Without a positive chunkSize the body is cut after each blank line: "data: a\n\ndata: b" gives
// chunks of 9 and 7 bytes. A positive size cuts by byte count, even inside an event or a
// character. An empty body gives no chunks.
FakeProviderServer::Reply FakeProviderServer::Reply::sse(const QByteArray& body, int chunkSize, int delayMs)
{
    Reply reply;
    reply.headers = {{"Content-Type", "text/event-stream"}};
    if (chunkSize <= 0) {
        qsizetype start = 0;
        while (start < body.size()) {
            qsizetype end = body.indexOf("\n\n", start);
            // The 2 keeps the blank line with its event. A tail without one runs to the end of the
            // body, so start advances on every pass and the loop ends.
            end = end < 0 ? body.size() : end + 2;
            reply.chunks.append({body.mid(start, end - start), delayMs});
            start = end;
        }
    } else {
        for (qsizetype i = 0; i < body.size(); i += chunkSize)
            reply.chunks.append({body.mid(i, chunkSize), delayMs});
    }
    return reply;
}

// Appends without replacing, so a name already present, such as the Content-Type set by json,
// would be sent twice.
FakeProviderServer::Reply& FakeProviderServer::Reply::header(const QByteArray& name, const QByteArray& value)
{
    headers.append({name, value});
    return *this;
}

// A missing header and one with an empty value both give an empty result.
QByteArray FakeProviderServer::Request::header(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

FakeProviderServer::FakeProviderServer(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeProviderServer::onNewConnection);
}

FakeProviderServer::~FakeProviderServer() = default;

// Port 0 lets the system pick a free port, so port and baseUrl are useful only after this has
// returned true.
bool FakeProviderServer::start() { return m_server.listen(QHostAddress::LocalHost, 0); }

quint16 FakeProviderServer::port() const { return m_server.serverPort(); }

QUrl FakeProviderServer::baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port())); }

void FakeProviderServer::enqueue(const Reply& reply) { m_queue.append(reply); }

void FakeProviderServer::setHandler(Handler handler) { m_handler = std::move(handler); }

QList<FakeProviderServer::Request> FakeProviderServer::requests() const { return m_requests; }

int FakeProviderServer::requestCount() const { return int(m_requests.size()); }

// Forgets the recorded requests only; queued replies and half-received requests stay.
void FakeProviderServer::clearRequests() { m_requests.clear(); }

void FakeProviderServer::onNewConnection()
{
    // Several connections may be waiting by the time the signal is handled, so the loop takes them
    // all.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        // Replies go out in small writes; without this each waits for the peer's delayed ack.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // The socket is the sender of this signal, so it is deleted later, not here. Timers that
        // still refer to it hold a QPointer, which turns null once it is gone.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeProviderServer::onReadyRead(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer.append(socket->readAll());
    // One read may bring part of a request or several at once. The loop answers each complete one
    // and leaves the rest in the buffer for the next readyRead.
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Splitting at "\n" leaves a "\r" at the end of each line, which trimming removes.
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("content-length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // The 4 is the length of the blank-line marker. With headerEnd at 100 and a length of 50,
        // the request is complete at 154 bytes. Without a Content-Length the length stays 0 and
        // the body is empty.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        // Recorded before the signal and the reply, so slots and the handler already find this
        // request in requests().
        m_requests.append(request);
        emit requestReceived();
        respond(socket, request);
    }
}

void FakeProviderServer::respond(QTcpSocket* socket, const Request& request)
{
    Reply reply;
    // Queued replies go first, one per request in the order added, then the handler. With neither,
    // a 500 makes an unscripted request visible to the client.
    if (!m_queue.isEmpty())
        reply = m_queue.takeFirst();
    else if (m_handler)
        reply = m_handler(request);
    else
        reply = Reply::json(500, R"({"error":{"message":"no scripted reply"}})");

    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto& h : reply.headers)
        head += h.first + ": " + h.second + "\r\n";
    if (reply.chunked) {
        head += "Transfer-Encoding: chunked\r\n";
    } else {
        qsizetype total = 0;
        for (const Chunk& c : reply.chunks)
            total += c.bytes.size();
        if (reply.dropAfterChunks)
            total += 1; // announced, never sent
        head += "Content-Length: " + QByteArray::number(total) + "\r\n";
    }
    head += "\r\n";
    socket->write(head);
    socket->flush();
    sendChunks(socket, reply, 0);
}

// Sends from index onwards and returns to the event loop when a chunk has a delay. The reply is
// passed by value because the timer runs after the caller's copy is gone.
void FakeProviderServer::sendChunks(QPointer<QTcpSocket> socket, Reply reply, int index)
{
    while (socket && index < reply.chunks.size()) {
        const Chunk chunk = reply.chunks[index];
        if (chunk.delayMs > 0) {
            // Cleared before the lambda copies the reply, so the next call sends this chunk
            // instead of waiting for it again.
            reply.chunks[index].delayMs = 0;
            QTimer::singleShot(chunk.delayMs, this, [this, socket, reply, index] { sendChunks(socket, reply, index); });
            return;
        }
        // In chunked transfer a size of zero marks the end of the body, so an empty chunk is not
        // written. Its delay still counts, which allows a pure pause.
        if (!chunk.bytes.isEmpty()) {
            // Chunk sizes are hexadecimal: 26 bytes are announced as "1a".
            if (reply.chunked)
                socket->write(QByteArray::number(chunk.bytes.size(), 16) + "\r\n" + chunk.bytes + "\r\n");
            else
                socket->write(chunk.bytes);
            socket->flush();
        }
        ++index;
    }
    if (!socket)
        return;
    // The default of -1 finishes at once; the headers and chunks are already written when a stall
    // begins.
    if (reply.stallMs >= 0) {
        const int stall = reply.stallMs;
        reply.stallMs = -1;
        QTimer::singleShot(stall, this, [this, socket, reply] { finish(socket, reply); });
        return;
    }
    finish(socket, reply);
}

void FakeProviderServer::finish(QPointer<QTcpSocket> socket, const Reply& reply)
{
    if (!socket)
        return;
    // Hex 10 announces 16 bytes that never follow. For a fixed length, the extra byte counted in
    // respond does the same job.
    if (reply.dropAfterChunks) {
        // A chunk announced whose bytes never come: the body cannot be taken for a whole one.
        // (Qt 6.4 still reports such a close as a clean end now and then; the clients judge a
        // reply by its own finishing sign, so they fail it either way.)
        if (reply.chunked)
            socket->write("10\r\n");
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    // The zero-size chunk ends the body. With Content-Length the client counts the bytes, so
    // nothing more is written.
    if (reply.chunked) {
        socket->write("0\r\n\r\n");
        socket->flush();
    }
}
