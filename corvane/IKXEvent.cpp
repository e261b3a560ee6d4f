/*
 * Creates events through the interface and returns the KXEvent implementation behind it.
 */
#include "IKXEvent.h"

#include "KXEvent.h"

namespace Kolvex {

std::shared_ptr<IKXEvent> IKXEvent::MallocEvent()
{
    return std::make_shared<KXEvent>();
}

} // namespace Kolvex
