/*
 * Serves HTTP from a std::thread that runs its own event loop, holding a loopback QTcpServer and
 * all sockets under m_context. Bytes from each connection collect in a buffer; takeRequest peels
 * off whole requests, answer picks a response from the route tables under m_mutex, and a
 * single-shot timer later writes it, streams it, drops the connection or never answers. The test
 * thread changes the tables only through the locked setters and reads atomic counters (waiting,
 * peak, streamed bytes, running streams) that the server thread updates as answers go out.
 */
#include "FakeHttpServer.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <future>
#include <memory>

namespace {

// A buffer this large with no blank line yet counts as Broken, so a client that never ends its
// head gets a 400 instead of a buffer that grows without bound.
constexpr qsizetype maxHeaderBytes = 64 * 1024;

// Shared by the serve closure and the socket's readyRead and disconnected handlers through a
// shared_ptr, so all three see one buffer and one set of flags.
struct Connection
{
    QByteArray buffer;
    bool answering = false; // one request at a time per connection, in order
    bool hanging = false;   // a request on it will never be answered
};

// Only the text after the number; any status not listed gets the placeholder "Status", while the
// number in front of it is always the real one.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Incomplete means wait for more bytes with the buffer untouched; Broken means answer 400 and
// close.
enum class Parse { Incomplete, Done, Broken };

// Takes one whole request off the front of buffer.
Parse takeRequest(QByteArray& buffer, FakeHttpServer::Request& request, bool& keepAlive)
{
    // The head ends at the first blank line; until one arrives, keep waiting unless the buffer
    // already exceeds maxHeaderBytes.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return buffer.size() > maxHeaderBytes ? Parse::Broken : Parse::Incomplete;
    // Split on '\n' only; the trimmed() calls below remove the trailing '\r' of each line.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    // Exactly three space-separated parts, so a target that contains a raw space is rejected.
    if (first.size() != 3 || !first.at(2).startsWith("HTTP/1."))
        return Parse::Broken;
    // Clears any fields left in request by an earlier call before filling it.
    request = {};
    request.method = first.at(0);
    const QByteArray target = first.at(1);
    // Splits at the first '?' without percent-decoding: "/a/b?x=1&y" gives path "/a/b" and query
    // "x=1&y".
    const qsizetype question = target.indexOf('?');
    request.path = QString::fromUtf8(question < 0 ? target : target.left(question));
    request.query = question < 0 ? QString() : QString::fromUtf8(target.mid(question + 1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        // A line with no colon, or one starting with it, is broken; a repeated header name keeps
        // only its last value, since insert replaces.
        if (colon <= 0)
            return Parse::Broken;
        request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    if (request.headers.contains("transfer-encoding"))
        return Parse::Broken; // chunked uploads are not needed by any test
    bool ok = true;
    const QByteArray lengthText = request.header("content-length");
    // No Content-Length means no body; text that is not a number, or a negative number, is broken.
    const qint64 length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&ok);
    if (!ok || length < 0)
        return Parse::Broken;
    const qint64 bodyStart = end + 4;
    // Part of the body is still missing: nothing is removed, so the next call parses the head
    // again from the start.
    if (buffer.size() - bodyStart < length)
        return Parse::Incomplete;
    request.body = buffer.mid(bodyStart, length);
    // Removes just this request, leaving any pipelined bytes behind it for the next turn of the
    // serve loop.
    buffer.remove(0, bodyStart + length);
    const QByteArray connection = request.header("connection").toLower();
    // HTTP/1.1 stays open unless the client says "close"; HTTP/1.0 stays open only when it says
    // "keep-alive".
    keepAlive = first.at(2) == "HTTP/1.1" ? connection != "close" : connection == "keep-alive";
    return Parse::Done;
}

// The status line always claims HTTP/1.1, whatever version the client used.
QByteArray serialise(const FakeHttpServer::Response& response, bool withBody, bool keepAlive)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                     reasonPhrase(response.status) + "\r\n";
    bool typed = false;
    for (const auto& [name, value] : response.headers) {
        // Case-insensitive, so a caller's "content-type" suppresses the default below; a body-less
        // response gets no type at all.
        typed = typed || name.toLower() == "content-type";
        out += name + ": " + value + "\r\n";
    }
    if (!typed && !response.body.isEmpty())
        out += "Content-Type: application/octet-stream\r\n";
    // A streamed body announces its full streamed length, not the size of the pattern held in
    // body.
    const qint64 length =
        response.streamedBytes > 0 ? response.streamedBytes : response.body.size();
    // Without a length the client can only find the body's end when the connection closes.
    if (!response.withoutLength)
        out += "Content-Length: " + QByteArray::number(length) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    // HEAD still gets the full Content-Length but no body; streamed bodies are written later by
    // stream().
    if (withBody && response.streamedBytes == 0)
        out += response.body;
    return out;
}

} // namespace

