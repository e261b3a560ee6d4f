#include "KXCrashHandler.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Kolvex;

namespace {

// The marker the earlier handler leaves, so the parent sees that it ran.
char markerPath[4096];

void earlierHandler(int)
{
    const int fd = ::open(markerPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        const char text[] = "earlier";
        [[maybe_unused]] const ssize_t written = ::write(fd, text, sizeof text - 1);
        ::close(fd);
    }
}

} // namespace

class TestKXCrashHandler : public QObject
{
    Q_OBJECT
private:
    // Runs `crash` in a child with the handler installed; returns the child's wait status.
    int crashInChild(const QString& folder, KXCrashHandler::ReportName naming, bool withEarlier)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            const struct rlimit noCore = {0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            // A sanitizer's own handler would end the child its way; start from the default.
            struct sigaction action = {};
            action.sa_handler = withEarlier ? earlierHandler : SIG_DFL;
            sigemptyset(&action.sa_mask);
            ::sigaction(SIGSEGV, &action, nullptr);
            if (!KXCrashHandler::Install(folder.toStdString(), "1.2.3", naming))
                ::_exit(3);
            volatile int* volatile nowhere = nullptr;
            *nowhere = 1;
            ::_exit(4); // survived: the default action never came
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    static QString readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void childDiesOfTheSignalAfterTheReport_data()
    {
        QTest::addColumn<int>("naming");
        QTest::addColumn<bool>("withEarlier");
        QTest::addColumn<QString>("namePattern");
        QTest::newRow("stamped") << int(KXCrashHandler::ReportName::Stamped) << false
                                 << "^crash-\\d{8}T\\d{9}-\\d+\\.crash$";
        QTest::newRow("dump, earlier handler chained")
            << int(KXCrashHandler::ReportName::Dump) << true
            << "^\\d{8}_\\d\\dh\\d\\dm\\d\\ds[ \\d]\\dms_[A-Za-z0-9]{10}\\.dmp$|"
               "^\\d{8}_\\d\\dh\\d\\dm\\d\\ds\\d{3}ms_[A-Za-z0-9]{10}\\.dmp$";
    }

    void childDiesOfTheSignalAfterTheReport()
    {
        QFETCH(int, naming);
        QFETCH(bool, withEarlier);
        QFETCH(QString, namePattern);
        QTemporaryDir dir;
        const QString marker = dir.filePath("marker");
        qstrncpy(markerPath, QFile::encodeName(marker).constData(), sizeof markerPath);
        const QString folder = dir.filePath("reports");
        QVERIFY(QDir().mkpath(folder));

        const int status = crashInChild(folder, KXCrashHandler::ReportName(naming), withEarlier);
        QVERIFY2(WIFSIGNALED(status), qPrintable(QString("child status %1").arg(status)));
        QCOMPARE(WTERMSIG(status), SIGSEGV);

        const QStringList reports = QDir(folder).entryList(QDir::Files);
        QCOMPARE(reports.size(), 1);
        QVERIFY2(QRegularExpression(namePattern).match(reports.first()).hasMatch(),
                 qPrintable(reports.first()));
        const QString path = folder + '/' + reports.first();
        const QString text = readAll(path);
        QVERIFY2(text.contains("signal: 11 (SIGSEGV)\naddress: 0x0000000000000000\n"),
                 qPrintable(text));
        QVERIFY(text.contains("release: 1.2.3\n"));
        QVERIFY(!text.section("backtrace:\n", 1).trimmed().isEmpty());
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
        QCOMPARE(readAll(marker), withEarlier ? QString("earlier") : QString());
    }

    void uninstallPutsBackTheEarlierHandler()
    {
        QTemporaryDir dir;
        struct sigaction mine = {};
        mine.sa_handler = earlierHandler;
        sigemptyset(&mine.sa_mask);
        struct sigaction before;
        ::sigaction(SIGBUS, &mine, &before);
        QVERIFY(KXCrashHandler::Install(dir.path().toStdString(), "r"));
        QVERIFY(KXCrashHandler::IsInstalled());
        KXCrashHandler::Uninstall();
        QVERIFY(!KXCrashHandler::IsInstalled());
        struct sigaction after;
        ::sigaction(SIGBUS, &before, &after);
        QCOMPARE(reinterpret_cast<void*>(after.sa_handler),
                 reinterpret_cast<void*>(earlierHandler));
    }

    void tooLongFolderIsRefused()
    {
        std::string error;
        QVERIFY(!KXCrashHandler::Install(std::string(5000, 'a'), "r",
                                         KXCrashHandler::ReportName::Dump, &error));
        QCOMPARE(QString::fromStdString(error), QString("crash report path too long"));
        QVERIFY(!KXCrashHandler::IsInstalled());
    }
};

TESSARO_TEST_MAIN(TestKXCrashHandler)
#include "tst_KXCrashHandler.moc"
