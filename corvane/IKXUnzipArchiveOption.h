#pragma once

#include "CorvaneExport.h"

#include <memory>

namespace Kolvex {

// Options for extracting an archive. None are offered yet: the factory gives an empty pointer
// and the extraction does not read it.
class CORVANE_EXPORT IKXUnzipArchiveOption
{
public:
    static std::shared_ptr<IKXUnzipArchiveOption> MallocUnzipArchiveOption();
};

} // namespace Kolvex
