#pragma once

#include "CorvaneExport.h"

#include <memory>

namespace Kolvex {

// A process-local lock, re-entrant for the thread that holds it: each Enter (or successful
// TryEnter) needs its Leave.
class CORVANE_EXPORT IKXCriticalSection
{
public:
    // Never blocks.
    virtual bool TryEnter() = 0;
    virtual void Enter() = 0;
    virtual void Leave() = 0;

    static std::shared_ptr<IKXCriticalSection> MallocCriticalSection();
};

} // namespace Kolvex
