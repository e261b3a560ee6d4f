#pragma once

#include "CorvaneExport.h"

namespace Kolvex {

// The library's name as the loader sees it; lets a caller check that the right build is linked.
CORVANE_EXPORT const char* KXLibraryName();

} // namespace Kolvex
