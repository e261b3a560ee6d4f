#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QThread>
#include <QUrl>

#include <atomic>

class QObject;

// A small HTTP/1.1 server on 127.0.0.1 (a free port) for tests that talk to web services. It
// runs in a thread of its own, so it keeps answering while the test thread blocks. Requests
// carry their body by Content-Length; connections are kept alive unless the client asks to
// close. A request nobody registered an answer for gets 404.
class FakeHttpServer
{
public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int delayMs = 0; // wait this long before answering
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

    QList<Request> requests() const;
    int requestCount() const;
    void clearRequests();
    // Runs the caller's event loop until at least count requests have arrived.
    bool waitForRequests(int count, int timeoutMs = 5000) const;

private:
    using Route = QPair<QByteArray, QString>;

    void accept();
    Response answer(const Request& request);

    mutable QMutex m_mutex;
    QHash<Route, Response> m_standing;
    QHash<Route, QList<Response>> m_queued;
    QList<Request> m_requests;

    QThread m_thread;
    QObject* m_context = nullptr; // lives in m_thread; parent of the server and its sockets
    std::atomic<quint16> m_port{0};
};
