#include "DeadShare.h"
#include "DeadShareReads.h"
#include "DialogScript.h"
#include "DuplicateFileFinder.h"
#include "FindWidget.h"
#include "GuiThreadGaps.h"
#include "LKPreferences.h"
#include "MainWindow.h"
#include "RoundProgressBar.h"
#include "StallingDisk.h"
#include "TAddButton.h"
#include "TControlUI.h"
#include "TFileData.h"
#include "TUtils.h"
#include "TaskPools.h"
#include "TempTree.h"
#include "TestImages.h"
#include "TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QThread>

// The local scan as a user runs it: folders listed, the scan button, progress, and the hand-over
// to the result window.
class TestMainWindowScan : public QObject
{
    Q_OBJECT
private:
    TempTree tree;
    MainWindow* window = nullptr;
    int resultWindows = 0;
    QList<QPointer<QWidget>> shown;

    template <class T> T* w(const char* name) { return findWidget<T>(window, name); }

    static QSet<QSet<QString>> asSets(const QHash<QString, QStringList>& groups)
    {
        QSet<QSet<QString>> sets;
        for (const QStringList& files : groups)
            sets.insert(QSet<QString>(files.cbegin(), files.cend()));
        return sets;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tree.isValid());
        LKPreferences* preferences = LKPreferences::instance();
        preferences->general->hasSimilar = false;
        preferences->selection->scanMethod = LKSelectionPreferences::scanContent;
        preferences->selection->scanDupDirectory = false;
        preferences->selection->selectDuplicate = LKSelectionPreferences::selectNewest;

        const QByteArray beach = TestImages::encode(TestImages::photo(640, 480, 1), ".jpg");
        tree.file("photos/beach.jpg", beach);
        tree.file("photos/copy/beach-copy.jpg", beach);
        tree.file("photos/forest.jpg", TestImages::encode(TestImages::photo(640, 480, 7), ".jpg"));
        tree.file("docs/a.txt", QByteArray(5000, 'a'));
        tree.file("docs/b.txt", QByteArray(5000, 'a'));
        tree.file("docs/c.txt", QByteArray(5000, 'c'));
        for (int i = 0; i < 400; ++i)
            tree.file(QStringLiteral("many/%1/%2.txt").arg(i % 20).arg(i), QByteArray::number(i));

        window = new MainWindow({QStringLiteral("tessaro")});
        window->setResultWindowFactory([this](const QString&, int) {
            ++resultWindows;
            shown.append(new QWidget);
            return shown.last().data();
        });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void init()
    {
        for (const QPointer<QWidget>& result : std::as_const(shown))
            if (result)
                result->close();
        QTRY_VERIFY(!window->resultWindowOpen());
        resultWindows = 0;
        // The last test's results are dropped unasked.
        TFileData::instance()->clear();
        window->newScan();
        QVERIFY(TFileData::instance()->groups.isEmpty());
    }

    void scanEndsAtTheResultWindow()
    {
        DialogScript script;
        window->addPath(tree.path("photos/copy"));
        window->addPath(tree.path("photos"));
        window->addPath(tree.path("docs"));
        QVERIFY(script.boxes().isEmpty());
        QSignalSpy ended(TControlUI::instance(), &TControlUI::onAllComplate);

        QTest::mouseClick(w<QPushButton>("btn_scan"), Qt::LeftButton);
        QCOMPARE(window->scanState(), int(MainWindow::StateScanning));
        QCOMPARE(w<QStackedWidget>("stackedWidget")->currentIndex(), 1);
        QCOMPARE(w<TAddButton>("btnAdd")->buttonState(), int(TAddButton::StopState));
        // The nested folder is scanned through its parent but stays listed.
        QCOMPARE(window->localFolders(),
                 (QStringList{tree.path("photos/copy"), tree.path("photos"), tree.path("docs")}));
        QCOMPARE(w<QListView>("listview_path")->model()->rowCount(), 3);

        QTRY_COMPARE_WITH_TIMEOUT(window->scanState(), int(MainWindow::StateFinished), 30000);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(resultWindows, 1);
        QVERIFY(!window->isVisible());

        TFileData* store = TFileData::instance();
        QHash<QString, QStringList> groups;
        {
            QReadLocker lock(&store->lock);
            groups = store->groups;
        }
        const QSet<QSet<QString>> expected{
            {tree.path("photos/beach.jpg"), tree.path("photos/copy/beach-copy.jpg")},
            {tree.path("docs/a.txt"), tree.path("docs/b.txt")}};
        QCOMPARE(asSets(groups), expected);

        const TControlUI* controller = TControlUI::instance();
        QCOMPARE(w<QLabel>("lab_progress")->text(), QString("100.00%"));
        QCOMPARE(w<QLabel>("lab_findNumber")->text(), QString::number(controller->foundCount));
        QCOMPARE(w<QLabel>("lab_findTime")->text(),
                 TControlUI::elapsedText(controller->elapsedSeconds));
        QCOMPARE(w<QPushButton>("btn_scan")->text(), QString("Show results"));
        QCOMPARE(w<TAddButton>("btnAdd")->buttonState(), int(TAddButton::NewScanState));
    }

