#pragma once

#include "CorvaneExport.h"

#include <functional>
#include <memory>

namespace Kolvex {

// Runs one body once on another thread; the owner asks whether it has finished or waits for it
// with a time-out. Destroying a started thread waits for its body.
class CORVANE_EXPORT IKXThread
{
public:
    // Starts the body; a second start only logs.
    virtual void Start() = 0;
    // Stays true after the body has finished.
    virtual bool IsStarted() = 0;
    virtual bool IsFinished() = 0;
    // KXErrSuccess, KXErrTimeout, or KXErrFailure (also before Start). KXInfiniteTimeOut is
    // taken as that many milliseconds.
    virtual int Wait(unsigned int milliseconds) = 0;

    static std::shared_ptr<IKXThread> MallocThread(void (*body)(void*), void* argument);
    static std::shared_ptr<IKXThread> MallocThread(std::function<void()> body);
    static void Sleep(unsigned int milliseconds);
};

} // namespace Kolvex
