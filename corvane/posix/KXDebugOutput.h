#pragma once

#include "CorvaneExport.h"

#include <functional>
#include <string>

namespace Kolvex {

// Where the library's debugger output goes. Silent unless the environment variable
// KX_DEBUG_OUTPUT is set (then standard error), or a handler has been installed.
class KXDebugOutput
{
public:
    // Sends one piece of text as it stands.
    static void Write(const std::string& text);

    // Routes every later piece of text to the handler instead; an empty handler restores the
    // default. Meant for tests that check what the library reports.
    CORVANE_EXPORT static void SetHandler(std::function<void(const std::string&)> handler);
};

} // namespace Kolvex
