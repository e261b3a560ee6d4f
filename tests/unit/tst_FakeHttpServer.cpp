#include "FakeHttpServer.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>

namespace {

// Sends raw bytes (in the given pieces) on one blocking connection and reads until `answers`
// responses or the peer closes. Blocking is fine: the server has its own thread.
QByteArray exchange(const FakeHttpServer& server, const QList<QByteArray>& pieces, int answers)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    // Three-second bound. The returned text holds no status line, so every expected part fails to
    // match in rawConnections, and the failure message shows this text.
    if (!socket.waitForConnected(3000))
        return "no connection";
    // Pieces go out one at a time with a 20 ms pause, so the server gets them in separate reads;
    // the split-header and split-body row relies on that.
    for (const QByteArray& piece : pieces) {
        socket.write(piece);
        socket.waitForBytesWritten(3000);
        QTest::qSleep(20);
    }
    QByteArray received;
    // Counts status-line prefixes to know how many responses have arrived. It stops at `answers`,
    // or when nothing more arrives within three seconds, which also covers the peer closing the
    // connection.
    while (received.count("HTTP/1.1 ") < answers && socket.waitForReadyRead(3000))
        received += socket.readAll();
    return received;
}

} // namespace

class TestFakeHttpServer : public QObject
{
    Q_OBJECT
private slots:
    void answersThroughTheNetworkStack()
    {
        FakeHttpServer server;
        QVERIFY(server.isListening());
        QCOMPARE(server.url("/a?x=1").toString(),
                 QStringLiteral("http://127.0.0.1:%1/a?x=1").arg(server.port()));
        // The queued 503 is served once, ahead of the standing 200, so the first fetch gets
        // "first" and every later fetch gets "standing".
        server.setResponse("GET", "/a", {200, "standing", {}, 0});
        server.enqueueResponse("GET", "/a", {503, "first", {}, 0});

        QNetworkAccessManager manager;
        auto fetch = [&](const QUrl& url) {
            QNetworkReply* reply = manager.get(QNetworkRequest(url));
            const bool finished = QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000);
            reply->deleteLater(); // goes with the next wait, after the reads below
            // A timeout yields status -1, so the comparison fails visibly instead of reading an
            // unfinished reply.
            if (!finished)
                return qMakePair(-1, QByteArray("timed out"));
            return qMakePair(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                             reply->readAll());
        };
        // The query does not stop "/a" from matching; the server keeps the query apart, in the
        // recorded request's query field.
        QCOMPARE(fetch(server.url("/a?x=1")), qMakePair(503, QByteArray("first")));
        QCOMPARE(fetch(server.url("/a")), qMakePair(200, QByteArray("standing")));
        // No answer is registered for "/b", so the server falls back to 404.
        QCOMPARE(fetch(server.url("/b")).first, 404);

        QNetworkRequest post(server.url("/upload"));
        post.setRawHeader("X-Token", "abc");
        QNetworkReply* reply = manager.post(post, QByteArray("payload"));
        QTRY_VERIFY(reply->isFinished());
        delete reply;

