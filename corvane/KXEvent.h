/*
 * Declares an event built from a mutex, a condition variable and a flag. Several Set calls before
 * a Wait count as one.
 */
#pragma once

#include "IKXEvent.h"

#include <condition_variable>
#include <mutex>

namespace Kolvex {

class KXEvent final : public IKXEvent
{
public:
    int Wait(unsigned int milliseconds) override;
    void Set() override;

private:
    std::mutex m_mutex;
    std::condition_variable m_signalled;
    bool m_set = false;
};

} // namespace Kolvex
