#pragma once

#include "CorvaneExport.h"

#include <memory>

namespace Kolvex {

// Options for making an archive. None are offered yet: the factory gives an empty pointer and
// the archive operations do not read it.
class CORVANE_EXPORT IKXZipArchiveOption
{
public:
    static std::shared_ptr<IKXZipArchiveOption> MallocZipArchiveOption();
};

} // namespace Kolvex
