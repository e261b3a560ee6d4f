#include "NubiloExport.h"

// The cloud library's classes arrive one by one; this keeps the target non-empty meanwhile.
NUBILO_EXPORT const char* nubiloLibraryName()
{
    return "nubilo";
}
