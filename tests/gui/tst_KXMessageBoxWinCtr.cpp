/*
 * Drives the shared message box through its free functions and checks what a caller sees: the form
 * for each mix of heading and buttons, the single answer a press gives, and when the window object
 * goes away. Each test opens a box with ShowMessageBoxWin, reaches it through SharedMessageBoxWin,
 * and clicks buttons found by object name. It then flushes deferred deletes so that a window
 * released from its own slot is really destroyed. cleanup answers any box still open, so no test
 * inherits a shared box from the one before.
 */
#include "FindWidget.h"
#include "KXMessageBoxWinCtr.h"
#include "TestMain.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

class TestMessageBox : public QObject
{
    Q_OBJECT
private:
    // A QPointer goes null when the window object is destroyed, which lets tests tell a dropped
    // shared handle from a deleted window.
    static QPointer<KXMessageBoxWinCtr> box() { return SharedMessageBoxWin().get(); }

private slots:
    void cleanup()
    {
        // Pressing btn1 answers and releases the box the way a user would; the DeferredDelete
        // flush then destroys the window that was released from its own slot.
        if (auto shown = SharedMessageBoxWin())
            findWidget<QPushButton>(shown.get(), "btn1")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void formAndSizes_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("button1");
        QTest::addColumn<QString>("button2");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("answer");
        // With empty heading and buttons the box shows a single button labelled OK at 450x110; a
        // heading plus a second button gives 470x135. Clicking btn1 answers 0 and btn2 answers 1.
        QTest::newRow("plain, one OK") << ""
                                       << ""
                                       << "" << QSize(450, 110) << "OK" << 1 << 0;
        QTest::newRow("heading, Cancel and Retry")
            << "No Internet"
            << "Cancel"
            << "Retry" << QSize(470, 135) << "Cancel" << 2 << 1;
        QTest::newRow("heading, first button") << "No Internet"
                                               << "Cancel"
                                               << "Retry" << QSize(470, 135) << "Cancel" << 1 << 0;
    }
    void formAndSizes()
    {
        QFETCH(QString, heading);
        QFETCH(QString, button1);
        QFETCH(QString, button2);
        QFETCH(QSize, size);
        QFETCH(QString, firstText);
        QFETCH(int, pressed);
        QFETCH(int, answer);

        QList<int> answers;
        // The callback appends each code it gets, so the comparison below also proves it ran
        // exactly once.
        ShowMessageBoxWin(
            "Software Update", heading.toStdString(), "Text", [&](int code) { answers << code; },
            button1.toStdString(), button2.toStdString());
        QPointer<KXMessageBoxWinCtr> window = box();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->objectName(), QString("KXMessageBoxWinCtrClass"));
        QCOMPARE(window->windowTitle(), QString("Software Update"));
        // Size equal to both minimum and maximum means the box cannot be resized.
        QCOMPARE(window->size(), size);
        QCOMPARE(window->minimumSize(), size);
        QCOMPARE(window->maximumSize(), size);
        // Only these three flags are masked: the title bar stays and the close button is off, so a
        // button press is the only way to answer.
        QCOMPARE(window->windowFlags() &
                     (Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
                 Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        QCOMPARE(findWidget<QLabel>(window, "labelTitle")->isVisible(), !heading.isEmpty());
        QCOMPARE(findWidget<QLabel>(window, "labelContent")->text(), QString("Text"));
        QCOMPARE(findWidget<QPushButton>(window, "btn1")->text(), firstText);
        QPushButton* second = findWidget<QPushButton>(window, "btn2");
        QCOMPARE(second->isVisible(), !button2.isEmpty());

        // By the time click() returns, the answer has been delivered, the window is hidden and the
        // shared handle is cleared.
        findWidget<QPushButton>(window, pressed == 1 ? "btn1" : "btn2")->click();
        QCOMPARE(answers, QList<int>{answer});
        QVERIFY(!window->isVisible());
        QVERIFY(!SharedMessageBoxWin());
    }

    // A second show while a box is up reuses the same window, refills its text and replaces the
    // pending callback, so only the second callback fires.
    void secondShowRefillsAndDropsFirstCallback()
    {
        QList<QString> answers;
        ShowMessageBoxWin(
            "T", "", "first", [&](int) { answers << "first"; }, "", "");
        QPointer<KXMessageBoxWinCtr> first = box();
        ShowMessageBoxWin(
            "T", "", "second", [&](int) { answers << "second"; }, "", "");
        QCOMPARE(box(), first);
        QCOMPARE(findWidget<QLabel>(first, "labelContent")->text(), QString("second"));
        findWidget<QPushButton>(first, "btn1")->click();
        QCOMPARE(answers, QList<QString>{"second"});
    }

    // The button's slot drops the last handle to its own window: the window must outlive the
    // slot and go with the event loop.
    void answeredWindowIsDeletedLater()
    {
        // An empty callback is allowed; the press must still hide and release the box.
        ShowMessageBoxWin("T", "", "text", {}, "", "");
        QPointer<KXMessageBoxWinCtr> window = box();
        findWidget<QPushButton>(window, "btn1")->click();
        QVERIFY(!SharedMessageBoxWin());
        QVERIFY(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
    }

    // A callback that opens another box gets a box of its own that stays on screen.
    void callbackMayShowTheNextBox()
    {
        // The callback opens the next box from inside the press. After the first window's deferred
        // delete, the shared box must be the new one, still visible with its own text.
        ShowMessageBoxWin(
            "T", "", "first", [](int) { ShowMessageBoxWin("T", "", "next", {}, "", ""); }, "", "");
        findWidget<QPushButton>(box(), "btn1")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPointer<KXMessageBoxWinCtr> next = box();
        QVERIFY(next && next->isVisible());
        QCOMPARE(findWidget<QLabel>(next, "labelContent")->text(), QString("next"));
    }

    // Runs last: a window still open when the application quits is gone before the
    // application object is.
    void releasedWhenTheApplicationQuits()
    {
        ShowMessageBoxWin("T", "", "text", {}, "", "");
        QPointer<KXMessageBoxWinCtr> window = box();
        // A zero-delay timer fires once exec() has started the loop and quits it with code 0.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCOMPARE(QCoreApplication::exec(), 0);
        // No deferred-delete flush is done here: leaving the loop alone must have cleared the
        // handle and destroyed the window.
        QVERIFY(!SharedMessageBoxWin());
        QVERIFY(!window);
    }
};

TESSARO_TEST_MAIN(TestMessageBox)
#include "tst_KXMessageBoxWinCtr.moc"
