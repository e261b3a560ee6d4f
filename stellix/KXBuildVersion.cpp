/*
 * A released version as the update service describes it. Whether it is skipped is kept outside the
 * object, as one version string in the shared application settings: Skip writes that string and
 * IsSkipped compares against it.
 */
#include "KXBuildVersion.h"

#include "IKXAppSettings.h"
#include "IKXDateTime.h"

namespace Kolvex {

const std::string KXBuildVersion::SkipVersionKey = "KXSkipVersionKey";

KXBuildVersion::KXBuildVersion(std::string version, std::string updateContent,
                               std::string downloadURL,
                               std::shared_ptr<const IKXDateTime> publishTime, std::string sha256)
    : m_version(std::move(version)), m_updateContent(std::move(updateContent)),
      m_downloadURL(std::move(downloadURL)), m_publishTime(std::move(publishTime)),
      m_sha256(std::move(sha256))
{
}

bool KXBuildVersion::IsSkipped() const
{
    // A missing key reads as "", so no real version counts as skipped.
    return IKXAppSettings::Shared()->GetValueString(SkipVersionKey) == GetVersion();
}

void KXBuildVersion::Skip() const
{
    auto settings = IKXAppSettings::Shared();
    // This setter takes the value first and the key second.
    settings->SetValueString(GetVersion(), SkipVersionKey);
    // The choice is saved at once, so it holds in the next run.
    settings->Save();
}

} // namespace Kolvex
