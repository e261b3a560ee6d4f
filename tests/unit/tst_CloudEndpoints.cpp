/*
 * Checks CloudEndpoints in three ways: which URLs pass the transport check, how fromFile builds
 * endpoints from the Cloud group of an INI file, and how sameOrigin compares two URLs. The
 * transport check is data-driven: transport_data lists each URL with its expected verdict, and
 * transport runs once per row. readFromSettings writes a file, reads it back and compares each
 * field with the defaults. It also covers a missing file and a FIFO, and both must yield the
 * defaults.
 */
#include "CloudEndpoints.h"
#include "TestMain.h"

#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>

class TestCloudEndpoints : public QObject
{
    Q_OBJECT
private slots:
    void transport_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://graph.microsoft.com/" << true;
        QTest::newRow("loopback v4") << "http://127.0.0.1:8080/" << true;
        QTest::newRow("loopback range") << "http://127.5.6.7/" << true;
        QTest::newRow("loopback v6") << "http://[::1]:80/" << true;
        QTest::newRow("localhost") << "http://localhost:1/" << true;
        QTest::newRow("plain http elsewhere") << "http://example.com/" << false;
        QTest::newRow("private address") << "http://192.168.1.2/" << false;
        QTest::newRow("other scheme") << "ftp://127.0.0.1/" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
    }

    void transport()
    {
        QFETCH(QString, url);
        // QTEST compares the result with the current row's "allowed" column, looked up by name.
        QTEST(CloudEndpoints::isTransportAllowed(QUrl(url)), "allowed");
    }

    void readFromSettings()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("cloud.ini");
        {
            // The inner block destroys the QSettings object, so its values are on disk before
            // fromFile opens the same path.
            QSettings settings(path, QSettings::IniFormat);
            settings.beginGroup("Cloud");
            settings.setValue("graph", "http://127.0.0.1:9000/base");
            settings.setValue("identity", "http://example.com/"); // refused: stays default
            // A value that does not parse as a URL is expected to leave the field at its default.
            settings.setValue("dropboxApi", "not a url at all");
            settings.setValue("msClientId", "id-1");
            settings.setValue("dropboxAppSecret", "s-2");
        }
        const CloudEndpoints read = CloudEndpoints::fromFile(path);
        const CloudEndpoints defaults = CloudEndpoints::defaults();
        // The written URL ends in "/base", and it is expected back as "/base/": fromFile adds a
        // trailing slash to the path.
        QCOMPARE(read.graph, QUrl("http://127.0.0.1:9000/base/"));
        QCOMPARE(read.identity, defaults.identity);
        QCOMPARE(read.dropboxApi, defaults.dropboxApi);
        QCOMPARE(read.msClientId, QString("id-1"));
        QCOMPARE(read.dropboxAppSecret, QString("s-2"));
        // A key never written keeps its default value.
        QCOMPARE(read.msClientSecret, defaults.msClientSecret);
        QCOMPARE(CloudEndpoints::fromFile(dir.filePath("missing.ini")).graph, defaults.graph);
        // A pipe would hold the reader for ever.
        const QByteArray pipe = QFile::encodeName(dir.filePath("pipe.ini"));
        // mkfifo returns 0 on success; the FIFO is readable and writable by its owner only.
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        QCOMPARE(CloudEndpoints::fromFile(QFile::decodeName(pipe)).graph, defaults.graph);

        // Every default is https.
        for (const QUrl& url :
             {defaults.identity, defaults.graph, defaults.dropboxApi, defaults.dropboxContent,
              defaults.dropboxWeb, defaults.authNoticeUrl})
            QCOMPARE(url.scheme(), QString("https"));
        QCOMPARE(defaults.msAuthorizeUrl().toString(),
                 QString("https://login.microsoftonline.com/consumers/oauth2/v2.0/authorize"));
        QCOMPARE(defaults.dropboxTokenUrl().toString(),
                 QString("https://api.dropboxapi.com/oauth2/token"));
        QCOMPARE(defaults.authNoticeUrl.path(), QString("/API/receive_cloud_auth_notice"));
        // dropboxApi in the file was refused, so read keeps the default, and the derived files
        // endpoint is the default one.
        QCOMPARE(read.dropboxFilesApi().toString(), QString("https://api.dropboxapi.com/2/files"));
    }

    void sameOrigin()
    {
        const QUrl graph("https://graph.microsoft.com/");
        // Scheme and host match without regard to case, and path and query play no part. An
        // explicit 443 equals the default https port.
        QVERIFY(CloudEndpoints::sameOrigin(QUrl("HTTPS://Graph.Microsoft.com/v1.0/x?y"), graph));
        QVERIFY(CloudEndpoints::sameOrigin(QUrl("https://graph.microsoft.com:443/z"), graph));
        // Each of these differs in one part of the origin: the scheme, the host (a longer name
        // that only starts the same), or the port.
        QVERIFY(!CloudEndpoints::sameOrigin(QUrl("http://graph.microsoft.com/z"), graph));
        QVERIFY(!CloudEndpoints::sameOrigin(QUrl("https://graph.microsoft.com.evil/z"), graph));
        QVERIFY(!CloudEndpoints::sameOrigin(QUrl("https://graph.microsoft.com:8443/z"), graph));
    }
};

TESSARO_TEST_MAIN(TestCloudEndpoints)
#include "tst_CloudEndpoints.moc"