    // Duplicate folders are counted again afterwards, by the files inside them.
    void folderGroupsAreRecounted()
    {
        LKPreferences::instance()->selection->scanDupDirectory = true;
        for (const char* folder : {"dirs/x", "dirs/y"}) {
            tree.file(QStringLiteral("%1/one.txt").arg(folder), QByteArray(3000, '1'));
            tree.file(QStringLiteral("%1/two.txt").arg(folder), QByteArray(7000, '2'));
        }
        window->addPath(tree.path("dirs"));
        QTest::mouseClick(w<QPushButton>("btn_scan"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(window->scanState(), int(MainWindow::StateFinished), 30000);
        LKPreferences::instance()->selection->scanDupDirectory = false;
        {
            TFileData* store = TFileData::instance();
            QReadLocker lock(&store->lock);
            QCOMPARE(store->dirGroups.size(), 1);
        }
        QTRY_COMPARE(w<QLabel>("lab_findNumber")->text(), QString("4"));
        QCOMPARE(w<QLabel>("lab_findSize")->text(), formatSize(20000));

        // The recount answers on its own, after the result window closes for example.
        w<QLabel>("lab_findNumber")->setText("0");
        window->updateStatistics();
        QTRY_COMPARE(w<QLabel>("lab_findNumber")->text(), QString("4"));
    }

    // A recount of folders on a share that stopped answering says the figures are unknown
    // instead of holding them; they come once the share answers again.
    void recountHeldByAShareSaysUnknown()
    {
        for (const char* folder : {"held/x", "held/y"})
            tree.file(QStringLiteral("%1/one.txt").arg(folder), QByteArray(3000, '1'));
        TFileData::instance()->addDirGroup(
            "D", {{tree.path("held/x"), 1, 3000}, {tree.path("held/y"), 1, 3000}});
        const DeadShareReads dead(tree.path("held"), 300);

        window->updateStatistics();
        QTRY_COMPARE_WITH_TIMEOUT(w<QLabel>("lab_findNumber")->text(), QString("unknown"), 10000);
        QCOMPARE(w<QLabel>("lab_findSize")->text(), QString("unknown"));
        StallingDisk::revive();
        QTRY_COMPARE_WITH_TIMEOUT(w<QLabel>("lab_findNumber")->text(), QString("2"), 10000);
        QCOMPARE(w<QLabel>("lab_findSize")->text(), formatSize(6000));
    }

    // The files counter covers every listed folder, not the last one walked.
    void scanWithoutDuplicates()
    {
        window->addPath(tree.path("many/3"));
        window->addPath(tree.path("many/4"));
        QTest::mouseClick(w<QPushButton>("btn_scan"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(window->scanState(), int(MainWindow::StateFinished), 30000);
        QCOMPARE(resultWindows, 0);
        QCOMPARE(w<QStackedWidget>("stackedWidget")->currentIndex(), 2);
        QVERIFY(!w<QPushButton>("btn_scan")->isEnabled());
        QCOMPARE(w<QLabel>("lab_fileNumber")->text(), QString("40"));
    }

    // A listed folder that went away is named when the scan ends, over the finished page.
    void unreachableFolderIsNamed()
    {
        const QString gone = tree.folder("unmounted");
        window->addPath(tree.path("many/5"));
        window->addPath(gone);
        QVERIFY(QDir(gone).removeRecursively());
        DialogScript script;
        QTest::mouseClick(w<QPushButton>("btn_scan"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(window->scanState(), int(MainWindow::StateFinished), 30000);
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().first().kind, QString("warning"));
        QVERIFY(script.boxes().first().text.endsWith("\n\n" + gone));
        QVERIFY(!script.boxes().first().text.contains(tree.path("many/5")));
        QCOMPARE(w<QStackedWidget>("stackedWidget")->currentIndex(), 2);
        QCOMPARE(w<QLabel>("lab_fileNumber")->text(), QString("20"));

        // The next scan starts with a clean slate.
        QTest::mouseClick(w<TAddButton>("btnAdd"), Qt::LeftButton);
        window->addPath(tree.path("many/5"));
        QTest::mouseClick(w<QPushButton>("btn_scan"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(window->scanState(), int(MainWindow::StateFinished), 30000);
        QCOMPARE(script.boxes().size(), 1);
    }

    // A listed folder on a share that stopped answering: another folder is added and Scan is
    // pressed while the window goes on painting; the scan covers the folders that answer and
    // names the share when it ends.
    void deadShareBesideLocalFolders()
    {
        const QString held = tree.folder("share/held");
        tree.file("share/held/a.txt", QByteArray(5000, 'a'));
        window->addPath(held);
        window->addPath(tree.path("many/5"));
        DeadShare share(tree.path("share"));
        share.kill();
        const int usualBound = TaskPools::readBoundMs();
        TaskPools::setReadBoundMs(300);
        const auto bound = qScopeGuard([usualBound] { TaskPools::setReadBoundMs(usualBound); });
        DialogScript script;

        QSignalSpy unreachable(TControlUI::instance(), &TControlUI::onRootUnavailable);
        GuiThreadGaps gaps;
        window->addPath(tree.path("docs"));
        // Listed as named, like a folder chosen; the scan says if it still does not answer.
        window->addPath(tree.path("share/other"));
        QTest::mouseClick(w<QPushButton>("btn_scan"), Qt::LeftButton);
        // Measured until the scan has given up on the share; its end's own work is not.
        QTRY_COMPARE_WITH_TIMEOUT(unreachable.count(), 2, 10000);
        QVERIFY2(gaps.longestMs() <= 100, qPrintable(QString::number(gaps.longestMs())));
        QTRY_COMPARE_WITH_TIMEOUT(window->scanState(), int(MainWindow::StateFinished), 30000);
        QVERIFY(!share.fired());
        QCOMPARE(StallingDisk::guiThreadCalls(), QStringList());

        QCOMPARE(window->localFolders(), (QStringList{held, tree.path("many/5"), tree.path("docs"),
                                                      tree.path("share/other")}));
        QCOMPARE(script.boxes().size(), 1);
        QVERIFY(
            script.boxes().first().text.endsWith("\n\n" + held + "\n" + tree.path("share/other")));
        QCOMPARE(resultWindows, 1);
        TFileData* store = TFileData::instance();
        QReadLocker lock(&store->lock);
        QCOMPARE(asSets(store->groups),
                 (QSet<QSet<QString>>{{tree.path("docs/a.txt"), tree.path("docs/b.txt")}}));
    }

    void stopEndsTheScan()
    {
        window->addPath(tree.path("many"));
        window->addPath(tree.path("docs"));
        QSignalSpy ended(TControlUI::instance(), &TControlUI::onAllComplate);
        QTest::mouseClick(w<QPushButton>("btn_scan"), Qt::LeftButton);
        QTest::mouseClick(w<TAddButton>("btnAdd"), Qt::LeftButton);
        QCOMPARE(window->scanState(), int(MainWindow::StateFinished));
        QCOMPARE(w<TAddButton>("btnAdd")->buttonState(), int(TAddButton::NewScanState));
        const QString filesShown = w<QLabel>("lab_fileNumber")->text();
        QTRY_COMPARE(ended.count(), 1);
        QTest::qWait(100);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(window->scanState(), int(MainWindow::StateFinished));
        // Figures already on their way when Stop was pressed may still be shown; none is reset.
        QVERIFY(w<QLabel>("lab_fileNumber")->text().toInt() >= filesShown.toInt());
        // Stopped in the walk, before any share of the scan could be told or anything compared:
        // the page shown says it was stopped, not that nothing was found.
        QCOMPARE(w<QStackedWidget>("stackedWidget")->currentWidget()->objectName(),
                 QString("page_2"));
        QVERIFY(w<QLabel>("lab_progress")->isVisible());
        QCOMPARE(w<QLabel>("lab_progress")->text(), QString("Stopped"));

        // "New Scan" brings the empty list back, and the next scan runs as usual.
        QTest::mouseClick(w<TAddButton>("btnAdd"), Qt::LeftButton);
        QCOMPARE(window->scanState(), int(MainWindow::StateIdle));
        QCOMPARE(w<QListView>("listview_path")->model()->rowCount(), 0);
        QVERIFY(!TFileData::instance()->hasResults());
        window->addPath(tree.path("docs"));
        QTest::mouseClick(w<QPushButton>("btn_scan"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(window->scanState(), int(MainWindow::StateFinished), 30000);
        QCOMPARE(resultWindows, 1);
    }

    // A stop in the middle of matching leaves the progress reached on the page, though the
    // stopped step's last report says nothing was done.
    void stopKeepsTheProgressReached()
    {
        // One pair is read slowly, one is held until the stop: the others are matched before.
        for (int i = 0; i < 6; ++i)
            for (const char* copy : {"a", "b"})
                tree.file(QStringLiteral("stopped/%1/%2.bin").arg(copy).arg(i),
                          QByteArray(100 + i, char('0' + i)));
        tree.file("stopped/pause/a.bin", QByteArray(200, 'p'));
        tree.file("stopped/pause/b.bin", QByteArray(200, 'p'));
        tree.file("stopped/hold/a.bin", QByteArray(50, 'h'));
        tree.file("stopped/hold/b.bin", QByteArray(50, 'h'));
        static std::atomic<bool> released{false};
        released = false;
        DuplicateFileFinder::setBlockReadHook([](const QString& path) {
            if (path.contains(QLatin1String("/pause/")))
                QThread::msleep(150);
            QElapsedTimer safety;
            safety.start();
            while (path.contains(QLatin1String("/hold/")) && !released && safety.elapsed() < 20000)
                QThread::msleep(2);
        });
        LKPreferences* preferences = LKPreferences::instance();
        const auto method = preferences->selection->scanMethod;
        preferences->selection->scanMethod = LKSelectionPreferences::scanAllContent;

        TControlUI* controller = TControlUI::instance();
        QString shownAtStop;
        auto stopping = connect(controller, &TControlUI::processChange, this, [&](double value) {
            if (!shownAtStop.isEmpty() || controller->currentStatus != TControlUI::DuplicateFile ||
                value <= 0.0 || value >= 100.0)
                return;
            QTest::mouseClick(w<TAddButton>("btnAdd"), Qt::LeftButton);
            shownAtStop = w<QLabel>("lab_progress")->text();
            released = true;
        });
        QSignalSpy ended(controller, &TControlUI::onAllComplate);
        window->addPath(tree.path("stopped"));
        QTest::mouseClick(w<QPushButton>("btn_scan"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 30000);
        disconnect(stopping);
        released = true;
        DuplicateFileFinder::setBlockReadHook(nullptr);
        preferences->selection->scanMethod = method;
        QTRY_VERIFY(!controller->tasksRunning());

        QVERIFY2(shownAtStop.startsWith("Stopped at ") && !shownAtStop.endsWith(" 0.00%"),
                 qPrintable(shownAtStop));
        QCOMPARE(window->scanState(), int(MainWindow::StateFinished));
        QCOMPARE(w<QLabel>("lab_progress")->text(), shownAtStop);
        QTRY_VERIFY(w<RoundProgressBar>("progressBar")->value() > 0.0f);
    }

    void cleanupTestCase() { delete window; }
};

TESSARO_TEST_MAIN(TestMainWindowScan)
#include "tst_MainWindowScan.moc"
