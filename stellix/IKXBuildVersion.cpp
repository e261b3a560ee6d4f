/*
 * Decides whether a running version is current against this released one, by comparing the texts
 * first and then the versions component by component.
 */
#include "IKXBuildVersion.h"

#include "IKXProductMeta.h"

namespace Kolvex {

bool IKXBuildVersion::IsUpdateToDate(const std::string& runningVersion) const
{
    const std::string released = GetVersion();
    if (released == runningVersion)
        return true;
    using Component = int (*)(const std::string&);
    const Component components[] = {
        &IKXProductMeta::GetMajorVersion, &IKXProductMeta::GetMinorVersion,
        &IKXProductMeta::GetPatchVersion, &IKXProductMeta::GetBuildVersion};
    // The first difference decides: running 1.2.10 against released 1.3.0 stops at minor 3 > 2 and
    // gives false.
    for (const Component component : components) {
        const int ours = component(runningVersion);
        const int theirs = component(released);
        if (theirs > ours)
            return false;
        if (ours > theirs)
            return true;
    }
    return true;
}

} // namespace Kolvex
