/*
 * Gives the library's fixed name as a string literal, which lives for the whole program.
 */
#include "KXLibrary.h"

namespace Kolvex {

const char* KXLibraryName()
{
    return "corvane";
}

} // namespace Kolvex
