#pragma once

#include <string>

namespace Kolvex {

// The process-wide generator behind random names: seeded from the system's entropy, so names
// cannot be guessed from the start time, and safe to draw from on any thread.
class KXRandom
{
public:
    // `count` characters drawn uniformly from digits and ASCII letters.
    static std::string String(int count);
};

} // namespace Kolvex
