#include "DeadShare.h"
#include "DeletionRun.h"
#include "LKPreferences.h"
#include "LogCapture.h"
#include "ProcessEnd.h"
#include "RwLocker.h"
#include "SaveLeftovers.h"
#include "StallingDisk.h"
#include "TControlUI.h"
#include "TFileData.h"
#include "TImageDeleteWorker.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>

using Weights = QMap<int, TControlUI::PhaseWeight>;

namespace {

// A disk the test controls: content reads of files whose path holds "slow" stop at their first
// block until the test lets them go (or a safety deadline passes).
struct SlowDisk
{
    static inline std::atomic<int> blocks{0};
    static inline std::atomic<bool> holding{false};
    static inline std::atomic<bool> released{false};
    // Reads held at this moment.
    static inline std::atomic<int> held{0};
    // The safety deadline let the reads go before the test did.
    static inline std::atomic<bool> timedOut{false};

    static void reset()
    {
        blocks = 0;
        holding = false;
        released = false;
        held = 0;
        timedOut = false;
    }
    static bool slow(const QString& path) { return path.contains(QLatin1String("slow")); }
    static void holdUntilReleased()
    {
        ++held;
        holding = true;
        QElapsedTimer safety;
        safety.start();
        while (!released && safety.elapsed() < 20000)
            QThread::msleep(2);
        if (!released) {
            timedOut = true;
            released = true;
        }
        --held;
    }
    static void hook(const QString& path)
    {
        if (!slow(path) || ++blocks > 1)
            return;
        holdUntilReleased();
        holding = false;
    }
    // Every slow file holds its first read, so that pool threads are held too.
    static void holdEach(const QString& path)
    {
        if (slow(path))
            holdUntilReleased();
    }
};

const char childVariable[] = "TST_CONTROL_CHILD";

// The end of a program whose window closed during a scan or a project opening, while the
// stopped task waits on a disk that stopped answering: scans the folder in TST_CONTROL_ROOT
// (hash or similar stage) or opens its project, stops once a read holds, and ends as the
// program does. Exits 0 when the process ended at once.
int runChild(int argc, char** argv)
{
    const QByteArray stage = qgetenv(childVariable);
    if (stage.isEmpty())
        return -1;
    int code = 0;
    if (stage == "save") {
        // A save held in its write, given up, and the program ends before the write returns.
        QCoreApplication app(argc, argv);
        SlowDisk::reset();
        TOpenSaveThread::setWriteHook(&SlowDisk::holdEach);
        const QString root = qEnvironmentVariable("TST_CONTROL_ROOT");
        // A share: the save's temporary file has a name there.
        StallingDisk::stall(root + "/slowshare", StallingDisk::Mode::Answering);
        TFileData::instance()->addGroup(QStringLiteral("K"), {root + "/a.txt", root + "/b.txt"});
        TControlUI* control = TControlUI::instance();
        if (!control->saveProject(root + "/slowshare/saved.tesproj"))
            return 2;
        QElapsedTimer waiting;
        waiting.start();
        while (!SlowDisk::holding && waiting.elapsed() < 10000)
            QThread::msleep(2);
        if (!SlowDisk::holding)
            return 2;
        control->cancelSave();
        ProcessEnd::leaveStuckTasks(0);
        return 3;
    }
    {
        QCoreApplication app(argc, argv);
        LKPreferences::instance()->selection->scanMethod = LKSelectionPreferences::scanAllContent;
        LKPreferences::instance()->general->hasSimilar = stage == "similar";
        SlowDisk::reset();
        if (stage == "hash")
            DuplicateFileFinder::setBlockReadHook(&SlowDisk::holdEach);
        else if (stage == "similar")
            ImageCompareThread::setImageReadHook(&SlowDisk::holdEach);
        else
            TOpenSaveThread::setReadHook(&SlowDisk::holdEach);
        TControlUI* control = TControlUI::instance();
        const QString root = qEnvironmentVariable("TST_CONTROL_ROOT");
        if (stage == "project")
            control->openProject(root + "/slow.tesproj");
        else
            control->startScan({root});
        QElapsedTimer waiting;
        waiting.start();
        while (!SlowDisk::holding && waiting.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!SlowDisk::holding)
            return 2;
        control->stopScan();
        ProcessEnd::leaveStuckTasks(0);
        code = 3; // nothing was left running
    }
    return code;
}

} // namespace

class TestControlUI : public QObject
{
    Q_OBJECT
private:
    TControlUI* control = nullptr;
    LKPreferences* prefs = nullptr;

