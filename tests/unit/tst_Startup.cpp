/*
 * Tests the start-up steps. These create the data folder's subfolders, forward crash-reporter
 * messages to the log with a prefix and a 1023-byte cut, build the crash reporter options from the
 * data folder and the service settings, start crash reporting, and apply the bundled style sheet.
 */
#include "AppGlobals.h"
#include "LogCapture.h"
#include "Startup.h"
#include "TestEnvironment.h"
#include "TestMain.h"

#include <QDir>
#include <QFileInfo>

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void dataFolderGetsItsSubFolders()
    {
        const QString data = appDataFolder();
        // The data folder lies under the test root, so creating subfolders touches nothing outside
        // the tests.
        QVERIFY(data.startsWith(TestEnvironment::root()));
        Startup::prepareDataFolder(data);
        QVERIFY(QFileInfo(data + "/sentrydb").isDir());
        QVERIFY(QFileInfo(data + "/Log").isDir());
    }

    void crashReporterMessagesReachTheLog_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        QTest::newRow("short") << "a=5"
                               << "[sentry]: a=5";
        // 2000 characters are cut to the first 1023.
        QTest::newRow("cut to 1023 bytes")
            << QString(2000, 'x') << "[sentry]: " + QString(1023, 'x');
        // A message of exactly 1023 bytes is the boundary and is kept whole.
        QTest::newRow("exactly 1023 bytes")
            << QString(1023, 'y') << "[sentry]: " + QString(1023, 'y');
    }

    void crashReporterMessagesReachTheLog()
    {
        QFETCH(QString, message);
        QFETCH(QString, logged);
        LogCapture log;
        Startup::sentryLogCallback(message);
        QCOMPARE(log.messages(), QStringList{logged});
    }

    void crashReportingStartsWithTodaysLogAttached()
    {
        LogCapture log;
        const QString data = TestEnvironment::dataFolder();
        const Kolvex::KXCrashReporter::Options options = Startup::crashReporterOptions(data);
        QCOMPARE(options.databasePath, data + "/sentrydb");
        QCOMPARE(options.release, appVersion);
        // No fixed attachment is set. The log to attach is chosen per day through dailyAttachment.
        QVERIFY(options.attachments.isEmpty());
        QCOMPARE(options.dailyAttachment(QDate::currentDate()), TestEnvironment::logFile());
        // The daily attachment for any date follows the Log/log_<date>.log pattern inside the data
        // folder.
        QCOMPARE(options.dailyAttachment(QDate(2026, 12, 14)), data + "/Log/log_2026-12-14.log");
        // The DSN comes from the service settings.
        QCOMPARE(options.dsn,
                 QString("http://3fa91c07be5d4820a6c4e19d72b8f053@127.0.0.1:9/4508217306593281"));

        QVERIFY(Startup::startCrashReporting(data));
        QVERIFY(log.messages().contains("[Main]: sentry SDK initialized successfully"));
        // The reporter is closed so that it does not keep running into later tests.
        Kolvex::KXCrashReporter::instance().close();
    }

    void styleSheetIsBundled()
    {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        QVERIFY(Startup::applyStyleSheet(*app));
        QVERIFY(app->styleSheet().contains("QMenu"));
        // The style sheet is cleared again so that the tests that follow see the application
        // unstyled.
        app->setStyleSheet(QString());
    }
};

TESSARO_TEST_MAIN(TestStartup)
#include "tst_Startup.moc"
