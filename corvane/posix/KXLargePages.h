#pragma once

#include <cstddef>

namespace Kolvex {

// Asks the kernel to back a large, freshly allocated block with large pages. On some hosts
// faulting in a big result page by page costs more than computing it; this keeps the cost per
// byte of big buffers the same as that of small ones. Only advice: nothing changes if refused.
class KXLargePages
{
public:
    static void Advise(void* block, size_t length);
};

} // namespace Kolvex
