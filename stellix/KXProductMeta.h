#pragma once

#include "IKXProductMeta.h"

namespace Kolvex {

class IKXJsonValue;

// Keeps every field as a member of one JSON object, so a clone is one deep copy.
class KXProductMeta final : public IKXProductMeta
{
public:
    explicit KXProductMeta(const std::string& productId);

    std::string GetName() const override;
    std::string GetPrettyName() const override;
    std::string GetUUID() const override;
    std::string GetVersion() const override;
    std::string GetCopyright() const override;
    std::shared_ptr<const IKXData> GetIconData() const override;
    std::string GetCompanyName() const override;
    std::string GetHomeURL() const override;
    std::string GetBuyURL() const override;
    std::string GetSupportURL() const override;
    std::string GetManualURL() const override;
    std::string GetFAQURL() const override;
    std::string GetDownloadURL() const override;
    void SetName(const std::string& name) override;
    void SetPrettyName(const std::string& text) override;
    void SetUUID(const std::string& id) override;
    void SetVersion(const std::string& text) override;
    void SetCopyright(const std::string& text) override;
    void SetIconData(std::shared_ptr<const IKXData> data) override;
    void SetCompanyName(const std::string& text) override;
    void SetHomeURL(const std::string& url) override;
    void SetBuyURL(const std::string& url) override;
    void SetSupportURL(const std::string& url) override;
    void SetManualURL(const std::string& url) override;
    void SetFAQURL(const std::string& url) override;
    void SetDownloadURL(const std::string& url) override;
    std::shared_ptr<IKXProductMeta> Clone() const override;

    // The file name, without folder and extension, of the running program as the kernel names
    // it; "" when that cannot be read.
    static std::string ModuleBaseName();
    // Component `index` of a version text (see IKXProductMeta).
    static int VersionComponent(const std::string& version, size_t index);

private:
    std::string Get(const std::string& key) const;
    void Set(const std::string& key, const std::string& value);

    std::shared_ptr<IKXJsonValue> m_jsonValue;
};

} // namespace Kolvex
