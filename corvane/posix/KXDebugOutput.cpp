/*
 * Hands debug text to a replaceable process-wide handler kept behind a mutex, and falls back to
 * standard error when KX_DEBUG_OUTPUT is set.
 */
#include "KXDebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace Kolvex {

namespace {
std::mutex& handlerMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void(const std::string&)>& handler()
{
    static std::function<void(const std::string&)> current;
    return current;
}
} // namespace

void KXDebugOutput::Write(const std::string& text)
{
    // The handler is copied under the lock and called outside it, so a handler may itself call
    // Write or SetHandler without deadlocking.
    std::function<void(const std::string&)> current;
    {
        std::lock_guard<std::mutex> lock(handlerMutex());
        current = handler();
    }
    if (current) {
        current(text);
        return;
    }
    // Read once, on the first Write that finds no handler.
    static const bool toStandardError = std::getenv("KX_DEBUG_OUTPUT") != nullptr;
    if (toStandardError)
        std::fwrite(text.data(), 1, text.size(), stderr);
}

void KXDebugOutput::SetHandler(std::function<void(const std::string&)> newHandler)
{
    std::lock_guard<std::mutex> lock(handlerMutex());
    handler() = std::move(newHandler);
}

} // namespace Kolvex
