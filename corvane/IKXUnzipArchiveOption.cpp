/*
 * Makes no option object, so it always returns empty.
 */
#include "IKXUnzipArchiveOption.h"

namespace Kolvex {

std::shared_ptr<IKXUnzipArchiveOption> IKXUnzipArchiveOption::MallocUnzipArchiveOption()
{
    return nullptr;
}

} // namespace Kolvex