        const QList<FakeHttpServer::Request> requests = server.requests();
        // Three GETs plus the POST; the request that got a 404 is recorded too.
        QCOMPARE(requests.size(), 4);
        QCOMPARE(requests.at(0).query, "x=1");
        QCOMPARE(requests.at(0).path, "/a");
        QCOMPARE(requests.at(3).method, QByteArray("POST"));
        QCOMPARE(requests.at(3).body, QByteArray("payload"));
        // The header was sent as "X-Token" and is found under "X-TOKEN", so header lookup ignores
        // case.
        QCOMPARE(requests.at(3).header("X-TOKEN"), QByteArray("abc"));
        server.clearRequests();
        QCOMPARE(server.requestCount(), 0);
    }

    void rawConnections_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<int>("answers");
        QTest::addColumn<QByteArray>("expected"); // in order, joined by '|'
        QTest::addColumn<QByteArray>("body");     // of the last request recorded

        const QByteArray get = "GET /r HTTP/1.1\r\nHost: x\r\n\r\n";
        // Both requests arrive in one write on one kept-alive connection, and each must get its
        // own 200.
        QTest::newRow("two requests, one connection")
            << QList<QByteArray>{get + get} << 2 << QByteArray("HTTP/1.1 200|HTTP/1.1 200")
            << QByteArray();
        // The header name and the body are both cut mid-way. The body is read by Content-Length:
        // its 5 bytes come from "ab" and "cde".
        QTest::newRow("body split across packets")
            << QList<QByteArray>{"POST /r HTTP/1.1\r\nContent-Le", "ngth: 5\r\n\r\nab", "cde"} << 1
            << QByteArray("HTTP/1.1 200") << QByteArray("abcde");
        // The response keeps the registered extra header and carries Connection: close after it.
        QTest::newRow("close requested")
            << QList<QByteArray>{"GET /r HTTP/1.1\r\nConnection: close\r\n\r\n"} << 1
            << QByteArray("X-Extra: yes|Connection: close") << QByteArray();
        QTest::newRow("malformed") << QList<QByteArray>{"NONSENSE\r\n\r\n"} << 1
                                   << QByteArray("HTTP/1.1 400") << QByteArray();
    }

    void rawConnections()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(int, answers);
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, body);
        FakeHttpServer server;
        server.setResponse("GET", "/r", {200, "g", {{"X-Extra", "yes"}}, 0});
        server.setResponse("POST", "/r", {200, "p", {}, 0});
        const QByteArray received = exchange(server, pieces, answers);
        // Each part is searched from just past the start of the previous match. So "HTTP/1.1
        // 200|HTTP/1.1 200" needs two distinct status lines: the first is found at 0, the second
        // must be found at 1 or beyond.
        qsizetype from = 0;
        for (const QByteArray& part : expected.split('|')) {
            from = received.indexOf(part, from);
            QVERIFY2(from >= 0, received.constData());
            ++from;
        }
        // GET rows leave the body column empty, which skips this check.
        if (!body.isEmpty())
            QCOMPARE(server.requests().last().body, body);
    }

    void delayedAnswerKeepsOrder()
    {
        FakeHttpServer server;
        server.setResponse("GET", "/slow", {200, "slow", {}, 300});
        server.setResponse("GET", "/fast", {200, "fast", {}, 0});
        QElapsedTimer clock;
        clock.start();
        // Both requests are pipelined in one write. /slow waits 300 ms and /fast not at all, yet
        // the answers must come back in request order.
        const QByteArray received =
            exchange(server, {"GET /slow HTTP/1.1\r\n\r\nGET /fast HTTP/1.1\r\n\r\n"}, 2);
        // 250 leaves 50 ms of slack below the 300 ms delay.
        QVERIFY(clock.elapsed() >= 250);
        QVERIFY2(received.indexOf("slow") < received.indexOf("fast"), received.constData());
    }

    void scriptedAnswers()
    {
        FakeHttpServer server;
        server.setResponse("GET", "/p/*", {200, "prefix", {}, 0});
        server.setResponse("GET", "/p/q/*", {200, "longer prefix", {}, 0});
        server.setResponse("GET", "/p/exact", {200, "exact", {}, 0});
        // send always posts the body "b", so "/echo?k=v" yields "bk=v" with status 201.
        server.setHandler("POST", "/echo", [](const FakeHttpServer::Request& request) {
            return FakeHttpServer::Response{201, request.body + request.query.toUtf8(), {}, 0};
        });
        FakeHttpServer::Response hang;
        hang.hang = true;
        server.setResponse("GET", "/hang", hang);
        FakeHttpServer::Response drop;
        drop.drop = true;
        server.setResponse("GET", "/drop", drop);

        QNetworkAccessManager manager;
        auto send = [&](const QByteArray& method, const QString& path, int waitMs = 3000) {
            QNetworkReply* reply =
                manager.sendCustomRequest(QNetworkRequest(server.url(path)), method, "b");
            // A hung answer never finishes; abort ends the reply so that it can be read and
            // deleted.
            if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, waitMs))
                reply->abort();
            const QByteArray body = reply->readAll();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            delete reply;
            // With no HTTP status the attribute is invalid and toInt gives 0, which is why drop
            // and hang both read "0 ".
            return QByteArray::number(status) + ' ' + body;
        };
        QCOMPARE(send("GET", "/p/a"), QByteArray("200 prefix"));
        QCOMPARE(send("GET", "/p/q/r"), QByteArray("200 longer prefix"));
        QCOMPARE(send("GET", "/p/exact"), QByteArray("200 exact"));
        QCOMPARE(send("GET", "/px"), QByteArray("404 not found"));
        QCOMPARE(send("POST", "/echo?k=v"), QByteArray("201 bk=v"));
        QCOMPARE(send("GET", "/drop"), QByteArray("0 "));
        QCOMPARE(send("GET", "/hang", 300), QByteArray("0 "));
        // The server notices the close asynchronously, so the count is polled.
        QTRY_COMPARE(server.waiting(), 0); // the client gave up and closed
    }

    void countsPeakWaitingRequests()
    {
        FakeHttpServer server;
        server.setResponse("GET", "/slow", {200, "s", {}, 200});
        QNetworkAccessManager manager;
        QList<QNetworkReply*> replies;
        // Four requests to one host are issued at once. Each is held for 200 ms, so all four wait
        // together and the peak should reach 4.
        for (int i = 0; i < 4; ++i)
            replies.append(manager.get(QNetworkRequest(server.url("/slow"))));
        QTRY_VERIFY(std::all_of(replies.cbegin(), replies.cend(),
                                [](QNetworkReply* r) { return r->isFinished(); }));
        qDeleteAll(replies);
        QCOMPARE(server.peakConcurrent(), 4);
        QCOMPARE(server.waiting(), 0);
        server.resetPeak();
        QCOMPARE(server.peakConcurrent(), 0);
    }
};

TESSARO_TEST_MAIN(TestFakeHttpServer)
#include "tst_FakeHttpServer.moc"
