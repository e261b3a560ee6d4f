/*
 * Makes no option object, so it always returns empty.
 */
#include "IKXZipArchiveOption.h"

namespace Kolvex {

std::shared_ptr<IKXZipArchiveOption> IKXZipArchiveOption::MallocZipArchiveOption()
{
    return nullptr;
}

} // namespace Kolvex
