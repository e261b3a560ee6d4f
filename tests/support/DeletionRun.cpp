/*
 * Runs the worker on a private thread and copies its finished tables into the returned value while
 * the caller's thread spins the event loop.
 */
#include "DeletionRun.h"

#include "TImageDeleteWorker.h"

#include <QTest>
#include <QThread>

DeletionRun DeletionRun::run(TImageDeleteWorker* worker, int cancelAt)
{
    DeletionRun outcome;
    QObject receiver;
    QThread thread;
    worker->moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, worker, &TImageDeleteWorker::doDelete);
    QObject::connect(worker, &TImageDeleteWorker::finished, &thread, &QThread::quit);
    // The receiver lives on the caller's thread, so the tables arrive queued and only while
    // qWaitFor runs the event loop.
    QObject::connect(worker, &TImageDeleteWorker::finished, &receiver,
                     [&outcome](Tables files, Tables dirs, Tables selected) {
                         outcome.files = files;
                         outcome.dirs = dirs;
                         outcome.selected = selected;
                         outcome.done = true;
                     });
    if (cancelAt > 0) {
        // The direct connection checks progress on the worker's thread; the cancel itself is
        // posted to the worker's queue instead of being called inline.
        QObject::connect(
            worker, &TImageDeleteWorker::progressChanged, worker,
            [worker, cancelAt](int value) {
                if (value == cancelAt)
                    QMetaObject::invokeMethod(worker, &TImageDeleteWorker::setCancelled,
                                              Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    }
    thread.start();
    [[maybe_unused]] const bool arrived =
        QTest::qWaitFor([&outcome] { return outcome.done; }, 10000 * TESSARO_TEST_TIME_FACTOR);
    thread.quit();
    thread.wait();
    return outcome;
}
