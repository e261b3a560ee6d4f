/*
 * Provides factories for the concrete thread. Nothing runs until the caller calls Start on the
 * result. Sleep blocks only the calling thread.
 */
#include "IKXThread.h"

#include "KXThread.h"

#include <chrono>
#include <thread>

namespace Kolvex {

std::shared_ptr<IKXThread> IKXThread::MallocThread(void (*body)(void*), void* argument)
{
    return std::make_shared<KXThread>(body, argument);
}

std::shared_ptr<IKXThread> IKXThread::MallocThread(std::function<void()> body)
{
    return std::make_shared<KXThread>(std::move(body));
}

void IKXThread::Sleep(unsigned int milliseconds)
{
    // A value of 0 still yields to the scheduler without waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace Kolvex
