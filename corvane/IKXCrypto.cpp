/*
 * Supplies the codec factory, which returns a new KXCrypto on every call.
 */
#include "IKXCrypto.h"

#include "KXCrypto.h"

namespace Kolvex {

std::shared_ptr<IKXCrypto> IKXCrypto::MallocCryto(const std::string&)
{
    return std::make_shared<KXCrypto>();
}

} // namespace Kolvex
