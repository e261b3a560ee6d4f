/*
 * Checks the log file and crash report written once a log folder is set up, all inside one
 * temporary folder. The first slot forks a child that sets up its own log and crashes, and the
 * parent then inspects the report and log it left. The next slot sets up this process's log and
 * reads back its lines. The last replaces that file with a folder, so slot order matters.
 */
#include "IKXError.h"
#include "IKXLogConfig.h"
#include "KXDebugCapture.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Kolvex;

// The log file exists once per process, so these run in their own executable, in order.
class TestLogFile : public QObject
{
    Q_OBJECT
private:
    // With QTemporaryDir's default, the folder and its contents are removed when the test object
    // is destroyed.
    QTemporaryDir dir;

    // Returns an empty string when the file can't be opened, so a missing file fails the content
    // checks instead of breaking the test.
    static QString readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    // Runs first, before this process has a log: the child sets up its own and crashes.
    void crashLeavesAReportBesideTheLog()
    {
        const QString folder = dir.filePath("crash");
        QVERIFY(QDir().mkpath(folder));
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            const struct rlimit noCore = {0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::signal(SIGSEGV, SIG_DFL); // a sanitizer's handler would end the child its way
            // Exit codes 3 and 4 mean that setup failed or that the write didn't crash; either
            // fails the WIFSIGNALED check.
            if (!IKXLogConfig::InitializeLogConfig(folder.toStdString()))
                ::_exit(3);
            IKXLogConfig::Warning("about to fail");
            // Both volatiles keep the null write from being removed, so it really raises SIGSEGV.
            volatile int* volatile nowhere = nullptr;
            *nowhere = 1;
            ::_exit(4);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status), qPrintable(QString("child status %1").arg(status)));
        QCOMPARE(WTERMSIG(status), SIGSEGV);

        const QStringList dumps = QDir(folder).entryList({"*.dmp"}, QDir::Files);
        QCOMPARE(dumps.size(), 1);
        // The expected report name is a date, a time with h, m and s units, milliseconds given as
        // a space and one digit or as two or three digits, and ten letters or digits.
        QVERIFY2(QRegularExpression("^\\d{8}_\\d\\dh\\d\\dm\\d\\ds( \\d|\\d{2,3})ms_[A-Za-z0-9]{10}"
                                    "\\.dmp$")
                     .match(dumps.first())
                     .hasMatch(),
                 qPrintable(dumps.first()));
        const QString dump = folder + '/' + dumps.first();
        QVERIFY(readAll(dump).startsWith("signal: 11 (SIGSEGV)\naddress: 0x0000000000000000\n"));
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(dump).constData(), &info), 0);
        // Only the owner may read or write the report.
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
        const QStringList logs = QDir(folder).entryList({"*.log"}, QDir::Files);
        QCOMPARE(logs.size(), 1);
        QVERIFY(readAll(folder + '/' + logs.first()).contains(" Warning] about to fail\n"));
    }

    void linesOfTheLogFile()
    {
        // The child's log belonged only to the child, so this process still has no path.
        QCOMPARE(QString::fromStdString(IKXLogConfig::GetLogPathFile()), QString());
        const QString folder = dir.filePath("log");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(IKXLogConfig::InitializeLogConfig(folder.toStdString(), false));
        const QString path = QString::fromStdString(IKXLogConfig::GetLogPathFile());
        QCOMPARE(QFileInfo(path).path(), folder);
        QVERIFY2(QRegularExpression("^\\d\\d_\\d\\d_\\d{4} \\d\\d-\\d\\d-\\d\\d(_\\d+)?\\.log$")
                     .match(QFileInfo(path).fileName())
                     .hasMatch(),
                 qPrintable(path));
        QVERIFY(QFile::exists(path));
        // A second set-up is refused and leaves the first path in place.
        QVERIFY(!IKXLogConfig::InitializeLogConfig(dir.path().toStdString()));
        QCOMPARE(QString::fromStdString(IKXLogConfig::GetLogPathFile()), path);

        KXDebugCapture capture;
        QCOMPARE(IKXLogConfig::Info(std::string("abc")), 5); // "abc\n" and the line's own
        // Only Debug lines also reach the debug output, which is why the capture below holds just
        // x.
        QCOMPARE(IKXLogConfig::Printf(IKXLogConfig::LogLevelDebug, "x"), 2);
        QCOMPARE(IKXLogConfig::Printf(IKXLogConfig::LogLevel(7), "%s", "é"), 2);
        IKXLogConfig::Warning("disk %d", 3);
        IKXLogConfig::Fatal(IKXError::MallocError("f", 1, "F", -1, "Error", "%s", "broken"));
        QCOMPARE(IKXLogConfig::Info(std::shared_ptr<const IKXError>()), 0);
        IKXLogConfig::FlushBuffer();
        QCOMPARE(capture.pieces(), QStringList({"x\n"}));

        const QString text = readAll(path);
        const QStringList lines = text.split('\n');
        // Strips the opening bracket and the stamp, so a line reads as level] text; lines with no
        // stamp, such as the blank line after abc, stay as they are.
        const QRegularExpression stamp("^\\[[^\\]]+ ");
        QStringList rest;
        for (const QString& line : lines) {
            const auto match = stamp.match(line);
            rest << (match.hasMatch() ? line.mid(match.capturedLength()) : line);
        }
        const QString report = QString::fromStdString(
            IKXError::MallocError("f", 1, "F", -1, "Error", "%s", "broken")->GetFormatText());
        // Level 7 is labelled Unknown:, and a Fatal error puts the report's first line after its
        // label and the full report at the end of the file, followed by a blank line.
        QCOMPARE(rest.mid(0, 6),
                 QStringList({"Info] abc", "", "Debug] x", "Unknown:] é", "Warning] disk 3",
                              "Fatal] " + report.section('\n', 0, 0)}));
        QVERIFY(text.endsWith(report + "\n\n"));
    }

    void unopenableLogDropsTheLine()
    {
        // Relies on the log path set up by the previous slot.
        const QString path = QString::fromStdString(IKXLogConfig::GetLogPathFile());
        QVERIFY(QFile::remove(path));
        // A folder at the log's path makes opening it fail, so Warning returns 0; the folder is
        // removed afterwards.
        QVERIFY(QDir().mkpath(path));
        QCOMPARE(IKXLogConfig::Warning("lost"), 0);
        QVERIFY(QDir().rmdir(path));
    }
};

TESSARO_TEST_MAIN(TestLogFile)
#include "tst_IKXLogFile.moc"
