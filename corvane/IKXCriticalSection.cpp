/*
 * Supplies the lock factory, which makes a new KXCriticalSection on every call.
 */
#include "IKXCriticalSection.h"

#include "KXCriticalSection.h"

namespace Kolvex {

std::shared_ptr<IKXCriticalSection> IKXCriticalSection::MallocCriticalSection()
{
    return std::make_shared<KXCriticalSection>();
}

} // namespace Kolvex
