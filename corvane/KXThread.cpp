/*
 * Runs one body, either a plain function with its argument or a std::function, on a thread of its
 * own through std::async, and tracks it through the returned future. Start launches only once,
 * Wait polls the future with a timeout, and the destructor waits with KXInfiniteTimeOut on a
 * started body.
 */
#include "KXThread.h"

#include "IKXError.h"
#include "IKXLogConfig.h"

#include <chrono>
#include <cstdint>

namespace Kolvex {

KXThread::KXThread(void (*body)(void*), void* argument) : m_bodyPointer(body), m_argument(argument)
{
}

KXThread::KXThread(std::function<void()> body) : m_body(std::move(body)) {}

KXThread::~KXThread()
{
    Wait(KXInfiniteTimeOut);
}

void KXThread::Start()
{
    if (m_run.valid()) {
        IKXLogConfig::Info("The thread was started.\n");
        return;
    }
    // Always on a thread of its own: a deferred launch would never run the body, since nobody
    // takes the result.
    if (m_bodyPointer) {
        void (*body)(void*) = m_bodyPointer;
        void* argument = m_argument;
        // The thread gets its own copies of the pointer and argument, not this.
        m_run = std::async(std::launch::async, [body, argument] { body(argument); });
    } else {
        m_run = std::async(std::launch::async, m_body);
    }
}

bool KXThread::IsStarted()
{
    return m_run.valid();
}

bool KXThread::IsFinished()
{
    // A zero wait only polls; a thread that never started counts as not finished.
    return Wait(0) == KXErrSuccess;
}

int KXThread::Wait(unsigned int milliseconds)
{
    if (!m_run.valid()) {
        IKXLogConfig::Info("The thread doesn't start.\n");
        return KXErrFailure;
    }
    switch (m_run.wait_for(std::chrono::milliseconds(uint64_t(milliseconds)))) {
    case std::future_status::ready:
        return KXErrSuccess;
    case std::future_status::timeout:
        return KXErrTimeout;
    default:
        return KXErrFailure;
    }
}

} // namespace Kolvex
