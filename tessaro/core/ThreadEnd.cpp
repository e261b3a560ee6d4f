/*
 * Under ThreadSanitizer, a release on the thread's address as it finishes pairs with an acquire on
 * that address before reuse; other builds make both calls empty.
 */
#include "ThreadEnd.h"

#include <QThread>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);

void ThreadEnd::markEnds(QThread* thread)
{
    QObject::connect(
        thread, &QThread::finished, thread, [thread] { __tsan_release(thread); },
        Qt::DirectConnection);
}

void ThreadEnd::takeEnd(const QThread* thread)
{
    __tsan_acquire(const_cast<QThread*>(thread));
}
#else
void ThreadEnd::markEnds(QThread*) {}

void ThreadEnd::takeEnd(const QThread*) {}
#endif
