#pragma once

#include "StellixExport.h"

namespace Kolvex {

// The library's name as the loader sees it; lets a caller check that the right build is linked.
STELLIX_EXPORT const char* KXStellixLibraryName();

} // namespace Kolvex
