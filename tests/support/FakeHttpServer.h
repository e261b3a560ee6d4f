#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <thread>

class QEventLoop;
class QObject;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 (a free port) for tests that talk to web services. It
// runs in a thread of its own, so it keeps answering while the test thread blocks. Requests
// carry their body by Content-Length; connections are kept alive unless the client asks to
// close. A request nobody registered an answer for gets 404.
//
// Answers are found by method and path: a queued one-time answer first, then a handler, then
// the standing answer. A registered path ending in "*" matches every path it begins (the
// longest such prefix wins, an exact path beats any prefix). An answer may be delayed, may
// never come (hang: the connection stays open and silent) or may be a dropped connection.
// Every request is recorded, and so is the peak number of requests waiting for their answer.
class FakeHttpServer
{
public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int delayMs = 0;   // wait this long before answering
        bool hang = false; // never answer; with partial, stop after half the body
        bool drop = false; // close the connection instead of answering (after delayMs)
        // Send the head and half the body only; without hang, then close the connection.
        bool partial = false;
        // No Content-Length: the body ends when the server closes the connection.
        bool withoutLength = false;
        // When set, the body is this many bytes of `body` over and over, written a piece at a
        // time as the client takes them (a client that stops reading holds the rest back);
        // the connection then closes.
        qint64 streamedBytes = 0;
        // With streamedBytes: the body goes out one byte every dripMs milliseconds instead.
        int dripMs = 0;
        // With streamedBytes: the connection stays open after the last byte until the client
        // closes it, so that a client that gave up on the answer is seen to hang up.
        bool holdOpen = false;
    };

    struct Request
    {
        QByteArray method;
        QString path;                          // without the query
        QString query;                         // as sent, after the '?'
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;

        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    };

    // Computes the answer to one request; runs in the server's thread.
    using Handler = std::function<Response(const Request&)>;

    FakeHttpServer();
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by path.
    QUrl url(const QString& path = QStringLiteral("/")) const;

    // The answer to every later request of this method and path (the query does not count).
    void setResponse(const QByteArray& method, const QString& path, const Response& response);
    // A one-time answer; queued answers go first, in order, before the standing one.
    void enqueueResponse(const QByteArray& method, const QString& path, const Response& response);

    // Answers every later request of this method and path through handler.
    void setHandler(const QByteArray& method, const QString& path, Handler handler);

    QList<Request> requests() const;
    int requestCount() const;
    void clearRequests();
    // Runs the caller's event loop until at least count requests have arrived.
    bool waitForRequests(int count, int timeoutMs = 5000) const;
    // The most requests that were waiting for their answer at one time.
    int peakConcurrent() const { return m_peak; }
    void resetPeak() { m_peak = m_waiting.load(); }
    // Requests waiting for their answer now (a hung one until its client gives up).
    int waiting() const { return m_waiting; }
    // Bytes of streamed bodies handed to the connections so far, and the streams still
    // running (until they end or their client goes).
    qint64 streamedBytes() const { return m_streamed; }
    int streaming() const { return m_streaming; }

private:
    using Route = QPair<QByteArray, QString>;

    void accept();
    Response answer(const Request& request);
    QStringList routeKeys(const QByteArray& method, const QString& path) const;
    void answered();
    void stream(QTcpSocket* socket, const Response& response, bool withBody);

    mutable QMutex m_mutex;
    QHash<Route, Response> m_standing;
    QHash<Route, QList<Response>> m_queued;
    QHash<Route, Handler> m_handlers;
    QList<Request> m_requests;

    std::thread m_thread;
    // Made and deleted in m_thread: the context is the parent of the server and its sockets.
    QObject* m_context = nullptr;
    QEventLoop* m_loop = nullptr;
    std::atomic<quint16> m_port{0};
    std::atomic<int> m_waiting{0};
    std::atomic<int> m_peak{0};
    std::atomic<qint64> m_streamed{0};
    std::atomic<int> m_streaming{0};
};
Q_DECLARE_METATYPE(FakeHttpServer::Response)
