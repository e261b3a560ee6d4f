/*
 * Declares a non-copyable IKXThread built either from a plain function with its void* argument or
 * from a std::function. It keeps a std::future<void> member for the run that Start begins.
 */
#pragma once

#include "IKXThread.h"

#include <future>

namespace Kolvex {

class KXThread final : public IKXThread
{
public:
    KXThread(void (*body)(void*), void* argument);
    explicit KXThread(std::function<void()> body);
    ~KXThread();
    KXThread(const KXThread&) = delete;
    KXThread& operator=(const KXThread&) = delete;

    void Start() override;
    bool IsStarted() override;
    bool IsFinished() override;
    int Wait(unsigned int milliseconds) override;

private:
    void (*m_bodyPointer)(void*) = nullptr;
    void* m_argument = nullptr;
    std::future<void> m_run;
    std::function<void()> m_body;
};

} // namespace Kolvex
