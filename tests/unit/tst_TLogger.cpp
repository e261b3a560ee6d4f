/*
 * Exercises the logger the whole process shares and the per-key feature counter that files events
 * with the crash reporter. initTestCase opens the logger once into loggerSlot() under the test
 * data folder, and starts the reporter on a sentrydb folder there. Later tests write through that
 * logger and read back only the bytes after a size taken just before, so earlier output never
 * counts. The pipe tests run start-up code beside a FIFO at the target path through
 * finishesBesidePipe, proving that a non-regular file is refused instead of blocking.
 * featureCounter presets a stored count in user settings, starts or closes the reporter, then
 * checks the new count and the JSON events left in the store.
 */
#include "AppGlobals.h"
#include "KXCrashReporter.h"
#include "TConstants.h"
#include "TLogger.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <QStandardPaths>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Whole lines of the log file from byte offset on.
QList<QByteArray> logLinesFrom(qint64 offset)
{
    // Opens the file afresh on each call; if it cannot be opened or the offset cannot be reached,
    // the list is empty, so a test expecting one line fails on the count.
    QFile file(TestEnvironment::logFile());
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    // Splitting leaves an empty last element when the file ends in a newline: "a\nb\n" gives "a",
    // "b", "" and the third is dropped, so the list holds only whole lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

qint64 logSize()
{
    // Taken just before a write so that logLinesFrom(before) sees only what that write appended.
    return QFile(TestEnvironment::logFile()).size();
}

// Runs work with a pipe at path and tells whether it finished on its own. If it hangs on the
// pipe, the pipe is opened from here so that it comes back, and the pipe goes in either case.
bool finishesBesidePipe(const QString& path, const std::function<void()>& work)
{
    const QByteArray name = QFile::encodeName(path);
    // If the pipe cannot be made, work never runs and the caller's QVERIFY fails.
    if (::mkfifo(name.constData(), 0600) != 0)
        return false;
    std::atomic<bool> done{false};
    // done and work are captured by reference; the thread is joined on both paths below before
    // either goes out of scope.
    std::thread worker([&] {
        work();
        done = true;
    });
    // Polls up to 100 times at 50 ms, about five seconds, before judging the work hung on the
    // pipe.
    for (int i = 0; i < 100 && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Read once, so work that ends during the rescue below still counts as hung.
    const bool finished = done;
    if (!finished) {
        // Read and write ends at once: frees an open waiting for either.
        const int fd = ::open(name.constData(), O_RDWR | O_NONBLOCK);
        // The join comes only after the open that releases the worker; joining first would wait
        // for ever.
        worker.join();
        ::close(fd);
    } else {
        worker.join();
    }
    ::unlink(name.constData());
    return finished;
}

// Matches the time stamp every line starts with, e.g. "[12:03:04.005]:"; lineForm strips it to
// compare only the message.
const QRegularExpression linePrefix("^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\]:");

} // namespace

class TestLogger : public QObject
{
    Q_OBJECT
private:
    // Folder of the crash reporter's store; set once in initTestCase, emptied and recreated for
    // each featureCounter row.
    QString sentryDb;

    QStringList storedEvents() const
    {
        // Event files directly in the store, sorted by name; featureCounter counts them as the
        // events written.
        return QDir(sentryDb).entryList({"*.json"}, QDir::Files, QDir::Name);
    }

private slots:
    void initTestCase()
    {
        // No logger may exist yet: the single initLogger call for this process must be the one
        // below, since a second call fails.
        QVERIFY(!getLogger());
        initLogger(loggerSlot(), TestEnvironment::dataFolder());
        QVERIFY(getLogger());

        sentryDb = TestEnvironment::dataFolder() + "/sentrydb";
        Kolvex::KXCrashReporter::Options options;
        options.databasePath = sentryDb;
        options.release = appVersion;
        options.installCrashHandler = false;
        QVERIFY(Kolvex::KXCrashReporter::instance().start(options));
    }

    void dailyFileName()
    {
        // A line is written first, so the check holds whether the day's file appears at open or at
        // first write.
        splog_d("[Test]: file name");
        const QString name = "log_" + QDate::currentDate().toString("yyyy-MM-dd") + ".log";
        QVERIFY(QDir(TestEnvironment::dataFolder() + "/Log").entryList(QDir::Files).contains(name));
    }

    // A pipe in place of the day's log or of the settings file once held start-up for ever.
    void pipeInPlaceOfLogIsRefused()
    {
        TempTree tree;
        QVERIFY(QDir().mkpath(tree.path("Log")));
        const QString today =
            tree.path("Log/log_" + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
        // A fresh slot, not loggerSlot(): on refusal it must stay empty while the process's logger
        // is left alone.
        std::shared_ptr<spdlog::logger> slot;
        // ignoreMessage makes the warning expected: the test fails if it never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Log file is not a regular file"));
        QVERIFY(finishesBesidePipe(today, [&] { initLogger(slot, tree.root()); }));
        QVERIFY(!slot);
    }

    void pipeInPlaceOfSettingsIsRefused()
    {
        // Composes where the test expects makeUserSettings to keep its file, so the pipe stands
        // exactly there.
        const QString path =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
            companyName + "/" + productName + ".conf";
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // Clears a real settings file so mkfifo can take its name.
        QFile::remove(path);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Settings file is not a regular file"));
        QVariant read;
        QVERIFY(finishesBesidePipe(path, [&] {
            auto settings = makeUserSettings();
            settings->setValue("probe", 7);
            read = settings->value("probe");
        }));
        // Kept for the run in memory; nothing went into the pipe's place.
        QCOMPARE(read.toInt(), 7);
        // finishesBesidePipe unlinked the pipe, so no file here means the settings wrote nothing
        // to that path.
        QVERIFY(!QFile::exists(path));
    }

    void lineForm_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("text");
        // Breaks, tabs and runs of blanks become single spaces and the ends are trimmed: "a\n\tb
        // c " gives "a b c".
        QTest::newRow("breaks and tabs") << "a\n\tb   c " << QByteArray("a b c");
        // An empty message still writes a line, holding only the time stamp.
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("only blanks") << " \r\n\t " << QByteArray();
        QTest::newRow("utf-8") << QString::fromUtf8("[T]: caf\xc3\xa9 \xe5\x86\x99\xe7\x9c\x9f")
                               << QByteArray("[T]: caf\xc3\xa9 \xe5\x86\x99\xe7\x9c\x9f");
        // The text is written as given, never read as a format string.
        QTest::newRow("braces are not a format")
            << "[T]: {} {0} %s" << QByteArray("[T]: {} {0} %s");
    }

    void lineForm()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, text);
        const qint64 before = logSize();
        splog_d(message);
        // Flushed before splog_d returns.
        const QList<QByteArray> lines = logLinesFrom(before);
        // Exactly one line: a break left inside the message would have split it.
        QCOMPARE(lines.size(), 1);
        const QString line = QString::fromUtf8(lines.first());
        QVERIFY2(line.contains(linePrefix), qPrintable(line));
        QCOMPARE(QString(line).remove(linePrefix).toUtf8(), text);
    }

    void secondInitFails_data()
    {
        QTest::addColumn<bool>("logIsFile");
        // The process already holds a logger under the name a second call would register.
        QTest::newRow("name already registered") << false;
        QTest::newRow("log folder is a file") << true;
    }

    void secondInitFails()
    {
        QFETCH(bool, logIsFile);
        TempTree tree;
        if (logIsFile) {
            // A regular file where the Log folder should go makes that folder impossible to
            // create.
            tree.file("data/Log", "not a folder");
            QTest::ignoreMessage(
                QtDebugMsg, QRegularExpression("^Failed to create writable directory: .*/Log"));
        }
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Log init failed: "));
        // Kept to prove the failed call leaves the shared logger as it was.
        const auto first = getLogger();
        std::shared_ptr<spdlog::logger> other;
        initLogger(other, tree.path("data"));
        QVERIFY(!other);
        QCOMPARE(getLogger(), first);

        const qint64 before = logSize();
        splog_d("[Test]: still writing");
        const QList<QByteArray> lines = logLinesFrom(before);
        QCOMPARE(lines.size(), 1);
        // Still written by the first logger, right after its time stamp.
        QVERIFY(lines.first().endsWith("]:[Test]: still writing"));
    }

    void linesStayWholeAcrossThreads()
    {
        constexpr int threads = 8;
        constexpr int perThread = 1000;
        // 120 padding characters make lines long enough that interleaved writes would show as
        // broken or merged lines.
        const QString padding(120, 'x');
        const qint64 before = logSize();
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([t, &padding] {
                for (int i = 0; i < perThread; ++i)
                    splog_d(QString("[Test]: thread %1 line %2 %3").arg(t).arg(i).arg(padding));
            });
        for (std::thread& worker : workers)
            worker.join();

        const QRegularExpression whole(
            "^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\]:\\[Test\\]: thread (\\d) "
            "line (\\d+) x{120}$");
        // seen[t][i] is set when line i of thread t is found; finding it set already means a
        // duplicate.
        QList<QList<bool>> seen(threads, QList<bool>(perThread, false));
        const QList<QByteArray> lines = logLinesFrom(before);
        // 8 × 1000 = 8000 lines: none lost, none merged.
        QCOMPARE(lines.size(), threads * perThread);
        for (const QByteArray& raw : lines) {
            const QRegularExpressionMatch match = whole.match(QString::fromUtf8(raw));
            QVERIFY2(match.hasMatch(), raw.constData());
            // The thread index is captured by a single \d, which holds only while threads stays at
            // 10 or fewer.
            bool& mark = seen[match.captured(1).toInt()][match.captured(2).toInt()];
            QVERIFY2(!mark, raw.constData());
            mark = true;
        }
    }

    void featureCounter_data()
    {
        QTest::addColumn<QString>("presetKey");
        QTest::addColumn<int>("presetCount"); // -1: not stored
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<int>("countAfter");

        const QString exit = featureKeyAbnormalExit;
        const QString scan = featureKeyIncompleteScan;
        // Counts 0 to 2 send and go up by one; at 3 or above nothing is sent and the count stays,
        // as the next rows show.
        QTest::newRow("first") << exit << -1 << exit << "" << true << true << 1;
        QTest::newRow("second") << exit << 1 << exit << "" << true << true << 2;
        QTest::newRow("third") << exit << 2 << exit << "" << true << true << 3;
        QTest::newRow("fourth skipped") << exit << 3 << exit << "" << true << false << 3;
        QTest::newRow("above the limit") << exit << 9 << exit << "" << true << false << 9;
        // Each key counts on its own: exit at its limit does not hold back scan, whose count
        // starts at 1.
        QTest::newRow("other key still sends") << exit << 3 << scan << "" << true << true << 1;
        QTest::newRow("message kept") << exit << 0 << exit << "disk full" << true << true << 1;
        // With the reporter closed no event is stored and no skip message is logged, yet the count
        // still rises to 1.
        QTest::newRow("reporter stopped still counts")
            << exit << 0 << exit << "" << false << false << 1;
    }

    void featureCounter()
    {
        QFETCH(QString, presetKey);
        QFETCH(int, presetCount);
        QFETCH(QString, key);
        QFETCH(QString, message);
        QFETCH(bool, running);
        QFETCH(bool, sent);
        QFETCH(int, countAfter);

        {
            // This settings object is scoped so it is gone before reportFeatureUsage opens its
            // own.
            auto settings = makeUserSettings();
            // Drops every stored count so one row's counts never carry into the next.
            settings->remove("sentry");
            if (presetCount >= 0)
                settings->setValue("sentry/" + presetKey, presetCount);
        }
        // Empties the store so the event count below is this row's alone.
        QDir(sentryDb).removeRecursively();
        QDir().mkpath(sentryDb);
        Kolvex::KXCrashReporter::Options options;
        options.databasePath = sentryDb;
        options.installCrashHandler = false;
        if (running)
            QVERIFY(Kolvex::KXCrashReporter::instance().start(options));
        else
            Kolvex::KXCrashReporter::instance().close();
        // The skip is logged only when the reporter runs and the count is at its limit.
        if (!sent && running)
            QTest::ignoreMessage(
                QtDebugMsg,
                QRegularExpression("^Sentry log skipped due to max send count: .*" + key));

        reportFeatureUsage(key, message);

        // A new settings object reads the count as stored.
        QCOMPARE(makeUserSettings()->value("sentry/" + key).toInt(), countAfter);
        const QStringList events = storedEvents();
        QCOMPARE(events.size(), sent ? 1 : 0);
        if (sent) {
            QFile file(sentryDb + "/" + events.first());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QJsonObject event = QJsonDocument::fromJson(file.readAll()).object();
            // For key K and message "disk full" the text is "User used feature: K. msg: disk
            // full".
            QCOMPARE(event.value("message").toString(),
                     QString("User used feature: %1. msg: %2").arg(key, message));
            QCOMPARE(event.value("logger").toString(), key);
            QCOMPARE(event.value("level").toInt(-1), 0);
            QCOMPARE(event.value("tags").toObject().value("feature").toString(), key);
            QCOMPARE(event.value("extra").toObject().value("message").toString(), message);
        }
        // Restarted after the closed row so later rows and tests find the reporter running.
        if (!running)
            QVERIFY(Kolvex::KXCrashReporter::instance().start(options));
    }
};

TESSARO_TEST_MAIN(TestLogger)
#include "tst_TLogger.moc"
