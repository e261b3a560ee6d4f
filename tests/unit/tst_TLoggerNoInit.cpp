/*
 * Checks that log calls made before initLogger leave no trace: they create neither a logger nor
 * the Log folder, and once initLogger has run only the later line reaches the file.
 */
#include "TLogger.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>

// Runs in its own process: the logger can be opened only once per process.
class TestLoggerNoInit : public QObject
{
    Q_OBJECT
private slots:
    void messagesBeforeInitLeaveNoTrace()
    {
        const QString logFolder = TestEnvironment::dataFolder() + "/Log";
        QVERIFY(!getLogger());
        splog_d("[Test]: too early");
        splog_d(QString());
        QVERIFY(!getLogger());
        QVERIFY(!QDir(logFolder).exists());

        initLogger(loggerSlot(), TestEnvironment::dataFolder());
        QVERIFY(getLogger());
        splog_d("[Test]: in time");
        QFile file(TestEnvironment::logFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // The closing newline shows the line was whole on disk when splog_d returned.
        QVERIFY(content.contains("]:[Test]: in time\n"));
        QVERIFY(!content.contains("too early"));
    }
};

TESSARO_TEST_MAIN(TestLoggerNoInit)
#include "tst_TLoggerNoInit.moc"
