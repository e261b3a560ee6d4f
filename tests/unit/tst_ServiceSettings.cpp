/*
 * Tests ServiceSettings, which holds the addresses, analytics keys and crash-report endpoint of
 * the services the program talks to. defaults() gives the built-in values. fromFile() overrides
 * them from a [Services] section of an ini file. An override is refused when it is plain http to
 * anything but a loopback host, or uses another scheme, and the built-in value stays. A missing
 * file, an empty file or a file that is not regular yields the built-in values. The logs are
 * checked so that neither refused addresses nor secrets appear in them.
 */
#include "KXCrashEnvelope.h"
#include "LogCapture.h"
#include "ServiceSettings.h"
#include "TempTree.h"
#include "TestMain.h"

class TestServiceSettings : public QObject
{
    Q_OBJECT
private slots:
    void builtInValues()
    {
        const ServiceSettings s = ServiceSettings::defaults();
        QCOMPARE(s.webHost, QUrl("https://www.wexlor.com"));
        QCOMPARE(s.analyticsUrl.scheme(), QString("https"));
        QCOMPARE(s.analyticsMeasurementId, QString("G-4QK7TRW2XP"));
        QCOMPARE(s.analyticsApiSecret, QString("pL2mSo7RaFv9JbOt0MjDyF"));
        // endpointOf splits the crash-report DSN into its public key and the envelope URL built
        // from its host and project number.
        const Kolvex::KXCrashEnvelope::Endpoint crash =
            Kolvex::KXCrashEnvelope::endpointOf(s.crashReportDsn);
        QCOMPARE(crash.publicKey, QString("3fa91c07be5d4820a6c4e19d72b8f053"));
        QCOMPARE(crash.url, QUrl("https://crash.wexlor.com/api/4508217306593281/envelope/"));
        // webPage joins a page name onto webHost.
        QCOMPARE(s.webPage("support.html"), QUrl("https://www.wexlor.com/support.html"));
    }

    void readFromFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("webHost");
        QTest::addColumn<QString>("analyticsUrl");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<bool>("refused");
        // Loopback hosts may use plain http, so all three keys are taken from the file.
        QTest::newRow("loopback http")
            << QByteArray("[Services]\nwebHost=http://127.0.0.1:8765\n"
                          "analyticsUrl=http://localhost:1\nanalyticsApiSecret=abc\n")
            << "http://127.0.0.1:8765"
            << "http://localhost:1"
            << "abc" << false;
        // Both addresses fall back to their built-in values. Only the webHost refusal is checked
        // in the log.
        QTest::newRow("plain http elsewhere is refused")
            << QByteArray("[Services]\nwebHost=http://example.com\nanalyticsUrl=ftp://h\n")
            << "https://www.wexlor.com"
            << "https://www.google-analytics.com"
            << "pL2mSo7RaFv9JbOt0MjDyF" << true;
        // An empty file changes nothing and refuses nothing.
        QTest::newRow("empty file") << QByteArray() << "https://www.wexlor.com"
                                    << "https://www.google-analytics.com"
                                    << "pL2mSo7RaFv9JbOt0MjDyF" << false;
    }

    void readFromFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, webHost);
        QFETCH(QString, analyticsUrl);
        QFETCH(QString, secret);
        QFETCH(bool, refused);
        TempTree tree;
        // The logger is set up before the capture starts.
        TestEnvironment::ensureLogger();
        LogCapture log;
        const ServiceSettings s = ServiceSettings::fromFile(tree.file("services.ini", content));
        QCOMPARE(s.webHost.toString(), webHost);
        QCOMPARE(s.analyticsUrl.toString(), analyticsUrl);
        QCOMPARE(s.analyticsApiSecret, secret);
        QCOMPARE(log.contains("Service address refused for webHost"), refused);
        // Neither the refused address nor any secret is logged.
        QVERIFY(!log.messages().join('\n').contains("example.com"));
        // In the refused and empty rows the expected secret is the built-in one, so this also
        // checks that the built-in secret is never logged.
        QVERIFY(!log.messages().join('\n').contains(secret));
    }

    void missingFileGivesTheBuiltInValues()
    {
        const ServiceSettings s = ServiceSettings::fromFile("/nonexistent/services.ini");
        QCOMPARE(s.webHost, ServiceSettings::defaults().webHost);
    }

    // A pipe in the file's place would hold start-up for ever: it is refused, and said so.
    void pipeGivesTheBuiltInValues()
    {
        TempTree tree;
        // Opening a pipe for reading would block until a writer appeared, so fromFile must reject
        // it by its file type before it opens it.
        const QString pipe = tree.fifo("services.ini");
        LogCapture log;
        QCOMPARE(ServiceSettings::fromFile(pipe).webHost, ServiceSettings::defaults().webHost);
        QVERIFY(log.contains("Not a regular file; built-in values are used. file=" + pipe));
    }
};

TESSARO_TEST_MAIN(TestServiceSettings)
#include "tst_ServiceSettings.moc"
