#include "CrashEnvelopeReader.h"
#include "KXCrashEnvelope.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using Kolvex::KXCrashEnvelope;

class TestKXCrashEnvelope : public QObject
{
    Q_OBJECT
private slots:
    void endpointOf_data()
    {
        QTest::addColumn<QString>("dsn");
        QTest::addColumn<QString>("endpoint"); // empty: refused
        QTest::addColumn<QString>("key");
        QTest::newRow("usual") << "https://3fa9@crash.example.com/4508217306593281"
                               << "https://crash.example.com/api/4508217306593281/envelope/"
                               << "3fa9";
        QTest::newRow("path prefix and port") << "https://k@example.com:8443/relay/7"
                                              << "https://example.com:8443/relay/api/7/envelope/"
                                              << "k";
        QTest::newRow("loopback http") << "http://k@127.0.0.1:9/42"
                                       << "http://127.0.0.1:9/api/42/envelope/"
                                       << "k";
        QTest::newRow("key and secret: only the key is used")
            << "https://k:s3cret@example.com/7"
            << "https://example.com/api/7/envelope/"
            << "k";
        QTest::newRow("no key") << "https://example.com/7"
                                << ""
                                << "";
        QTest::newRow("no project") << "https://k@example.com/"
                                    << ""
                                    << "";
        QTest::newRow("plain http elsewhere") << "http://k@192.0.2.10/7"
                                              << ""
                                              << "";
        QTest::newRow("other scheme") << "ftp://k@127.0.0.1/7"
                                      << ""
                                      << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void endpointOf()
    {
        QFETCH(QString, dsn);
        QFETCH(QString, endpoint);
        QFETCH(QString, key);
        const KXCrashEnvelope::Endpoint found = KXCrashEnvelope::endpointOf(dsn);
        QCOMPARE(found.isValid(), !endpoint.isEmpty());
        if (found.isValid()) {
            QCOMPARE(found.url.toString(), endpoint);
            QCOMPARE(found.publicKey, key);
        }
    }

    void withoutHome_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expected");
        QTest::newRow("path inside") << "open /home/al/Pictures/a.jpg failed"
                                     << "/home/al"
                                     << "open ~/Pictures/a.jpg failed";
        QTest::newRow("the folder itself, twice") << "\"/home/al\" and /home/al/x"
                                                  << "/home/al/"
                                                  << "\"~\" and ~/x";
        QTest::newRow("longer user name") << "/home/alice/a"
                                          << "/home/al"
                                          << "/home/alice/a";
        QTest::newRow("deeper folder of that name") << "/data/home/al/a"
                                                    << "/home/al"
                                                    << "/data/home/al/a";
        QTest::newRow("root as home changes nothing") << "/etc/x"
                                                      << "/"
                                                      << "/etc/x";
        QTest::newRow("no home") << "/home/al/a"
                                 << ""
                                 << "/home/al/a";
    }
    void withoutHome()
    {
        QFETCH(QString, text);
        QFETCH(QString, home);
        QFETCH(QString, expected);
        QCOMPARE(KXCrashEnvelope::withoutHome(text, home), expected);
    }

