#include "KXStellixLibrary.h"
#include "KXLibrary.h"

namespace Kolvex {

const char* KXStellixLibraryName()
{
    // Stellix sits on Corvane; touching it here keeps the link honest.
    return KXLibraryName()[0] ? "stellix" : "";
}

} // namespace Kolvex
