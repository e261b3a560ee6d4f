/*
 * Holds one released version's fields as given at construction and hands them back unchanged. Only
 * the skip state lives outside the object, in the shared settings under SkipVersionKey. So every
 * object with the same version string reads as skipped once any of them is skipped, and skipping
 * another version replaces the earlier one.
 */
#pragma once

#include "IKXBuildVersion.h"

namespace Kolvex {

class KXBuildVersion final : public IKXBuildVersion
{
public:
    KXBuildVersion(std::string version, std::string updateContent, std::string downloadURL,
                   std::shared_ptr<const IKXDateTime> publishTime, std::string sha256);

    std::string GetVersion() const override { return m_version; }
    std::string GetUpdateContent() const override { return m_updateContent; }
    std::shared_ptr<const IKXDateTime> GetPublishTime() const override { return m_publishTime; }
    std::string GetDownloadURL() const override { return m_downloadURL; }
    bool IsSkipped() const override;
    void Skip() const override;
    std::string GetSha256() const override { return m_sha256; }

    // The settings key of the skipped version.
    static const std::string SkipVersionKey;

private:
    std::string m_version;
    std::string m_updateContent;
    std::string m_downloadURL;
    std::shared_ptr<const IKXDateTime> m_publishTime;
    std::string m_sha256;
};

} // namespace Kolvex
