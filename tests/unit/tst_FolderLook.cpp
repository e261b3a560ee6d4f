#include "DeadShare.h"
#include "FolderLook.h"
#include "GuiThreadGaps.h"
#include "StallingDisk.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDir>

// Looks at folders for a window or a scan, which must never wait long on a share that stopped
// answering, nor pile up threads held by it.
class TestFolderLook : public QObject
{
    Q_OBJECT
private:
    TempTree tree;

private slots:
    void initTestCase()
    {
        QVERIFY(tree.isValid());
        tree.folder("a/b");
        tree.file("a/file.txt", "x");
        tree.symlink("link-to-a", tree.path("a"));
        tree.folder("share/in");
    }

    void answers_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("isDir");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("folder") << "a/b" << true << true << "a/b";
        QTest::newRow("through a link, spelt with dots")
            << "link-to-a/b/../." << true << true << "a";
        QTest::newRow("file") << "a/file.txt" << true << false << "a/file.txt";
        QTest::newRow("missing, kept as named") << "a/gone/./x" << false << false << "a/gone/x";
    }

    void answers()
    {
        QFETCH(QString, path);
        QFETCH(bool, exists);
        QFETCH(bool, isDir);
        QFETCH(QString, canonical);
        const FolderLook::Seen seen = FolderLook::look(tree.path(path), 5000);
        QVERIFY(seen.answered);
        QCOMPARE(seen.exists, exists);
        QCOMPARE(seen.isDir, isDir);
        QCOMPARE(seen.canonical, tree.path(canonical));
    }

    // A dead folder does not answer within the bound and holds only its own look; the window
    // paints meanwhile, the other folders answer, and looking again starts no second thread.
    void deadFolderDoesNotAnswer()
    {
        DeadShare share(tree.path("share"));
        share.kill();
        GuiThreadGaps gaps;
        const QList<FolderLook::Seen> seen =
            FolderLook::look({tree.path("share/in"), tree.path("a")}, 300);
        QVERIFY2(gaps.longestMs() <= 100, qPrintable(QString::number(gaps.longestMs())));
        QVERIFY(!seen[0].answered);
        QCOMPARE(seen[0].canonical, tree.path("share/in"));
        QVERIFY(seen[1].answered);
        QVERIFY(seen[1].isDir);

        QCOMPARE(StallingDisk::waitingCalls(), 1);
        QVERIFY(!FolderLook::look(tree.path("share/in"), 100).answered);
        QCOMPARE(StallingDisk::waitingCalls(), 1);
        QVERIFY(!share.fired());
        QCOMPARE(StallingDisk::guiThreadCalls(), QStringList());

        // Once the share answers, so does the look.
        share.answerAgain();
        QVERIFY(FolderLook::look(tree.path("share/in"), 5000).isDir);
    }
};

TESSARO_TEST_MAIN(TestFolderLook)
#include "tst_FolderLook.moc"
