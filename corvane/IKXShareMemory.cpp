/*
 * Builds the POSIX shared memory block and turns a block whose size came out 0 into an empty
 * pointer.
 */
#include "IKXShareMemory.h"

#include "KXShareMemoryPosix.h"

namespace Kolvex {

std::shared_ptr<IKXShareMemory> IKXShareMemory::MallocShareMemory(const std::string& name,
                                                                  unsigned int size)
{
    auto memory = std::make_shared<KXShareMemoryPosix>(name, size);
    // A size of 0 covers both a request for 0 bytes and a block that could not be made or opened.
    if (memory->GetSize() == 0)
        return nullptr;
    return memory;
}

} // namespace Kolvex
