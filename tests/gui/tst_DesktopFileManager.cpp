#include "DesktopFileManager.h"
#include "DialogScript.h"
#include "FakeFileManager.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDBusConnection>
#include <QUrl>

// "Show in folder" asks the desktop's file manager to select the file, and opens the folder
// where none answers. The file manager here is a fake on the test's own session bus.
class TestDesktopFileManager : public QObject
{
    Q_OBJECT
private:
    TempTree tree;

private slots:
    void initTestCase()
    {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QVERIFY(tree.isValid());
    }

    void showItem_data()
    {
        QTest::addColumn<bool>("fileManager");
        QTest::addColumn<bool>("folderOpens");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("folderAsked");
        QTest::newRow("file manager selects it") << true << true << true << false;
        QTest::newRow("no file manager: the folder") << false << true << true << true;
        QTest::newRow("nothing answers") << false << false << false << true;
    }
    void showItem()
    {
        QFETCH(bool, fileManager);
        QFETCH(bool, folderOpens);
        QFETCH(bool, shown);
        QFETCH(bool, folderAsked);
        // A name a shell or an address would read otherwise.
        const QString file = tree.file("a b/#1 100%.jpg", "x");
        std::unique_ptr<FakeFileManager> manager;
        if (fileManager) {
            manager = std::make_unique<FakeFileManager>();
            QVERIFY(manager->isRunning());
        }
        DialogScript script;
        script.openUrlResult = folderOpens;
        QObject context;
        QList<bool> answers;
        DesktopFileManager::showItem(file, &context, [&answers](bool ok) { answers << ok; });
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers.first(), shown);
        if (manager) {
            QCOMPARE(manager->shown.size(), 1);
            QCOMPARE(manager->shown.first(), QStringList{QUrl::fromLocalFile(file).toString()});
            QCOMPARE(QUrl(manager->shown.first().first()).toLocalFile(), file);
        }
        QCOMPARE(script.asked.size(), folderAsked ? 1 : 0);
        if (folderAsked)
            QCOMPARE(QUrl(script.asked.first().text), QUrl::fromLocalFile(tree.path("a b")));
    }
};

TESSARO_TEST_MAIN(TestDesktopFileManager)
#include "tst_DesktopFileManager.moc"