FakeHttpServer::FakeHttpServer()
{
    // The constructor blocks until the thread has tried to listen, so port() is already settled
    // when it returns (0 if listening failed).
    std::promise<void> listening;
    std::future<void> started = listening.get_future();
    // A thread of the C library's, joined by the destructor: everything it did, Qt's own end of
    // it included, is then seen by any tool to come before what the test does next (a Qt
    // thread ends detached, and is waited for through locks a sanitizer cannot see in a system
    // Qt).
    m_thread = std::thread([this, &listening] {
        QThread::currentThread()->setObjectName(QStringLiteral("FakeHttpServer"));
        QEventLoop loop;
        // Made inside the thread so the server and sockets parented to it belong to that thread's
        // event loop; deleted there once the loop has ended.
        m_context = new QObject;
        m_loop = &loop;
        accept();
        // Set even when accept() gave up, so the constructor never waits forever; listening may be
        // captured by reference because the constructor does not return before this line.
        listening.set_value();
        loop.exec();
        delete m_context;
    });
    started.wait();
}

FakeHttpServer::~FakeHttpServer()
{
    // Queued, because the loop lives in the other thread; after quit the thread deletes m_context
    // with every socket, and join waits for that.
    QMetaObject::invokeMethod(m_loop, "quit", Qt::QueuedConnection);
    m_thread.join();
}

// Runs in the server thread.
void FakeHttpServer::accept()
{
    auto* server = new QTcpServer(m_context);
    // Port 0 lets the system choose a free one.
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        qWarning("FakeHttpServer: cannot listen: %s", qPrintable(server->errorString()));
        return;
    }
    m_port = server->serverPort();
    QObject::connect(server, &QTcpServer::newConnection, server, [this, server] {
        // One newConnection signal can stand for several connections, so the loop drains all that
        // are pending.
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            socket->setParent(m_context);
            auto connection = std::make_shared<Connection>();
            // serve refers to itself only through a weak pointer to avoid a reference cycle; the
            // readyRead connection holds the strong reference, so serve lives as long as that
            // connection.
            auto serve = std::make_shared<std::function<void()>>();
            // Answers every whole request in the buffer, one after the other.
            *serve = [this, socket, connection, weakServe = std::weak_ptr(serve)] {
                // Requests pipelined on one connection are answered strictly in order: while one
                // is pending the loop stops, and the timer below restarts it after the write.
                while (!connection->answering) {
                    Request request;
                    bool keepAlive = true;
                    const Parse parsed = takeRequest(connection->buffer, request, keepAlive);
                    if (parsed == Parse::Incomplete)
                        return;
                    if (parsed == Parse::Broken) {
                        // A broken request ends the connection: 400, close, and the rest of the
                        // buffer is discarded.
                        socket->write(serialise({400, "malformed request", {}, 0}, true, false));
                        socket->disconnectFromHost();
                        connection->buffer.clear();
                        return;
                    }
                    // Raises m_peak to at least waiting; compare_exchange_weak reloads peak on
                    // failure, and the loop ends once peak is no longer below waiting, even when
                    // another thread raised it first.
                    const int waiting = ++m_waiting;
                    for (int peak = m_peak;
                         waiting > peak && !m_peak.compare_exchange_weak(peak, waiting);) {
                    }
                    // Runs handlers here, in the server thread.
                    const Response response = answer(request);
                    const bool withBody = request.method != "HEAD";
                    // Set before the delay, so bytes arriving meanwhile are only buffered.
                    connection->answering = true;
                    // answering is never cleared for a hung request, so nothing later on this
                    // connection is answered; waiting stays raised until the client disconnects.
                    if (response.hang) {
                        connection->hanging = true; // counted as waiting until it closes
                        if (response.partial) {
                            const QByteArray whole = serialise(response, withBody, keepAlive);
                            // Drops the last half of the body: with a 10-byte body, the head and
                            // the first 5 bytes go out.
                            socket->write(whole.left(whole.size() - response.body.size() / 2));
                        }
                        return;
                    }
                    // The socket is the timer's context, so a socket destroyed during the delay
                    // cancels the answer.
                    QTimer::singleShot(qMax(0, response.delayMs), socket,
                                       [this, socket, connection, weakServe, response, withBody,
                                        keepAlive = keepAlive && !response.withoutLength] {
                                           // Counted as answered before any outcome, drop
                                           // included.
                                           answered();
                                           if (response.drop) {
                                               // Resets the connection without sending a byte.
                                               socket->abort();
                                               return;
                                           }
                                           if (response.streamedBytes > 0) {
                                               // stream() takes the connection over and closes it
                                               // at the end; no later request on it is served.
                                               stream(socket, response, withBody);
                                               return;
                                           }
                                           // Half the body, then close: a 10-byte body is cut to
                                           // its first 5 bytes.
                                           if (response.partial) {
                                               const QByteArray all =
                                                   serialise(response, withBody, keepAlive);
                                               socket->write(all.chopped(response.body.size() / 2));
                                               socket->disconnectFromHost();
                                               return;
                                           }
                                           socket->write(serialise(response, withBody, keepAlive));
                                           // Cleared only after the write, so the buffered next
                                           // request can be answered now.
                                           connection->answering = false;
                                           if (!keepAlive) {
                                               socket->disconnectFromHost();
                                               return;
                                           }
                                           // Picks up requests that arrived while this one was
                                           // delayed.
                                           if (auto again = weakServe.lock())
                                               (*again)();
                                       });
                }
            };
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, connection, serve] {
                // Appends whatever arrived, then lets serve take as many whole requests as the
                // buffer now holds.
                connection->buffer += socket->readAll();
                (*serve)();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, connection] {
                // A hung request counts as answered only when its client goes, and just once,
                // since hanging is reset.
                if (connection->hanging) {
                    connection->hanging = false;
                    answered();
                }
                socket->deleteLater();
            });
        }
    });
}

