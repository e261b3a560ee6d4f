/*
 * Puts a recursive mutex behind IKXCriticalSection, so a thread may enter again while inside; each
 * Enter, and each TryEnter that returns true, needs one Leave.
 */
#pragma once

#include "IKXCriticalSection.h"

#include <mutex>

namespace Kolvex {

class KXCriticalSection final : public IKXCriticalSection
{
public:
    bool TryEnter() override { return m_mutex.try_lock(); }
    void Enter() override { m_mutex.lock(); }
    void Leave() override { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

} // namespace Kolvex
