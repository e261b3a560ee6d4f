#pragma once

#include "StellixExport.h"

#include <memory>
#include <string>

namespace Kolvex {

class IKXData;

// What the base services know of the product they serve: its id (sent to the update service),
// its running version, its company (which chooses the update address), texts, web addresses and
// an icon. Made only by MallocProductMeta or Clone; holders copy and release the pointer.
class STELLIX_EXPORT IKXProductMeta
{
public:
    // The running program's file name without folder and extension, whatever SetName stored.
    virtual std::string GetName() const = 0;
    virtual std::string GetPrettyName() const = 0;
    virtual std::string GetUUID() const = 0;
    virtual std::string GetVersion() const = 0;
    virtual std::string GetCopyright() const = 0;
    // Empty when no icon was set.
    virtual std::shared_ptr<const IKXData> GetIconData() const = 0;
    virtual std::string GetCompanyName() const = 0;
    virtual std::string GetHomeURL() const = 0;
    virtual std::string GetBuyURL() const = 0;
    virtual std::string GetSupportURL() const = 0;
    virtual std::string GetManualURL() const = 0;
    virtual std::string GetFAQURL() const = 0;
    virtual std::string GetDownloadURL() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual void SetPrettyName(const std::string& text) = 0;
    virtual void SetUUID(const std::string& id) = 0;
    virtual void SetVersion(const std::string& text) = 0;
    virtual void SetCopyright(const std::string& text) = 0;
    virtual void SetIconData(std::shared_ptr<const IKXData> data) = 0;
    virtual void SetCompanyName(const std::string& text) = 0;
    virtual void SetHomeURL(const std::string& url) = 0;
    virtual void SetBuyURL(const std::string& url) = 0;
    virtual void SetSupportURL(const std::string& url) = 0;
    virtual void SetManualURL(const std::string& url) = 0;
    virtual void SetFAQURL(const std::string& url) = 0;
    virtual void SetDownloadURL(const std::string& url) = 0;
    // A new record with the same values; later changes to either do not reach the other.
    virtual std::shared_ptr<IKXProductMeta> Clone() const = 0;

    // The name shown to the user: the pretty name when one is set, else GetName(). The
    // executable's file name is a poor product name where programs are named in lower case.
    std::string GetDisplayName() const;

    static std::shared_ptr<IKXProductMeta> MallocProductMeta(const std::string& productId);

    // Component 0 to 3 of a dot-separated version text, 0 when missing. A piece is read as a
    // decimal number up to its first other character; a piece without digits gives 0 and a
    // number beyond the int range gives the nearest int, so a server's odd version text never
    // stops a comparison.
    static int GetMajorVersion(const std::string& version);
    static int GetMinorVersion(const std::string& version);
    static int GetPatchVersion(const std::string& version);
    static int GetBuildVersion(const std::string& version);
    int GetMajorVersion() const;
    int GetMinorVersion() const;
    int GetPatchVersion() const;
    int GetBuildVersion() const;
};

} // namespace Kolvex
