#pragma once

#include "CorvaneExport.h"

#include <string>

namespace Kolvex {

// The temporary folder when the environment names none. A shared folder such as /tmp lets other
// users guess and take over names, so each user gets a folder of their own inside it.
class KXPrivateTmp
{
public:
    // `base`/corvane-<uid>/, made with mode 0700 when missing. "" when what is there is not a
    // real folder of this user with no access for others.
    CORVANE_EXPORT static std::string PrivateFolder(const std::string& base);
};

} // namespace Kolvex
