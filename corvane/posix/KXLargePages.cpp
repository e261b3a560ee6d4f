#include "KXLargePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace Kolvex {

namespace {
const size_t largePage = size_t(2) << 20;
} // namespace

void KXLargePages::Advise(void* block, size_t length)
{
    if (!block || length < 2 * largePage)
        return;
    // Only whole large pages inside the block; the ends stay as they are.
    const auto begin = (reinterpret_cast<uintptr_t>(block) + largePage - 1) & ~(largePage - 1);
    const auto end = (reinterpret_cast<uintptr_t>(block) + length) & ~(largePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace Kolvex