    // Three equal files in three folders, one unique file, an empty folder.
    struct DuplicateTree
    {
        TempTree tree;
        QStringList copies;
        DuplicateTree()
        {
            const QByteArray same(5000, 's');
            copies << tree.file("a/x.bin", same) << tree.file("b/x copy.bin", same)
                   << tree.file("c/x_2.bin", same);
            tree.file("unique.bin", QByteArray(5000, 'u'));
            tree.folder("empty");
            tree.setModified("a/x.bin", 1000000);
            tree.setModified("b/x copy.bin", 2000000);
            tree.setModified("c/x_2.bin", 3000000);
        }
    };

    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }

    // Starts a scan and waits for its one end signal.
    void scanToEnd(const QStringList& roots)
    {
        QSignalSpy done(control, &TControlUI::onAllComplate);
        control->startScan(roots);
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
        QTest::qWait(20);
        QCOMPARE(done.count(), 1);
        QCOMPARE(control->threadStatus, TControlUI::Stoped);
    }

    // Index of the first line containing fragment at or after `from`; -1 if none.
    static int lineIndex(const QStringList& lines, const QString& fragment, int from = 0)
    {
        for (int i = from; i < lines.size(); ++i)
            if (lines[i].contains(fragment))
                return i;
        return -1;
    }

    static QString writeImage(TempTree& tree, const QString& name, int shift)
    {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.fillRect(20 + shift, 20, 60, 50, Qt::darkBlue);
        painter.fillRect(90, 60 + shift, 40, 40, Qt::red);
        painter.end();
        const QString path = tree.path(name);
        tree.folder(QFileInfo(name).path());
        image.save(path, "PNG");
        return path;
    }

    // A project of one group of two copies in the tree.
    static QString writeProject(TempTree& tree, const QString& name)
    {
        const QString a = tree.file(name + "-a.txt", "same");
        const QString b = tree.file(name + "-b.txt", "same");
        return tree.file(name, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                              "<WexlorTessaro fileCount=\"2\"><groups><GroupItem "
                                              "key=\"K\"><Item selected=\"0\">%1</Item><Item "
                                              "selected=\"1\">%2</Item></GroupItem></groups>"
                                              "</WexlorTessaro>\n")
                                   .arg(a, b)
                                   .toUtf8());
    }

    static QDomElement projectRoot(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QDomDocument doc;
        doc.setContent(&file);
        return doc.documentElement();
    }

    // Scans and calls stopScan at the first progress report of `phase`; after the stop the
    // phase's thread has ended and exactly one end signal follows. Clears `afterStop` then.
    void scanAndStopIn(TControlUI::CurrentStatus phase, const QString& root,
                       QSignalSpy* afterStop = nullptr)
    {
        bool stopped = false;
        QSignalSpy done(control, &TControlUI::onAllComplate);
        auto connection = connect(control, &TControlUI::processChange, this, [&] {
            if (stopped || control->currentStatus != phase)
                return;
            stopped = true;
            QVERIFY(control->stopScan());
            if (afterStop)
                afterStop->clear();
        });
        control->startScan({root});
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 30000);
        disconnect(connection);
        QTRY_VERIFY(!control->tasksRunning());
        QTest::qWait(50);
        QCOMPARE(done.count(), 1);
        QVERIFY(stopped);
    }

    // Starts a full-content scan of a pair whose first read hangs until SlowDisk is released;
    // true once the scan is held there. A stopped task gets `graceMs` to end on its own.
    bool scanHeldByAStuckRead(TempTree& tree, int graceMs)
    {
        tree.file("slow/a.bin", QByteArray(5000, 's'));
        tree.file("slow/b.bin", QByteArray(5000, 's'));
        prefs->selection->scanMethod = LKSelectionPreferences::scanAllContent;
        control->stopGraceMs = graceMs;
        SlowDisk::reset();
        DuplicateFileFinder::setBlockReadHook(&SlowDisk::hook);
        control->startScan({tree.root()});
        return QTest::qWaitFor([] { return SlowDisk::holding.load(); }, 10000);
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::ensureLogger();
        control = TControlUI::instance();
        prefs = LKPreferences::instance();
        QVERIFY(control == TControlUI::instance());
    }

    void init()
    {
        TFileData::instance()->clear();
        prefs->general->hasSimilar = false;
        prefs->general->isAddFeatures = true;
        prefs->selection->scanMethod = LKSelectionPreferences::scanContent;
        prefs->selection->selectDuplicate = LKSelectionPreferences::autoSelect;
        prefs->selection->scanDupDirectory = false;
        prefs->selection->mapPriority.clear();
        prefs->general->SimilarityValue = 55;
        prefs->general->algorithmHint = LKSelectionPreferences::rbSmart;
    }

    void progressWeights_data()
    {
        QTest::addColumn<qint64>("files");
        QTest::addColumn<bool>("folders");
        QTest::addColumn<bool>("similar");
        QTest::addColumn<bool>("features");
        QTest::addColumn<QList<double>>("weights"); // types 0..4; disabled types weigh 0

        const double r = 0.99 / 0.95;
        QTest::newRow("no files, matching only")
            << qint64(0) << false << false << false << QList<double>{0, 0, 0, 0, 0};
        QTest::newRow("1000 files, all on")
            << qint64(1000) << true << true << true
            << QList<double>{0.01, r * 0.05, r * 0.6, r * 0.15, r * 0.15};
        QTest::newRow("15000 files, folders")
            << qint64(15000) << true << false << true << QList<double>{0.15, 0.85, 0, 0, 0};
        QTest::newRow("a million files, similar without features")
            << qint64(1000000) << false << true << false
            << QList<double>{0.15, 0, 0.85 / 0.75 * 0.6, 0.85 / 0.75 * 0.15, 0};
        QTest::newRow("features need similar")
            << qint64(500) << false << false << true << QList<double>{0.005, 0, 0, 0, 0};
    }

    void progressWeights()
    {
        QFETCH(qint64, files);
        QFETCH(bool, folders);
        QFETCH(bool, similar);
        QFETCH(bool, features);
        QFETCH(QList<double>, weights);
        const Weights table = TControlUI::makeProgressWeights(files, folders, similar, features);
        QCOMPARE(table.keys(), (QList<int>{0, 1, 2, 3, 4}));
        const QList<bool> enabled{true, folders, similar, similar, similar && features};
        for (int type = 0; type <= 4; ++type) {
            QVERIFY2(qAbs(table[type].weight - weights[type]) < 1e-12,
                     qPrintable(QString::number(type)));
            QCOMPARE(table[type].enabled, enabled[type]);
            QCOMPARE(table[type].progress, 0.0);
        }
    }

    void overallProgress()
    {
        // Matching alone: the overall figure is the matcher's own.
        Weights table = TControlUI::makeProgressWeights(5000, false, false, false);
        table[0].progress = 42.0;
        QCOMPARE(TControlUI::overallProgress(table), 42.0);

        // Nothing weighs (no files): 0, never a division by zero.
        table = TControlUI::makeProgressWeights(0, false, false, false);
        table[0].progress = 100.0;
        QCOMPARE(TControlUI::overallProgress(table), 0.0);

        // All on: matching done is 1 %, and a finished comparison adds its share.
        table = TControlUI::makeProgressWeights(1000, true, true, true);
        table[0].progress = 100.0;
        QVERIFY(qAbs(TControlUI::overallProgress(table) - 1.0) < 1e-9);
        table[1].progress = table[2].progress = table[3].progress = table[4].progress = 100.0;
        QVERIFY(qAbs(TControlUI::overallProgress(table) - 100.0) < 1e-9);

        // A disabled type's report does not move the figure.
        table = TControlUI::makeProgressWeights(5000, false, false, false);
        table[0].progress = 10.0;
        table[3].progress = 100.0;
        QCOMPARE(TControlUI::overallProgress(table), 10.0);
    }

    void elapsedText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00:00";
        QTest::newRow("one") << qint64(1) << "00:00:01";
        QTest::newRow("hour minute second") << qint64(3661) << "01:01:01";
        QTest::newRow("last second of a day") << qint64(86399) << "23:59:59";
        QTest::newRow("past a day") << qint64(86401) << "24:00:01";
        QTest::newRow("days") << qint64(360000) << "100:00:00";
    }

    void elapsedText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(TControlUI::elapsedText(seconds), text);
    }

    void timerTicksOnlyWhileStarting()
    {
        QSignalSpy ticks(control, &TControlUI::onUpdateTimer);
        control->elapsedSeconds = 86399;
        control->threadStatus = TControlUI::Starting;
        control->updateTimer();
        control->threadStatus = TControlUI::Stoped;
        control->updateTimer();
        QCOMPARE(ticks.count(), 1);
        QCOMPARE(ticks.first().first().toString(), QStringLiteral("24:00:00"));
        QCOMPARE(control->elapsedSeconds, 86400);
    }

    void scanGroupsAndSelects_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QStringList>("selectedNames"); // file names; "-" = no selection
        QTest::newRow("0 keeps the earliest") << 0 << QStringList{"x copy.bin", "x_2.bin"};
        QTest::newRow("1 keeps the latest") << 1 << QStringList{"x.bin", "x copy.bin"};
        QTest::newRow("2 keeps the best name") << 2 << QStringList{"x copy.bin", "x_2.bin"};
        QTest::newRow("3 by folder priority") << 3 << QStringList{"x_2.bin"};
        QTest::newRow("8 selects nothing") << 8 << QStringList{"-"};
    }

    void scanGroupsAndSelects()
    {
        QFETCH(int, rule);
        QFETCH(QStringList, selectedNames);
        DuplicateTree fx;
        prefs->selection->selectDuplicate = LKSelectionPreferences::LKSelectionHint(rule);
        if (rule == 3)
            prefs->selection->mapPriority.insert(fx.tree.path("c"), 5);

        QSignalSpy found(control, &TControlUI::onDuplicateItemFound);
        QSignalSpy progress(control, &TControlUI::processChange);
        scanToEnd({fx.tree.root()});

        TFileData* store = TFileData::instance();
        RwLocker locker(store->lock, RwLocker::Read);
        QCOMPARE(store->groups.size(), 1);
        const QString key = store->groups.keys().first();
        QCOMPARE(sorted(store->groups[key]), sorted(fx.copies));
        QStringList selected;
        for (const QString& path : store->selected.value(key))
            selected << QFileInfo(path).fileName();
        if (selectedNames == QStringList{"-"})
            QVERIFY(!store->selected.contains(key));
        else
            QCOMPARE(sorted(selected), sorted(selectedNames));

        QCOMPARE(control->allPaths.size(), 4);
        QVERIFY(!found.isEmpty());
        QCOMPARE(found.last().at(0).toInt(), 3);
        QCOMPARE(found.last().at(1).toLongLong(), 15000);
        QCOMPARE(control->foundCount, 3);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().first().toDouble(), 100.0);
    }

    void scanLogsInOrder()
    {
        DuplicateTree fx;
        LogCapture log;
        scanToEnd({fx.tree.root(), fx.tree.path("empty")});
        const QStringList lines = log.messages();
        int at = 0;
        for (const QString& fragment :
             {QStringLiteral("[TControlUI]: Common configuration information: [{\""),
              QStringLiteral("[TControlUI]: Duplication configuration information: [{\""),
              QStringLiteral("[TControlUI]: Similar configuration information: [{\""),
              QStringLiteral("[TControlUI]: Start Scan: [%1;%2]...")
                  .arg(fx.tree.root(), fx.tree.path("empty")),
              QStringLiteral("[TControlUI]: Scan is complete, start matching duplicate files. "
                             "Total number of files: [4]. This task takes:["),
              QStringLiteral("[TControlUI]: All tasks are completed. This task takes:[")}) {
            const int next = lineIndex(lines, fragment, at);
            QVERIFY2(next >= 0,
                     qPrintable(fragment + QStringLiteral("\nin:\n") + lines.join('\n')));
            at = next + 1;
        }
        // Compact JSON, and the seconds with three decimals.
        QVERIFY(lines[lineIndex(lines, "Common configuration")].contains("\"MinFileSize\":0"));
        static const QRegularExpression seconds(
            QStringLiteral("takes:\\[\\d+\\.\\d{3}\\] seconds\\.$"));
        QVERIFY(seconds.match(lines[lineIndex(lines, "All tasks are completed")]).hasMatch());
        QVERIFY(lineIndex(lines, "similar images begins") < 0);
    }

    void scanOfEmptyFolderReportsZero()
    {
        TempTree tree;
        tree.folder("nothing");
        QSignalSpy progress(control, &TControlUI::processChange);
        scanToEnd({tree.path("nothing")});
        QVERIFY(!progress.isEmpty());
        for (const QList<QVariant>& report : progress)
            QCOMPARE(report.first().toDouble(), 0.0);
        QVERIFY(!TFileData::instance()->hasResults());
    }

    void stopWhileWalking()
    {
        DuplicateTree fx;
        LogCapture log;
        QSignalSpy done(control, &TControlUI::onAllComplate);
        control->startScan({fx.tree.root()});
        QVERIFY(control->stopScan());
        QTRY_COMPARE(done.count(), 1);
        QTRY_VERIFY(!control->tasksRunning());
        QTest::qWait(50);
        QCOMPARE(done.count(), 1);
        QVERIFY(
            log.contains("The user clicks Stop during the scanning process. This task takes:["));
        QVERIFY(!log.contains("start matching duplicate files"));
        QVERIFY(!TFileData::instance()->hasResults());
        QCOMPARE(control->threadStatus, TControlUI::Stoped);
    }

    void stopWhileMatching()
    {
        DuplicateTree fx;
        prefs->general->hasSimilar = true; // no later phase may start after the stop
        LogCapture log;
        scanAndStopIn(TControlUI::DuplicateFile, fx.tree.root());
        QVERIFY(
            log.contains("The user clicks Stop during the matching process. This task takes: ["));
        QVERIFY(!log.contains("similar images begins"));
    }

    // A stop during a large file's content hash is heard between its blocks, not after the
    // whole file.
    void stopInsideAFile()
    {
        TempTree tree;
        tree.fileOfSize("slow/a.bin", 6 << 20, 'z');
        tree.fileOfSize("slow/b.bin", 6 << 20, 'z');
        prefs->selection->scanMethod = LKSelectionPreferences::scanAllContent;
        SlowDisk::reset();
        DuplicateFileFinder::setBlockReadHook(&SlowDisk::hook);
        QSignalSpy done(control, &TControlUI::onAllComplate);
        control->startScan({tree.root()});
        QTRY_VERIFY_WITH_TIMEOUT(SlowDisk::holding, 10000);
        QVERIFY(control->stopScan());
        const int atStop = SlowDisk::blocks;
        SlowDisk::released = true;
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        QTRY_VERIFY(!control->tasksRunning());
        DuplicateFileFinder::setBlockReadHook(nullptr);
        QCOMPARE(SlowDisk::blocks - atStop, 0);
        QVERIFY(!TFileData::instance()->hasResults());
    }

    // A read that never returns (a share that stopped answering) holds neither Stop nor the
    // window: the run ends without the stuck task, a new scan runs on its own tasks beside it,
    // and the stuck task, when it finally ends, writes nothing into that scan's results.
    void stopNeverWaitsOnAStuckRead()
    {
        TempTree tree;
        DuplicateTree fresh;
        LogCapture log;
        QSignalSpy done(control, &TControlUI::onAllComplate);
        QVERIFY(scanHeldByAStuckRead(tree, 200));

        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(10);
        QVERIFY(control->stopScan());
        // The read still holds: the stop returned without waiting for it.
        QVERIFY(SlowDisk::holding);
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 5000);
        QVERIFY(ticks > 0);
        QVERIFY(SlowDisk::holding);
        QVERIFY(log.contains("A stopped task did not end within 200 ms; it is left to end on its "
                             "own."));
        QVERIFY(log.contains("The user clicks Stop during the matching process."));

        scanToEnd({fresh.tree.root()});
        QCOMPARE(TFileData::instance()->groups.size(), 1);
        QVERIFY(control->tasksRunning());

        SlowDisk::released = true;
        QTRY_VERIFY_WITH_TIMEOUT(!control->tasksRunning(), 10000);
        QTest::qWait(50);
        DuplicateFileFinder::setBlockReadHook(nullptr);
        control->stopGraceMs = 2000;
        QCOMPARE(done.count(), 2);
        TFileData* store = TFileData::instance();
        RwLocker locker(store->lock, RwLocker::Read);
        QCOMPARE(store->groups.size(), 1);
        QCOMPARE(sorted(store->groups.cbegin().value()), sorted(fresh.copies));
    }

    void stuckReadsLeaveQtsPoolToTheWindow_data()
    {
        QTest::addColumn<bool>("similar");
        QTest::newRow("content hashes") << false;
        QTest::newRow("similar images") << true;
    }

    // Qt scales a large picture on its global pool while a window paints it. Reads held by a
    // disk that stopped answering take no thread of that pool, even of one thread: the picture
    // is painted while they hold, and Stop ends the run with the event loop turning.
    void stuckReadsLeaveQtsPoolToTheWindow()
    {
        QFETCH(bool, similar);
        TempTree tree;
        QThreadPool* qtPool = QThreadPool::globalInstance();
        const int qtThreads = qtPool->maxThreadCount();
        qtPool->setMaxThreadCount(1);
        SlowDisk::reset();
        const auto cleanup = qScopeGuard([&] {
            SlowDisk::released = true;
            static_cast<void>(QTest::qWaitFor([this] { return !control->tasksRunning(); }, 10000));
            DuplicateFileFinder::setBlockReadHook(nullptr);
            ImageCompareThread::setImageReadHook(nullptr);
            control->stopGraceMs = 2000;
            qtPool->setMaxThreadCount(qtThreads);
        });
        for (int i = 0; i < 4; ++i) {
            if (similar)
                writeImage(tree, QString("slow%1/picture.png").arg(i), 10 * i);
            else
                for (const char* copy : {"a", "b"})
                    tree.file(QString("slow/%1%2.bin").arg(copy).arg(i), QByteArray(5000 + i, 's'));
        }
        prefs->general->hasSimilar = similar;
        prefs->selection->scanMethod = LKSelectionPreferences::scanAllContent;
        if (similar)
            ImageCompareThread::setImageReadHook(&SlowDisk::holdEach);
        else
            DuplicateFileFinder::setBlockReadHook(&SlowDisk::holdEach);
        control->stopGraceMs = 200;
        QSignalSpy done(control, &TControlUI::onAllComplate);
        control->startScan({tree.root()});
        // The scan's own thread and at least one pool thread are held.
        QVERIFY(QTest::qWaitFor([] { return SlowDisk::held >= 2; }, 10000));
        QCOMPARE(control->currentStatus,
                 similar ? TControlUI::SimilarFile : TControlUI::DuplicateFile);

        QImage picture(2400, 2400, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QLabel label;
        label.setScaledContents(true);
        label.setPixmap(QPixmap::fromImage(picture));
        label.resize(240, 240);
        const QImage painted = label.grab().toImage();
        QVERIFY2(!SlowDisk::timedOut, "the window was painted only once the reads let go");
        QCOMPARE(painted.pixelColor(120, 120), QColor(Qt::darkGreen));
        // The scaling's own tasks may take a moment to leave their thread.
        QTRY_COMPARE(qtPool->activeThreadCount(), 0);
        QVERIFY(SlowDisk::held >= 2);

        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(10);
        QVERIFY(control->stopScan());
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 5000);
        QVERIFY(ticks > 0);
        QVERIFY(SlowDisk::held > 0);
        QVERIFY(!SlowDisk::timedOut);
    }

    // Stopping a project opening whose read never returns: Stop returns at once, another
    // project opens beside the stuck one, and the stuck one, when its read finally ends,
    // changes nothing in the store and reports to nobody.
    void stopNeverWaitsOnAStuckProjectRead()
    {
        TempTree tree;
        const QString stuck = writeProject(tree, "slow.tesproj");
        const QString other = writeProject(tree, "other.tesproj");
        SlowDisk::reset();
        TOpenSaveThread::setReadHook(&SlowDisk::hook);
        const auto cleanup = qScopeGuard([&] {
            SlowDisk::released = true;
            static_cast<void>(QTest::qWaitFor([this] { return !control->tasksRunning(); }, 10000));
            TOpenSaveThread::setReadHook(nullptr);
        });
        QSignalSpy opened(control, &TControlUI::onOpenProjectComplated);
        QVERIFY(control->openProject(stuck));
        QVERIFY(QTest::qWaitFor([] { return SlowDisk::holding.load(); }, 10000));
        QVERIFY(control->stopScan());
        QVERIFY2(!SlowDisk::timedOut, "Stop waited for the read");
        QVERIFY(control->tasksRunning());

        QVERIFY(control->openProject(other));
        QVERIFY(!SlowDisk::timedOut);
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 5000);
        QCOMPARE(opened.last().at(0).toInt(), 1);
        QCOMPARE(control->projectPath, other);
        QVERIFY(SlowDisk::holding);

        SlowDisk::released = true;
        QTRY_VERIFY_WITH_TIMEOUT(!control->tasksRunning(), 10000);
        QTest::qWait(50);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(control->projectPath, other);
        TFileData* store = TFileData::instance();
        QCOMPARE(store->groupFiles("K"),
                 (QStringList{tree.path("other.tesproj-a.txt"), tree.path("other.tesproj-b.txt")}));
        QCOMPARE(store->scanFolders(), QStringList{});
    }

    // A project whose files and folders lie on a share that stops answering while the opening
    // looks at them: Stop, or opening another project, returns
    // without waiting on the share, and the stuck opening, when the share answers again,
    // changes nothing in the store and reports to nobody.
    void projectOnAShareThatStopsAnswering_data()
    {
        QTest::addColumn<bool>("openAnother");
        QTest::newRow("stop") << false;
        QTest::newRow("another project") << true;
    }

    void projectOnAShareThatStopsAnswering()
    {
        QFETCH(bool, openAnother);
        control->projectPath.clear();
        TempTree tree;
        QByteArray groups;
        for (int i = 0; i < 4; ++i)
            groups += "<GroupItem key=\"K" + QByteArray::number(i) + "\"><Item>" +
                      tree.file(QStringLiteral("share/%1/a.txt").arg(i), "same").toUtf8() +
                      "</Item><Item>" +
                      tree.file(QStringLiteral("share/%1/b.txt").arg(i), "same").toUtf8() +
                      "</Item></GroupItem>";
        tree.file("share/d1/x", "x");
        tree.file("share/d2/x", "x");
        groups += "<GroupItem key=\"D\"><Item>" + tree.path("share/d1").toUtf8() + "</Item><Item>" +
                  tree.path("share/d2").toUtf8() + "</Item></GroupItem>";
        const QString project =
            tree.file("shared.tesproj", "<?xml version=\"1.0\"?><WexlorTessaro><groups>" + groups +
                                            "</groups></WexlorTessaro>");
        const QString other = writeProject(tree, "other.tesproj");
        DeadShare share(tree.path("share"));
        // Dies while the opening looks at the groups' files, before it writes into the store.
        const QMetaObject::Connection killing = connect(
            control->openSaveThread, &TOpenSaveThread::openProjectProcess, control->openSaveThread,
            [&share](double cur, double) {
                if (cur == 1)
                    share.kill();
            },
            Qt::DirectConnection);
        const auto unkill = qScopeGuard([&] { disconnect(killing); });
        QSignalSpy opened(control, &TControlUI::onOpenProjectComplated);
        QVERIFY(control->openProject(project));
        QVERIFY(StallingDisk::waitForWaitingCalls(1, 10000));

        if (openAnother) {
            QVERIFY(control->openProject(other));
            QVERIFY2(!share.fired(), "opening another project waited on the share");
            QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 5000);
            QCOMPARE(control->projectPath, other);
        } else {
            QVERIFY(control->stopScan());
            QVERIFY2(!share.fired(), "Stop waited on the share");
        }
        QVERIFY(StallingDisk::waitingCalls() > 0);
        QVERIFY(control->tasksRunning());
        QCOMPARE(StallingDisk::guiThreadCalls(), QStringList{});

        share.answerAgain();
        QTRY_VERIFY_WITH_TIMEOUT(!control->tasksRunning(), 10000);
        QTest::qWait(50);
        QCOMPARE(opened.count(), openAnother ? 1 : 0);
        TFileData* store = TFileData::instance();
        QCOMPARE(store->groups.keys(), openAnother ? QStringList{"K"} : QStringList{});
        QVERIFY(store->dirGroups.isEmpty());
        QCOMPARE(control->projectPath, openAnother ? other : QString());
    }

    // A Stop that comes once the opening has written into the store, before its end was
    // reported: the results go with it, rather than stay without a project or an end.
    void stopAfterTheStoreWasWritten()
    {
        TempTree tree;
        const QString project = writeProject(tree, "written.tesproj");
        std::atomic<bool> reporting{false};
        std::atomic<bool> stopped{false};
        const QMetaObject::Connection holding = connect(
            control->openSaveThread, &TOpenSaveThread::openProjectComplated,
            control->openSaveThread,
            [&] {
                reporting = true;
                QElapsedTimer bound;
                bound.start();
                while (!stopped && bound.elapsed() < 5000)
                    QThread::msleep(2);
            },
            Qt::DirectConnection);
        const auto unhold = qScopeGuard([&] { disconnect(holding); });
        QSignalSpy opened(control, &TControlUI::onOpenProjectComplated);
        QVERIFY(control->openProject(project));
        // Without handing out events: the end is posted already, and must not be heard first.
        QElapsedTimer bound;
        bound.start();
        while (!reporting && bound.elapsed() < 10000)
            QThread::msleep(2);
        QVERIFY(reporting);
        QVERIFY(TFileData::instance()->hasResults());
        QVERIFY(control->stopScan());
        stopped = true;
        QTRY_VERIFY_WITH_TIMEOUT(!control->tasksRunning(), 10000);
        QTest::qWait(50);
        const bool reported = opened.count() == 1 && control->projectPath == project;
        QVERIFY2(reported || !TFileData::instance()->hasResults(),
                 "the results stayed without a project or an end");
    }

    // A new scan started while the stopped task is still stuck is ended by its own tasks
    // alone; the stop's deadline never ends it a second time.
    void newScanBesideAStuckTask()
    {
        TempTree tree;
        DuplicateTree fresh;
        QSignalSpy done(control, &TControlUI::onAllComplate);
        QVERIFY(scanHeldByAStuckRead(tree, 300));
        QVERIFY(control->stopScan());
        control->startScan({fresh.tree.root()});
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        QTest::qWait(600);
        QCOMPARE(done.count(), 1);
        QCOMPARE(TFileData::instance()->groups.size(), 1);
        SlowDisk::released = true;
        QTRY_VERIFY_WITH_TIMEOUT(!control->tasksRunning(), 10000);
        DuplicateFileFinder::setBlockReadHook(nullptr);
        control->stopGraceMs = 2000;
    }

    void programEndsBesideAStuckTask_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::newRow("content hashes") << "hash";
        QTest::newRow("similar images") << "similar";
        QTest::newRow("project opening") << "project";
    }

    // Closing the window while a stopped task still waits on such a disk: the process ends at
    // once instead of waiting for the task on its way out.
    void programEndsBesideAStuckTask()
    {
        QFETCH(QString, stage);
        TempTree tree;
        if (stage == "hash") {
            for (int i = 0; i < 16; ++i) {
                tree.file(QString("slow/a%1.bin").arg(i), QByteArray(5000 + i, 's'));
                tree.file(QString("slow/b%1.bin").arg(i), QByteArray(5000 + i, 's'));
            }
        } else if (stage == "similar") {
            for (int i = 0; i < 16; ++i)
                writeImage(tree, QString("slow%1/picture.png").arg(i), i);
        } else {
            writeProject(tree, "slow.tesproj");
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(childVariable, stage);
        environment.insert("TST_CONTROL_ROOT", tree.root());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        const bool ended = child.waitForFinished(10000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        QVERIFY2(ended, "the process waited for a task stuck in a read");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }

    // A save given up on a share that answers too late, in a program that ends meanwhile,
    // leaves its temporary file: the next save to that folder removes it, and nothing else.
    void leftoverOfACancelledSaveGoesWithTheNextSave()
    {
        TempTree tree;
        const QString folder = tree.folder("slowshare");
        // Named as a save's temporary file, but not ours: kept.
        const QString users = tree.file("slowshare/saved.tesproj.Notes1", "the user's own words");
        const QString unlisted = tree.file("slowshare/saved.tesproj.Draft2",
                                           SaveLeftovers::projectStart() + " fileCount=\"3\">");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(childVariable, "save");
        environment.insert("TST_CONTROL_ROOT", tree.root());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QDir dir(folder);
        const QStringList planted{"saved.tesproj.Draft2", "saved.tesproj.Notes1"};
        QStringList left = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QCOMPARE(left.size(), 3);
        for (const QString& name : planted)
            left.removeOne(name);
        QVERIFY2(
            QRegularExpression("^saved\\.tesproj\\.[A-Za-z0-9]{6}$").match(left.first()).hasMatch(),
            qPrintable(left.first()));

        TFileData::instance()->clear();
        TFileData::instance()->addGroup(QStringLiteral("K"),
                                        {tree.path("a.txt"), tree.path("b.txt")});
        QSignalSpy saved(control, &TControlUI::onSaveProjectComplated);
        QVERIFY(control->saveProject(folder + "/other.tesproj"));
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 10000);
        QCOMPARE(saved.last().first().toInt(), 1);
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"other.tesproj", "saved.tesproj.Draft2", "saved.tesproj.Notes1"}));
        QFile kept(users);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the user's own words"));
        QVERIFY(QFileInfo::exists(unlisted));
        TFileData::instance()->clear();
    }

    void similarPhase_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QList<int>>("shifts"); // one picture per shift; equal shifts = copies
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("endLine");
        QTest::newRow("ends normally")
            << false << QList<int>{0, 0, 40} << "Duplicate Group: [1]; Unique Image: [1]."
            << "[TControlUI]: The process of matching similar images ends normally.";
        QTest::newRow("stopped") << true << QList<int>{0, 3, 6}
                                 << "Duplicate Group: [0]; Unique Image: [3]."
                                 << "[TControlUI]: User clicks to stop the matching similar "
                                    "images process.";
    }

    void similarPhase()
    {
        QFETCH(bool, stop);
        QFETCH(QList<int>, shifts);
        QFETCH(QString, input);
        QFETCH(QString, endLine);
        TempTree tree;
        for (int i = 0; i < shifts.size(); ++i)
            writeImage(tree, QStringLiteral("d%1/picture%1.png").arg(i), shifts[i]);
        prefs->general->hasSimilar = true;
        LogCapture log;
        QSignalSpy found(control, &TControlUI::onDuplicateItemFound);
        if (stop)
            scanAndStopIn(TControlUI::SimilarFile, tree.root(), &found);
        else
            scanToEnd({tree.root()});
        QVERIFY(log.contains("similar images begins. " + input));
        QVERIFY(log.contains(endLine));
        QCOMPARE(log.messages().filter("[TControlUI]: The process of matching similar").size() +
                     log.messages().filter("[TControlUI]: User clicks to stop the matching").size(),
                 1);
        // The totals of the comparison are reported once more, also after a stop.
        QVERIFY(!found.isEmpty());
        QCOMPARE(found.last().at(0).toInt(), control->foundCount);
        if (stop)
            QCOMPARE(found.count(), 1);
        else
            QVERIFY(control->foundCount >= 2);
    }

    void stopWhenIdle()
    {
        QSignalSpy done(control, &TControlUI::onAllComplate);
        QSignalSpy found(control, &TControlUI::onDuplicateItemFound);
        QSignalSpy ticks(control, &TControlUI::onUpdateTimer);
        QVERIFY(control->stopScan());
        QVERIFY(control->stopScan());
        QTest::qWait(50);
        QCOMPARE(done.count() + found.count() + ticks.count(), 0);
        QCOMPARE(control->threadStatus, TControlUI::Stoped);
        QVERIFY(!control->secondTimer.isActive());
    }

    // A new scan started from the end signal of the last one reuses threads that may not
    // have left run() yet; each scan must still run to its end.
    void scansBackToBack()
    {
        DuplicateTree fx;
        int ends = 0;
        const int wanted = 6;
        auto connection = connect(control, &TControlUI::onAllComplate, this, [&] {
            QCOMPARE(TFileData::instance()->groups.size(), 1);
            if (++ends < wanted) {
                TFileData::instance()->clear();
                control->startScan({fx.tree.root()});
            }
        });
        control->startScan({fx.tree.root()});
        QTRY_COMPARE_WITH_TIMEOUT(ends, wanted, 30000);
        disconnect(connection);
    }

    // A thread still inside run() after its end signal is started again, not skipped.
    void reusedThreadStartsAgain()
    {
        struct SlowEnd : QThread
        {
            std::atomic<int> runs{0};
            void run() override
            {
                ++runs;
                msleep(100);
            }
        } thread;
        thread.start();
        QTRY_COMPARE(thread.runs.load(), 1);
        TControlUI::startReused(thread);
        QVERIFY(thread.wait(5000));
        QCOMPARE(thread.runs.load(), 2);
    }

    void restartAfterStop_data()
    {
        QTest::addColumn<int>("phase");
        QTest::newRow("stopped while walking") << int(TControlUI::ScaningFile);
        QTest::newRow("stopped while matching") << int(TControlUI::DuplicateFile);
    }

    // A scan started right after a stop, before the stopped run's queued reports and end
    // signal were handled, is driven by its own workers alone: one end, a clean scan's result.
    void restartAfterStop()
    {
        QFETCH(int, phase);
        TempTree tree;
        const int pairs = 1500;
        for (int i = 0; i < pairs; ++i) {
            const QByteArray content = QByteArray::number(i).repeated(3);
            tree.file(QString("d%1/a%2.bin").arg(i % 40).arg(i), content);
            tree.file(QString("e%1/b%2.bin").arg(i % 40).arg(i), content);
        }
        // Each group with how many of its files are selected; the order files arrive in (and so
        // the keys) may differ from run to run.
        const auto results = [] {
            TFileData* store = TFileData::instance();
            RwLocker locker(store->lock, RwLocker::Read);
            QStringList list;
            for (auto it = store->groups.cbegin(); it != store->groups.cend(); ++it)
                list << sorted(*it).join(',') + " | " +
                            QString::number(store->selected.value(it.key()).size());
            list.sort();
            return list;
        };
        scanToEnd({tree.root()});
        const QStringList clean = results();
        QCOMPARE(clean.size(), pairs);

        TFileData::instance()->clear();
        QSignalSpy done(control, &TControlUI::onAllComplate);
        bool restarted = false;
        const auto restart = [&] {
            restarted = true;
            QVERIFY(control->stopScan());
            TFileData::instance()->clear();
            control->startScan({tree.root()});
        };
        auto connection = connect(control, &TControlUI::processChange, this, [&] {
            if (!restarted && control->currentStatus == phase)
                restart();
        });
        control->startScan({tree.root()});
        if (phase == TControlUI::ScaningFile) {
            QTest::qWait(5);
            restart();
        }
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 30000);
        disconnect(connection);
        QTest::qWait(100);
        QCOMPARE(done.count(), 1);
        QVERIFY(restarted);

        QCOMPARE(control->allPaths.size(), 2 * pairs);
        QCOMPARE(QSet<QString>(control->allPaths.cbegin(), control->allPaths.cend()).size(),
                 2 * pairs);
        QCOMPARE(control->foundCount, 2 * pairs);
        QCOMPARE(results(), clean);
    }

    // Pool threads report out of order; the figure the user sees never moves back while the
    // scan runs.
    void progressNeverMovesBack()
    {
        QSignalSpy progress(control, &TControlUI::processChange);
        control->progressWeights = TControlUI::makeProgressWeights(5000, true, false, false);
        control->threadStatus = TControlUI::Starting;
        control->duplicateProcess(0, 60.0);
        control->duplicateProcess(0, 40.0);
        control->duplicateProcess(1, 10.0);
        control->duplicateProcess(1, 5.0);
        control->threadStatus = TControlUI::Stoped;
        QList<double> seen;
        for (const QList<QVariant>& report : progress)
            seen << report.first().toDouble();
        QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));
        QCOMPARE(control->progressWeights[0].progress, 60.0);
        QCOMPARE(control->progressWeights[1].progress, 10.0);
    }

    // Folders that cannot be walked are named to the caller; the others are scanned.
    void unavailableRoots()
    {
        DuplicateTree fx;
        const QString missing = fx.tree.path("missing");
        const QString file = fx.tree.path("unique.bin");
        QSignalSpy unavailable(control, &TControlUI::onRootUnavailable);
        scanToEnd({missing, file, fx.tree.path("a"), fx.tree.path("b")});
        QStringList named;
        for (const QList<QVariant>& report : unavailable)
            named << report.first().toString();
        QCOMPARE(named, (QStringList{missing, file}));
        QCOMPARE(control->allPaths.size(), 2);
        QCOMPARE(TFileData::instance()->groups.size(), 1);
    }

    void startWhileRunningIsIgnored()
    {
        DuplicateTree fx;
        QSignalSpy done(control, &TControlUI::onAllComplate);
        control->startScan({fx.tree.root()});
        control->startScan({fx.tree.path("a")});
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
        QTest::qWait(50);
        QCOMPARE(done.count(), 1);
        QCOMPARE(control->roots, QStringList{fx.tree.root()});
    }

    // A reopened project keeps its stored file count and scan time when saved again; a new
    // scan replaces them.
    void projectFiguresSurviveReopen()
    {
        DuplicateTree fx;
        scanToEnd({fx.tree.root()});
        QSignalSpy saved(control, &TControlUI::onSaveProjectComplated);
        QSignalSpy opened(control, &TControlUI::onOpenProjectComplated);

        const QString first = fx.tree.path("first.tesproj");
        control->saveProject(first);
        QTRY_COMPARE(saved.count(), 1);
        QCOMPARE(saved.last().first().toInt(), 1);
        QCOMPARE(projectRoot(first).attribute("fileCount"), QStringLiteral("4"));

        // A project from a long scan of many files.
        const QString stored = fx.tree.file(
            "stored.tesproj",
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<WexlorTessaro fileCount=\"123456\" scanTime=\"30:00:05\" "
                           "version=\"4.5.0\"><groups><GroupItem GroupType=\"0\" GroupFlag=\"0\" "
                           "key=\"K\"><Item selected=\"0\">%1</Item><Item selected=\"1\">%2</Item>"
                           "</GroupItem></groups></WexlorTessaro>\n")
                .arg(fx.copies[0], fx.copies[1])
                .toUtf8());

        TFileData::instance()->clear();
        control->openProject(stored);
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened.last().at(0).toInt(), 1);
        QCOMPARE(opened.last().at(3).toLongLong(), 123456);
        QCOMPARE(opened.last().at(4).toString(), QStringLiteral("30:00:05"));
        QCOMPARE(control->projectPath, stored);
        QCOMPARE(control->threadStatus, TControlUI::Stoped);

        const QString again = fx.tree.path("again.tesproj");
        control->saveProject(again);
        QTRY_COMPARE(saved.count(), 2);
        QCOMPARE(projectRoot(again).attribute("fileCount"), QStringLiteral("123456"));
        QCOMPARE(projectRoot(again).attribute("scanTime"), QStringLiteral("30:00:05"));

        TFileData::instance()->clear();
        scanToEnd({fx.tree.path("a"), fx.tree.path("b")});
        const QString fresh = fx.tree.path("fresh.tesproj");
        control->saveProject(fresh);
        QTRY_COMPARE(saved.count(), 3);
        QCOMPARE(projectRoot(fresh).attribute("fileCount"), QStringLiteral("2"));
        QCOMPARE(projectRoot(fresh).attribute("scanTime"),
                 TControlUI::elapsedText(control->elapsedSeconds));
    }

    // Scan, save, edit a copy, reopen, delete the selection: the edited file survives, is
    // reported and stays selected; a real file named like a similar-image entry is handled as
    // the file it is, and its unique namesake without the suffix is never touched.
    void staleProjectKeepsEditedWork()
    {
        TempTree tree;
        const QString kept = tree.file("st/a/d.txt", "draft one");
        const QString edited = tree.file("st/b/d.txt", "draft one");
        const QString report = tree.file("t/a/report.txt_simlar_1", "report");
        const QString copy = tree.file("t/b/report.txt_simlar_1", "report");
        const QString unique = tree.file("t/b/report.txt", "something else entirely");
        tree.setModified("st/a/d.txt", 1000000);
        tree.setModified("st/b/d.txt", 2000000);
        tree.setModified("t/a/report.txt_simlar_1", 1000000);
        tree.setModified("t/b/report.txt_simlar_1", 2000000);
        prefs->selection->selectDuplicate = LKSelectionPreferences::LKSelectionHint(0);
        scanToEnd({tree.root()});
        TFileData* store = TFileData::instance();
        const auto keyOf = [store](const QString& member) {
            RwLocker locker(store->lock, RwLocker::Read);
            for (auto it = store->groups.cbegin(); it != store->groups.cend(); ++it)
                if (it->contains(member))
                    return it.key();
            return QString();
        };
        QCOMPARE(store->selectedFiles(keyOf(report)), QStringList{copy});

        QSignalSpy saved(control, &TControlUI::onSaveProjectComplated);
        QSignalSpy opened(control, &TControlUI::onOpenProjectComplated);
        const QString project = tree.path("stale.tesproj");
        control->saveProject(project);
        QTRY_COMPARE(saved.count(), 1);
        QCOMPARE(saved.last().first().toInt(), 1);

        tree.file("st/b/d.txt", "draft two"); // same size, new words
        store->clear();
        control->openProject(project);
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened.last().first().toInt(), 1);

        TImageDeleteWorker worker;
        worker.deleteMode = 1;
        {
            RwLocker locker(store->lock, RwLocker::Read);
            worker.files = store->groups;
            worker.selected = store->selected;
        }
        QSignalSpy skipped(&worker, &TImageDeleteWorker::deletionSkipped);
        const DeletionRun out = DeletionRun::run(&worker);
        QVERIFY(out.done);

        QFile survivor(edited);
        QVERIFY(survivor.open(QIODevice::ReadOnly));
        QCOMPARE(survivor.readAll(), QByteArray("draft two"));
        QVERIFY(QFileInfo::exists(kept));
        QCOMPARE(skipped.size(), 1);
        QCOMPARE(skipped.first().first().toString(), edited);
        QCOMPARE(out.selected.value(keyOf(kept)), QStringList{edited});

        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(QFileInfo::exists(report));
        QVERIFY(QFileInfo::exists(unique));
    }

    // A project from an older version records no basis for its similar groups: the deletion
    // check then compares at the user's own setting, not at a built-in one. One that records a
    // basis gets no looser comparison than that setting.
    void projectWithoutBasisTakesThePreferences_data()
    {
        QTest::addColumn<QString>("recorded"); // the group's attributes
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("hint");
        QTest::addColumn<SimilarBasis>("basis");
        QTest::newRow("hash") << "" << 90 << int(LKSelectionPreferences::rbPhash)
                              << SimilarBasis{0.9, true};
        QTest::newRow("histogram")
            << "" << 70 << int(LKSelectionPreferences::rbHistogram) << SimilarBasis{0.7, false};
        QTest::newRow("smart") << "" << 80 << int(LKSelectionPreferences::rbSmart)
                               << SimilarBasis{0.8, false};
        const QString loose = " similarity=\"1\" algorithm=\"hash\"";
        QTest::newRow("1 % by hash, hash")
            << loose << 90 << int(LKSelectionPreferences::rbPhash) << SimilarBasis{0.9, true};
        QTest::newRow("1 % by hash, histogram")
            << loose << 70 << int(LKSelectionPreferences::rbHistogram) << SimilarBasis{0.7, false};
        QTest::newRow("1 % by hash, smart")
            << loose << 80 << int(LKSelectionPreferences::rbSmart) << SimilarBasis{0.8, true};
        QTest::newRow("95 % by hash, smart")
            << " similarity=\"95\" algorithm=\"hash\"" << 80 << int(LKSelectionPreferences::rbSmart)
            << SimilarBasis{0.95, true};
    }

    void projectWithoutBasisTakesThePreferences()
    {
        QFETCH(QString, recorded);
        QFETCH(int, percent);
        QFETCH(int, hint);
        QFETCH(SimilarBasis, basis);
        prefs->general->SimilarityValue = float(percent);
        prefs->general->algorithmHint = LKSelectionPreferences::LKAlgorithmsHint(hint);
        TempTree tree;
        const QString a = tree.file("a.jpg", "a");
        const QString b = tree.file("b.jpg", "b");
        const QString project = tree.file(
            "old.tesproj",
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<WexlorTessaro fileCount=\"2\" scanTime=\"00:00:01\" "
                           "version=\"4.5.0\"><groups><GroupItem GroupType=\"0\" GroupFlag=\"0\" "
                           "key=\"K\"%3><Item selected=\"0\" similar=\"0\">%1</Item>"
                           "<Item selected=\"1\" similar=\"1\">%2_simlar_85</Item>"
                           "</GroupItem></groups></WexlorTessaro>\n")
                .arg(a, b, recorded)
                .toUtf8());
        QSignalSpy opened(control, &TControlUI::onOpenProjectComplated);
        control->openProject(project);
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened.last().first().toInt(), 1);
        TFileData* store = TFileData::instance();
        QVERIFY(store->isSimilarEntry("K", b + "_simlar_85"));
        QCOMPARE(store->similarBasis("K"), basis);
    }

    void failedOpenReportsZeroFigures()
    {
        TempTree tree;
        QSignalSpy opened(control, &TControlUI::onOpenProjectComplated);
        control->openProject(
            tree.file("broken.tesproj", "<WexlorTessaro fileCount=\"9\"><groups>"));
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened.last().at(0).toInt(), 0);
        QCOMPARE(opened.last().at(3).toLongLong(), 0);
        QCOMPARE(opened.last().at(4).toString(), QStringLiteral("00:00:00"));
        QCOMPARE(control->threadStatus, TControlUI::Stoped);
    }
};

TESSARO_TEST_MAIN_WITH_CHILD(TestControlUI, runChild)
#include "tst_TControlUI.moc"