    void removableDriveFolders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("media") << "open /media/al/USB/a.jpg"
                               << "open /media/~/USB/a.jpg";
        QTest::newRow("run media, the folder itself") << "\"/run/media/al\""
                                                      << "\"/run/media/~\"";
        QTest::newRow("longer user name") << "/media/alice/x"
                                          << "/media/alice/x";
        QTest::newRow("deeper folder of that name") << "/data/media/al/x"
                                                    << "/data/media/al/x";
        QTest::newRow("home too") << "/home/al/a and /media/al/b"
                                  << "~/a and /media/~/b";
    }
    void removableDriveFolders()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(KXCrashEnvelope::withoutHome(text, "/home/al", "al"), expected);
        QCOMPARE(KXCrashEnvelope::withoutHome(text, "/home/al", ""),
                 KXCrashEnvelope::withoutHome(text, "/home/al"));
    }

    void authHeader()
    {
        QCOMPARE(KXCrashEnvelope::authHeaderName(), QByteArray("X-Sentry-Auth"));
        QCOMPARE(KXCrashEnvelope::authHeader("3fa9"),
                 QByteArray("Sentry sentry_version=7, sentry_key=3fa9, "
                            "sentry_client=kolvex-crash/1.0"));
    }

    // One stored event with an attachment becomes a header line, an event item and an
    // attachment item; the home folder is gone from every part, and a multi-byte text is
    // counted in bytes.
    void buildsEventAndAttachmentItems()
    {
        const QString home = "/home/al";
        const QJsonObject stored{
            {"event_id", "0123456789abcdef0123456789abcdef"},
            {"level", 3},
            {"logger", "crash"},
            {"message", "Crash in /home/al/bin/tool"},
            {"extra", QJsonObject{{"report", "frame /home/al/lib.so"}}},
            {"attachments", QJsonArray{QJsonObject{{"filename", "log_2026-12-15.log"},
                                                   {"data", "straße /home/al/Fotos\n"}},
                                       // Left by an older version: a bare path, which is not sent.
                                       "/home/al/.config/Log/log_2026-12-14.log"}}};
        const QDateTime sentAt(QDate(2026, 12, 15), QTime(5, 6, 7, 8), Qt::UTC);
        const QByteArray body =
            KXCrashEnvelope::build(stored, "https://k@crash.example.com/7", sentAt, home);

        CrashEnvelopeReader envelope;
        QVERIFY2(envelope.read(body), body.constData());
        const QJsonObject& header = envelope.header;
        const QList<CrashEnvelopeReader::Item>& items = envelope.items;
        QCOMPARE(header.value("event_id").toString(), "0123456789abcdef0123456789abcdef");
        QCOMPARE(header.value("dsn").toString(), "https://k@crash.example.com/7");
        QCOMPARE(header.value("sent_at").toString(), "2026-12-15T05:06:07.008Z");
        QCOMPARE(items.size(), 2);

        QCOMPARE(items[0].header.value("type").toString(), "event");
        const QJsonObject event = QJsonDocument::fromJson(items[0].payload).object();
        QCOMPARE(event.value("level").toString(), "fatal");
        QCOMPARE(event.value("platform").toString(), "native");
        QCOMPARE(event.value("message").toString(), "Crash in ~/bin/tool");
        QCOMPARE(event.value("extra").toObject().value("report").toString(), "frame ~/lib.so");
        QVERIFY(!event.contains("attachments"));

        QCOMPARE(items[1].header.value("type").toString(), "attachment");
        QCOMPARE(items[1].header.value("filename").toString(), "log_2026-12-15.log");
        QCOMPARE(items[1].header.value("content_type").toString(), "text/plain");
        QCOMPARE(items[1].payload, QString("straße ~/Fotos\n").toUtf8());
        QVERIFY(!body.contains(home.toUtf8()));
    }

    void levelNames_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("name");
        QTest::newRow("debug") << -1 << "debug";
        QTest::newRow("info") << 0 << "info";
        QTest::newRow("warning") << 1 << "warning";
        QTest::newRow("error") << 2 << "error";
        QTest::newRow("fatal") << 3 << "fatal";
    }
    void levelNames()
    {
        QFETCH(int, level);
        QFETCH(QString, name);
        const QByteArray body =
            KXCrashEnvelope::build({{"event_id", "e"}, {"level", level}}, "https://k@h/1",
                                   QDateTime::currentDateTimeUtc(), QString());
        CrashEnvelopeReader envelope;
        QVERIFY(envelope.read(body));
        QCOMPARE(QJsonDocument::fromJson(envelope.items.value(0).payload).object().value("level"),
                 QJsonValue(name));
    }
};

TESSARO_TEST_MAIN(TestKXCrashEnvelope)
#include "tst_KXCrashEnvelope.moc"
