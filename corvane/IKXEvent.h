#pragma once

#include "CorvaneExport.h"

#include <memory>

namespace Kolvex {

// An unnamed auto-reset event: a successful wait consumes the signal.
class CORVANE_EXPORT IKXEvent
{
public:
    // KXErrSuccess when signalled, KXErrTimeout when the time ran out, KXErrFailure when the
    // wait failed. KXInfiniteTimeOut waits without a limit.
    virtual int Wait(unsigned int milliseconds) = 0;
    // Releases one waiter, or the next wait.
    virtual void Set() = 0;

    static std::shared_ptr<IKXEvent> MallocEvent();
};

} // namespace Kolvex