void FakeHttpServer::answered()
{
    --m_waiting;
}

// Runs in the server thread.
void FakeHttpServer::stream(QTcpSocket* socket, const Response& response, bool withBody)
{
    // The head always says close, because a stream is the last thing on its connection.
    socket->write(serialise(response, withBody, false));
    // HEAD gets the head only.
    if (!withBody) {
        socket->disconnectFromHost();
        return;
    }
    constexpr qsizetype pieceBytes = 64 * 1024;
    // An empty body streams the letter x over and over.
    const QByteArray pattern = response.body.isEmpty() ? QByteArray("x") : response.body;
    // 64 KiB of the pattern: "abc" is repeated 21846 times (65538 bytes) and cut to 65536.
    const QByteArray piece = pattern.repeated(pieceBytes / pattern.size() + 1).left(pieceBytes);
    auto left = std::make_shared<qint64>(response.streamedBytes);
    // end() lowers m_streaming exactly once, whether the stream finished or its socket was
    // destroyed first; the ended flag guards against the second call.
    ++m_streaming;
    auto ended = std::make_shared<bool>(false);
    auto end = [this, ended] {
        if (!*ended) {
            *ended = true;
            --m_streaming;
        }
    };
    // One byte per tick, cycling through the pattern via sent; the timer is a child of the socket
    // and dies with it.
    if (response.dripMs > 0) {
        auto* drip = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(drip, &QTimer::timeout, socket, [this, socket, left, sent, pattern, end] {
            socket->write(pattern.mid((*sent)++ % pattern.size(), 1));
            --*left;
            ++m_streamed;
            if (*left <= 0) {
                socket->disconnectFromHost();
                end();
            }
        });
        // Connected under m_context, so end() still runs when the socket itself is destroyed
        // mid-stream.
        QObject::connect(socket, &QObject::destroyed, m_context, end);
        drip->start(response.dripMs);
        return;
    }
    // A piece more only once the last has gone to the connection.
    auto pump = [this, socket, left, piece, end, hold = response.holdOpen] {
        if (*left <= 0 || socket->bytesToWrite() > 0)
            return;
        // The last piece is the remainder: 100000 bytes go out as 65536 and then 34464.
        const qsizetype size = qsizetype(qMin<qint64>(*left, piece.size()));
        socket->write(piece.left(size));
        *left -= size;
        m_streamed += size;
        // With holdOpen the stream counts as running until the client closes and the socket is
        // destroyed.
        if (*left <= 0 && !hold) {
            socket->disconnectFromHost();
            end();
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    QObject::connect(socket, &QObject::destroyed, m_context, end);
    // Runs once now; if the head is still waiting to be sent it returns at once, and the head's
    // bytesWritten starts the pieces.
    pump();
}

// The exact path, then the registered prefixes it begins, longest first. Caller holds m_mutex.
QStringList FakeHttpServer::routeKeys(const QByteArray& method, const QString& path) const
{
    QStringList prefixes;
    // Collects, across all three tables, this method's keys ending in '*' whose stem begins path,
    // each only once.
    auto collect = [&](const auto& table) {
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            const QString& key = it.key().second;
            if (it.key().first == method && key.endsWith(QLatin1Char('*')) &&
                path.startsWith(QStringView(key).chopped(1)) && !prefixes.contains(key))
                prefixes.append(key);
        }
    };
    collect(m_queued);
    collect(m_handlers);
    collect(m_standing);
    std::sort(prefixes.begin(), prefixes.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    // The exact path is tried first in every table, so a standing answer for it beats a queued one
    // for a prefix.
    prefixes.prepend(path);
    return prefixes;
}

// Runs in the server thread.
FakeHttpServer::Response FakeHttpServer::answer(const Request& request)
{
    // Every request is recorded, whatever route answers it.
    QMutexLocker lock(&m_mutex);
    m_requests.append(request);
    for (const QString& key : routeKeys(request.method, request.path)) {
        const Route route{request.method, key};
        auto queued = m_queued.find(route);
        // An emptied queue falls through to the handler and standing answer of the same key.
        if (queued != m_queued.end() && !queued->isEmpty())
            return queued->takeFirst();
        if (const auto handler = m_handlers.constFind(route); handler != m_handlers.cend()) {
            const Handler call = *handler;
            // The handler is copied and called unlocked, so it may call the setters or take its
            // time while other requests are recorded.
            lock.unlock();
            return call(request);
        }
        if (const auto standing = m_standing.constFind(route); standing != m_standing.cend())
            return *standing;
    }
    // Nothing registered under any key.
    return Response{404, "not found", {}, 0};
}

void FakeHttpServer::setHandler(const QByteArray& method, const QString& path, Handler handler)
{
    QMutexLocker lock(&m_mutex);
    // Replaces any handler already set for this method and path.
    m_handlers.insert({method, path}, std::move(handler));
}

QUrl FakeHttpServer::url(const QString& path) const
{
    QUrl result;
    result.setScheme(QStringLiteral("http"));
    result.setHost(QStringLiteral("127.0.0.1"));
    result.setPort(m_port);
    const qsizetype question = path.indexOf(QLatin1Char('?'));
    // Splits at '?' so the query is set as a query rather than encoded into the path.
    result.setPath(question < 0 ? path : path.left(question));
    if (question >= 0)
        result.setQuery(path.mid(question + 1));
    return result;
}

void FakeHttpServer::setResponse(const QByteArray& method, const QString& path,
                                 const Response& response)
{
    QMutexLocker lock(&m_mutex);
    // Replaces any standing answer for this method and path.
    m_standing.insert({method, path}, response);
}

void FakeHttpServer::enqueueResponse(const QByteArray& method, const QString& path,
                                     const Response& response)
{
    QMutexLocker lock(&m_mutex);
    // Appends, so queued answers go out in the order they were added.
    m_queued[{method, path}].append(response);
}

QList<FakeHttpServer::Request> FakeHttpServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

int FakeHttpServer::requestCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_requests.size());
}

void FakeHttpServer::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

bool FakeHttpServer::waitForRequests(int count, int timeoutMs) const
{
    // Spins the calling thread's event loop while the server thread works on its own; false when
    // timeoutMs runs out first.
    return QTest::qWaitFor([&] { return requestCount() >= count; }, timeoutMs);
}
