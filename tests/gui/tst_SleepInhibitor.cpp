#include "DialogScript.h"
#include "FakeLogind.h"
#include "FindWidget.h"
#include "LKPreferences.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "ResultForm.h"
#include "ResultWindowProbe.h"
#include "SleepInhibitor.h"
#include "TControlUI.h"
#include "TFileData.h"
#include "TUtils.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>

// The computer is kept awake through the login manager while a scan or a deletion runs, and
// let go when it ends. The login manager here is a fake on the test's own session bus.
class TestSleepInhibitor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        SleepInhibitor::setBus(QDBusConnection::sessionBus());
    }

    void heldForItsLifetime()
    {
        FakeLogind logind;
        QVERIFY(logind.isRunning());
        auto inhibitor = std::make_unique<SleepInhibitor>(SleepInhibitor::Scanning);
        QSignalSpy answered(inhibitor.get(), &SleepInhibitor::answered);
        QVERIFY(answered.wait());
        QCOMPARE(answered.first().first().toBool(), true);
        QVERIFY(inhibitor->isHeld());
        QCOMPARE(logind.calls.size(), 1);
        QCOMPARE(logind.calls.first().arguments,
                 (QStringList{"sleep:idle", "Tessaro", "Scanning for duplicates", "block"}));
        QVERIFY(!logind.released(0));
        inhibitor.reset();
        QTRY_VERIFY(logind.released(0));
    }

    // Let go before the answer came: the lock that arrives is dropped at once.
    void goneBeforeTheAnswer()
    {
        FakeLogind logind;
        delete new SleepInhibitor(SleepInhibitor::Scanning);
        QTRY_COMPARE(logind.calls.size(), 1);
        QTRY_VERIFY(logind.released(0));
    }

    // No login manager: a log line, and the run goes on.
    void withoutLoginManager()
    {
        LogCapture log;
        SleepInhibitor inhibitor(SleepInhibitor::Scanning);
        QSignalSpy answered(&inhibitor, &SleepInhibitor::answered);
        QVERIFY(answered.wait());
        QCOMPARE(answered.first().first().toBool(), false);
        QVERIFY(!inhibitor.isHeld());
        QVERIFY(log.contains("[SleepInhibitor]: The computer may sleep during the run, no "
                             "inhibitor lock: org.freedesktop.DBus.Error.NameHasNoOwner"));
    }

    // A deletion of one group, or of several with their progress shown, holds the lock until
    // it ends. Before the main window's test: the window takes the preferences with it.
    void heldWhileDeleting_data()
    {
        QTest::addColumn<int>("groups");
        QTest::newRow("one group") << 1;
        QTest::newRow("all selected, with progress") << 2;
    }
    void heldWhileDeleting()
    {
        QFETCH(int, groups);
        FakeLogind logind;
        TempTree tree;
        TFileData* store = TFileData::instance();
        store->clear();
        QStringList copies;
        for (int g = 0; g < groups; ++g) {
            QStringList group;
            for (int i = 0; i < 200; ++i)
                group << tree.fileOfSize(QStringLiteral("d%1/%2.txt").arg(g).arg(i), 10 + g);
            store->addGroup(md5HexUpper(group.first()), group);
            store->setSelected(md5HexUpper(group.first()), group.mid(1));
            copies << group;
        }
        LKPreferences::instance()->ignoreList->RemovealMethod =
            LKIgnoreListPreferences::removePermanently;
        TControlUI::instance()->isCloud = false;
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        DialogScript script;
        script.buttons << QMessageBox::Yes << QMessageBox::Yes;
        findWidget<QPushButton>(&form, "btn_delete")->click();
        QTRY_COMPARE(logind.calls.size(), 1);
        QCOMPARE(logind.calls.first().arguments.at(2), QString("Removing duplicates"));
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(copies.last()), 10000);
        QTRY_VERIFY(logind.released(0));
        QVERIFY(QFile::exists(copies.first()));
        QCOMPARE(logind.calls.size(), 1);
    }

    // A deletion that left files behind lets go of the lock, and hides its progress, before
    // the box that says so waits for the user; the box names the file and why it stayed.
    void releasedBeforeTheFailureBox_data()
    {
        QTest::addColumn<int>("groups");
        QTest::newRow("one group") << 1;
        QTest::newRow("all selected, with progress") << 2;
    }
    void releasedBeforeTheFailureBox()
    {
        QFETCH(int, groups);
        FakeLogind logind;
        TempTree tree;
        TFileData* store = TFileData::instance();
        store->clear();
        QString gone;
        for (int g = 0; g < groups; ++g) {
            QStringList group;
            for (int i = 0; i < 3; ++i)
                group << tree.fileOfSize(QStringLiteral("d%1/%2.txt").arg(g).arg(i), 10 + g);
            store->addGroup(md5HexUpper(group.first()), group);
            store->setSelected(md5HexUpper(group.first()), group.mid(1));
            gone = group.last();
        }
        LKPreferences::instance()->ignoreList->RemovealMethod =
            LKIgnoreListPreferences::removePermanently;
        TControlUI::instance()->isCloud = false;
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        QVERIFY(QFile::remove(gone));

        // What the user sees and holds at the moment the failure box opens.
        struct Watch : DialogScript
        {
            FakeLogind* logind = nullptr;
            int failureBoxes = 0;
            bool lockHeld = false;
            bool progressShown = false;
            QMessageBox::StandardButton message(TDialogs::Box box, const QString& title,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons) override
            {
                if (box == TDialogs::Box::Warning) {
                    ++failureBoxes;
                    for (QWidget* window : QApplication::topLevelWidgets())
                        if (qobject_cast<QProgressDialog*>(window) && window->isVisible())
                            progressShown = true;
                    // A real box runs an event loop of its own: the lock request and its answer
                    // get through while it waits, but nothing deleted later goes.
                    const auto spinUntil = [](const std::function<bool()>& done, int ms) {
                        QDeadlineTimer deadline(ms);
                        while (!done() && !deadline.hasExpired()) {
                            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                            QThread::msleep(5);
                        }
                        return done();
                    };
                    spinUntil([this] { return !logind->calls.isEmpty(); }, 5000);
                    lockHeld = !spinUntil([this] { return logind->released(0); }, 1000);
                }
                return DialogScript::message(box, title, text, buttons);
            }
        } script;
        script.logind = &logind;
        script.buttons << QMessageBox::Yes << QMessageBox::Yes;
        findWidget<QPushButton>(&form, "btn_delete")->click();
        QTRY_COMPARE_WITH_TIMEOUT(script.failureBoxes, 1, 10000);
        QCOMPARE(logind.calls.size(), 1);
        QVERIFY(!script.lockHeld);
        QVERIFY(!script.progressShown);
        const QString text = script.boxes().last().text;
        QVERIFY2(text.contains(gone.toHtmlEscaped()), qPrintable(text));
        QVERIFY2(text.contains("the file is gone"), qPrintable(text));
    }

    // The main window holds the lock in the scanning state and lets go in any other.
    void heldWhileScanning_data()
    {
        QTest::addColumn<int>("after");
        QTest::newRow("finished or stopped") << int(MainWindow::StateFinished);
        QTest::newRow("new scan") << int(MainWindow::StateIdle);
    }
    void heldWhileScanning()
    {
        QFETCH(int, after);
        FakeLogind logind;
        MainWindow window({QStringLiteral("tessaro")});
        window.setPageState(MainWindow::StateScanning);
        QTRY_COMPARE(logind.calls.size(), 1);
        QCOMPARE(logind.calls.first().arguments.at(2), QString("Scanning for duplicates"));
        QTest::qWait(20);
        QVERIFY(!logind.released(0));
        // Progress and a language change apply the same state again: still one lock.
        window.setPageState(MainWindow::StateScanning);
        QTest::qWait(20);
        QCOMPARE(logind.calls.size(), 1);
        window.setPageState(after);
        QTRY_VERIFY(logind.released(0));
    }
};

TESSARO_TEST_MAIN(TestSleepInhibitor)
#include "tst_SleepInhibitor.moc"
