/*
 * Holds the shared parts of the product record. MallocProductMeta makes a KXProductMeta. The
 * static readers ask KXProductMeta::VersionComponent for index 0 to 3, and the instance readers
 * apply them to the record's own version.
 */
#include "IKXProductMeta.h"

#include "KXProductMeta.h"

namespace Kolvex {

std::shared_ptr<IKXProductMeta> IKXProductMeta::MallocProductMeta(const std::string& productId)
{
    return std::make_shared<KXProductMeta>(productId);
}

int IKXProductMeta::GetMajorVersion(const std::string& version)
{
    return KXProductMeta::VersionComponent(version, 0);
}

int IKXProductMeta::GetMinorVersion(const std::string& version)
{
    return KXProductMeta::VersionComponent(version, 1);
}

int IKXProductMeta::GetPatchVersion(const std::string& version)
{
    return KXProductMeta::VersionComponent(version, 2);
}

int IKXProductMeta::GetBuildVersion(const std::string& version)
{
    return KXProductMeta::VersionComponent(version, 3);
}

std::string IKXProductMeta::GetDisplayName() const
{
    const std::string pretty = GetPrettyName();
    // Only an empty pretty name falls back to GetName.
    return pretty.empty() ? GetName() : pretty;
}

int IKXProductMeta::GetMajorVersion() const
{
    return GetMajorVersion(GetVersion());
}

int IKXProductMeta::GetMinorVersion() const
{
    return GetMinorVersion(GetVersion());
}

int IKXProductMeta::GetPatchVersion() const
{
    return GetPatchVersion(GetVersion());
}

int IKXProductMeta::GetBuildVersion() const
{
    return GetBuildVersion(GetVersion());
}

} // namespace Kolvex
