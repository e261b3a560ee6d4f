/*
 * Tests for the thread, event and critical-section wrappers, each slot making its own objects
 * through the Malloc factories. The thread slots follow one thread through its life: a wait before
 * Start fails and logs a message that KXDebugCapture records, Start runs the body on another
 * thread, and a second Start logs a message without running the body again. The event slot shows
 * that a successful Wait consumes the signal, and the section slot shows that the owner may enter
 * again while other threads are refused until every Enter has its Leave.
 */
#include "IKXCriticalSection.h"
#include "IKXError.h"
#include "IKXEvent.h"
#include "IKXThread.h"
#include "KXDebugCapture.h"
#include "TestMain.h"

#include <atomic>
#include <thread>

using namespace Kolvex;

namespace {
// Thread body with an untyped argument: the pointer must point to a std::atomic<int>, because it
// is incremented on the worker thread while the test reads it.
void addOne(void* counter)
{
    ++*static_cast<std::atomic<int>*>(counter);
}
} // namespace

class TestKXThreads : public QObject
{
    Q_OBJECT
private slots:
    void threadRunsItsBodyOnce()
    {
        // Made before the first Wait, so the message logged for waiting on a thread that was never
        // started is recorded.
        KXDebugCapture capture;
        std::atomic<int> runs{0};
        auto thread = IKXThread::MallocThread(addOne, &runs);
        QVERIFY(!thread->IsStarted());
        // Waiting on a thread that was never started is a failure, not a timeout, even with a zero
        // wait.
        QCOMPARE(thread->Wait(0), KXErrFailure);
        QVERIFY(!thread->IsFinished());
        QVERIFY(capture.contains("The thread doesn't start.\n"));

        thread->Start();
        QCOMPARE(thread->Wait(KXInfiniteTimeOut), KXErrSuccess);
        // A finished thread keeps answering Wait with success, so later waits never block.
        QCOMPARE(thread->Wait(0), KXErrSuccess);
        QVERIFY(thread->IsFinished());
        QVERIFY(thread->IsStarted());
        // Cleared so that the check below can only match the message from the second Start.
        capture.clear();
        thread->Start();
        QCOMPARE(thread->Wait(KXInfiniteTimeOut), KXErrSuccess);
        // A count of 1 shows that the second Start did not run the body again.
        QCOMPARE(runs.load(), 1);
        QVERIFY(capture.contains("The thread was started.\n"));
    }

    // The body runs even when nobody ever waits on the thread, and a running body shows as
    // not finished.
    void bodyRunsWithoutWaiting()
    {
        auto release = IKXEvent::MallocEvent();
        auto ran = IKXEvent::MallocEvent();
        // The lambda captures the two events by reference; they outlive the body because the final
        // Wait returns before the slot ends.
        auto thread = IKXThread::MallocThread([&] {
            ran->Set();
            release->Wait(KXInfiniteTimeOut);
        });
        thread->Start();
        QCOMPARE(ran->Wait(10000), KXErrSuccess);
        // The body is blocked on release, so a 20 ms wait must time out; the 10 s waits only leave
        // room for slow machines.
        QCOMPARE(thread->Wait(20), KXErrTimeout);
        QVERIFY(!thread->IsFinished());
        // Without this the body stays blocked and the last Wait times out.
        release->Set();
        QCOMPARE(thread->Wait(10000), KXErrSuccess);
    }

    void eventResetsItself()
    {
        auto event = IKXEvent::MallocEvent();
        QCOMPARE(event->Wait(0), KXErrTimeout);
        event->Set();
        QCOMPARE(event->Wait(0), KXErrSuccess);
        // Success followed by a timeout on the next Wait shows the signal was consumed by one
        // waiter.
        QCOMPARE(event->Wait(0), KXErrTimeout);

        // The 20 ms sleep makes the infinite Wait below start while the event is still unset, so
        // it has to be woken across threads.
        std::thread setter([&] {
            IKXThread::Sleep(20);
            event->Set();
        });
        QCOMPARE(event->Wait(KXInfiniteTimeOut), KXErrSuccess);
        setter.join();
    }

    void criticalSectionIsReentrant()
    {
        auto section = IKXCriticalSection::MallocCriticalSection();
        section->Enter();
        // The owner's TryEnter succeeds, so the section is now held twice and needs two Leave
        // calls.
        QVERIFY(section->TryEnter());
        // Each call tries from a new thread and leaves at once on success, so the main thread's
        // hold count is unchanged; join comes before took is read.
        auto otherTries = [&] {
            bool took = false;
            std::thread other([&] {
                took = section->TryEnter();
                if (took)
                    section->Leave();
            });
            other.join();
            return took;
        };
        QVERIFY(!otherTries());
        section->Leave();
        // One Leave still leaves one hold, so the other thread is refused until the second Leave.
        QVERIFY(!otherTries());
        section->Leave();
        QVERIFY(otherTries());
    }
};

TESSARO_TEST_MAIN(TestKXThreads)
#include "tst_KXThreads.moc"
