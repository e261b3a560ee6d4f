/*
 * Checks the shared progress window through its abstract KXProgressCtr handle: the fresh form,
 * busy and percentage bars, cancel, close and retranslation. SharedProgressCtr hands back the same
 * object until a shown window is closed; after that the next call makes a new hidden one.
 * KXProgressCtrWin::Shared exposes that window so child widgets can be looked up by object name.
 * cleanup closes the window, restores English and flushes deferred deletes, so each test starts
 * hidden and in English.
 */
#include "FindWidget.h"
#include "IKXLocalizationMgr.h"
#include "KXProgressCtrWin.h"
#include "TestMain.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

using namespace Kolvex;

class TestProgressWindow : public QObject
{
    Q_OBJECT
private:
    // A raw pointer: tests that must see the window destroyed wrap it in a QPointer.
    static KXProgressCtrWin* window() { return KXProgressCtrWin::Shared().get(); }

private slots:
    void cleanup()
    {
        SharedProgressCtr()->Close();
        IKXLocalizationMgr::SharedLocalizationMgr()->SetLanguageCode(KXLanguageCodeEnglish);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void freshWindowIsHiddenWithTheFormsValues()
    {
        std::shared_ptr<KXProgressCtr> progress = SharedProgressCtr();
        // While the window lives, repeated calls hand back the same instance.
        QCOMPARE(SharedProgressCtr(), progress);
        KXProgressCtrWin* win = window();
        // The abstract handle and the concrete window are the same QObject.
        QCOMPARE(qobject_cast<KXProgressCtr*>(win), progress.get());
        QCOMPARE(win->objectName(), QString("KXProgressCtrWinClass"));
        QVERIFY(!progress->IsVisible());
        QCOMPARE(win->minimumSize(), QSize(464, 107));
        QCOMPARE(win->maximumSize(), QSize(464, 107));
        // Before any call the bar shows the form's own value of 24, not 0.
        QCOMPARE(findWidget<QProgressBar>(win, "progressBar")->value(), 24);
        QCOMPARE(findWidget<QPushButton>(win, "cancelBtn")->text(), QString("Cancel"));
        // With no close button, cancelBtn is the user's only way out.
        QVERIFY(!(win->windowFlags() & Qt::WindowCloseButtonHint));
    }

    void busyAndDeterminateBars()
    {
        std::shared_ptr<KXProgressCtr> progress = SharedProgressCtr();
        QProgressBar* bar = findWidget<QProgressBar>(window(), "progressBar");
        // A maximum of 0 is how QProgressBar shows a busy indicator; the percentage text is hidden
        // with it.
        progress->SetDeterminate(false);
        QCOMPARE(bar->maximum(), 0);
        QVERIFY(!bar->isTextVisible());
        progress->SetDeterminate(true);
        progress->Show();
        // Going back to determinate restores the 0..100 range, so the text is a percentage: "0%",
        // then "57%" after SetValue(57).
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(bar->text(), QString("0%"));
        progress->SetValue(57);
        QCOMPARE(bar->text(), QString("57%"));
    }

    void cancelClosesFirstAndCallsBackOnce()
    {
        std::shared_ptr<KXProgressCtr> progress = SharedProgressCtr();
        progress->Show();
        QPointer<KXProgressCtrWin> win = window();
        int calls = 0;
        bool visibleDuringCallback = true;
        // The callback records whether the window was still visible and closes it again, showing
        // that a Close made from inside cancel is harmless.
        progress->SetCancelCallback([&] {
            ++calls;
            visibleDuringCallback = win->isVisible();
            SharedProgressCtr()->Close();
        });
        // With the test's own handle gone, the shared slot holds the last one, so the click
        // releases the window from inside its own slot.
        progress.reset();
        findWidget<QPushButton>(win, "cancelBtn")->click();
        QCOMPARE(calls, 1);
        QVERIFY(!visibleDuringCallback);
        // Cancel hid the window before calling back, ran the callback once, and left the shared
        // slot empty or holding a new window.
        QVERIFY(window() != win);
        // The slot dropped the last handle to its own window: it goes with the event loop.
        QVERIFY(win);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!win);
    }

    void closeAfterShowGivesAFreshWindow()
    {
        std::shared_ptr<KXProgressCtr> progress = SharedProgressCtr();
        progress->SetText("Downloading");
        progress->Show();
        progress->SetValue(80);
        // Close after Show clears the shared window at once.
        progress->Close();
        QVERIFY(!KXProgressCtrWin::Shared());
        std::shared_ptr<KXProgressCtr> next = SharedProgressCtr();
        QVERIFY(next != progress);
        QVERIFY(!next->IsVisible());
        // The new window starts from the form's values, not from the old window's text and value.
        QCOMPARE(findWidget<QProgressBar>(window(), "progressBar")->value(), 24);
        QCOMPARE(findWidget<QLabel>(window(), "title")->text(), QString("Checking for updates..."));
        // Calls on the released window stay on it.
        progress->SetText("old");
        // The old handle still drives its own released window, which the shared one never sees.
        QCOMPARE(findWidget<QLabel>(window(), "title")->text(), QString("Checking for updates..."));
    }

    void closeOfANeverShownWindowKeepsIt()
    {
        std::shared_ptr<KXProgressCtr> progress = SharedProgressCtr();
        // Closing a window that was never shown keeps it as the shared one.
        progress->Close();
        QCOMPARE(SharedProgressCtr(), progress);
    }

    void languageChangeRetranslatesCancel()
    {
        SharedProgressCtr()->Show();
        // Changing the language while the window is shown retranslates Cancel at once.
        IKXLocalizationMgr::SharedLocalizationMgr()->SetLanguageCode(KXLanguageCodeGerman);
        QCOMPARE(findWidget<QPushButton>(window(), "cancelBtn")->text(), QString("Abbrechen"));
    }
};

TESSARO_TEST_MAIN(TestProgressWindow)
#include "tst_KXProgressCtrWin.moc"
