/*
 * Implements an auto-reset event. Wait returns once Set has run and consumes the flag, and a Set
 * made before any Wait lets the next Wait return at once.
 */
#include "KXEvent.h"

#include "IKXError.h"

#include <chrono>

namespace Kolvex {

int KXEvent::Wait(unsigned int milliseconds)
{
    std::unique_lock lock(m_mutex);
    if (milliseconds == KXInfiniteTimeOut) {
        m_signalled.wait(lock, [this] { return m_set; });
    } else if (!m_signalled.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                     [this] { return m_set; })) {
        return KXErrTimeout;
    }
    m_set = false;
    return KXErrSuccess;
}

void KXEvent::Set()
{
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_signalled.notify_one();
}

} // namespace Kolvex
