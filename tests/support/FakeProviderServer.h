#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>
#include <functional>

class QTcpSocket;

// A scripted HTTP/1.1 server on 127.0.0.1 standing in for a model provider. Each request takes
// the next scripted reply (or asks the handler); every request is recorded for assertions.
class FakeProviderServer : public QObject {
    Q_OBJECT
public:
    struct Chunk {
        QByteArray bytes;
        int delayMs = 0; // wait before sending these bytes
    };

    struct Reply {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QList<Chunk> chunks;  // the body; sent with chunked transfer when `chunked`
        bool chunked = true;
        int stallMs = -1;     // after the chunks: send nothing for this long, then finish
        // Close the connection mid-body instead of finishing. The body is left visibly unfinished
        // (a chunk announced and never sent, or fewer bytes than the announced length), so no
        // client can take the close for a complete reply.
        bool dropAfterChunks = false;

        static Reply json(int status, const QByteArray& body);
        // Server-sent events: the bytes split into `pieces` chunks (0: one chunk per event block).
        static Reply sse(const QByteArray& body, int chunkSize = 0, int delayMs = 0);
        Reply& header(const QByteArray& name, const QByteArray& value);
    };

    struct Request {
        QByteArray method;
        QByteArray path; // with the query
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray header(const QByteArray& name) const; // case-insensitive; first match
    };

    using Handler = std::function<Reply(const Request&)>;

    explicit FakeProviderServer(QObject* parent = nullptr);
    ~FakeProviderServer() override;

    bool start(); // listens on 127.0.0.1 and a free port
    quint16 port() const;
    QUrl baseUrl() const; // http://127.0.0.1:<port>

    void enqueue(const Reply& reply);
    void setHandler(Handler handler); // used when the queue is empty
    QList<Request> requests() const;
    int requestCount() const;
    void clearRequests();

signals:
    void requestReceived();

private:
    struct Connection;
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const Request& request);
    void sendChunks(QPointer<QTcpSocket> socket, Reply reply, int index);
    void finish(QPointer<QTcpSocket> socket, const Reply& reply);

    QTcpServer m_server;
    QList<Reply> m_queue;
    Handler m_handler;
    QList<Request> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
