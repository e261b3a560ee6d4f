#pragma once

#include "IKXBuildVersion.h"

#include <memory>
#include <string>

// A released version with just a version text and release notes, for window tests that need
// no update service behind them.
class FakeBuildVersion : public Kolvex::IKXBuildVersion
{
public:
    FakeBuildVersion(std::string version, std::string notes)
        : m_version(std::move(version)), m_notes(std::move(notes))
    {
    }

    static std::shared_ptr<const Kolvex::IKXBuildVersion> Make(std::string version,
                                                               std::string notes)
    {
        return std::make_shared<FakeBuildVersion>(std::move(version), std::move(notes));
    }

    std::string GetVersion() const override { return m_version; }
    std::string GetUpdateContent() const override { return m_notes; }
    std::shared_ptr<const Kolvex::IKXDateTime> GetPublishTime() const override { return {}; }
    std::string GetDownloadURL() const override { return {}; }
    bool IsSkipped() const override { return false; }
    void Skip() const override {}
    std::string GetSha256() const override { return {}; }

private:
    std::string m_version;
    std::string m_notes;
};
