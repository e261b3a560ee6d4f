#pragma once

#include "CorvaneExport.h"

#include <string>

namespace Kolvex {

// Replaces a file's contents in one step. The new contents are staged under a name of their
// own beside the file, synced, and renamed over it: two processes replacing the same file each
// put a whole file in place, and a reader, a crash or a full disk never meets half a file. A
// link at the staging name is never followed, as the name is made new.
class KXReplaceFile
{
public:
    // False, with nothing left behind and the file unchanged, when any step fails.
    CORVANE_EXPORT static bool Write(const std::string& path, const std::string& contents);
};

} // namespace Kolvex
