#pragma once

#include "IKXAppSettings.h"

namespace Kolvex {

class KXAppSettings final : public IKXAppSettings
{
public:
    KXAppSettings();
    // Writes the settings a last time.
    ~KXAppSettings();
    KXAppSettings(const KXAppSettings&) = delete;
    KXAppSettings& operator=(const KXAppSettings&) = delete;

    bool HasKey(const std::string& key) const override;
    void SetValueBool(bool value, const std::string& key) override;
    bool GetValueBool(const std::string& key) const override;
    void SetValueInt(int value, const std::string& key) override;
    int GetValueInt(const std::string& key) const override;
    void SetValueString(const std::string& value, const std::string& key) override;
    std::string GetValueString(const std::string& key) const override;
    void SetValueDouble(double value, const std::string& key) override;
    double GetValueDouble(const std::string& key) const override;
    void SetValueFloat(float value, const std::string& key) override;
    float GetValueFloat(const std::string& key) const override;
    void SetValueInt64(int64_t value, const std::string& key) override;
    int64_t GetValueInt64(const std::string& key) const override;
    void SetDictionary(std::shared_ptr<IKXDictionary> dictionary, const std::string& key) override;
    std::shared_ptr<IKXDictionary> GetDictionary(const std::string& key) const override;
    void SetData(std::shared_ptr<const IKXData> data, const std::string& key) override;
    std::shared_ptr<const IKXData> GetData(const std::string& key) const override;
    void Save() override;
    void SetJsonValue(std::shared_ptr<const IKXJsonValue> value) override;
    std::shared_ptr<IKXJsonValue> GetJsonValue() const override;

    // The file's path; its folder is made when missing.
    static std::string SettingsPath();

private:
    // Fixed when the settings are first read: the program file may be replaced while it runs
    // (an upgrade), and its name then no longer leads to this program's folder.
    std::string m_path;
    std::shared_ptr<IKXJsonValue> m_json;
    // The file on disk could not be read as settings: keep it before it is first replaced.
    bool m_keepOriginal = false;
    // Something other than a regular file lies at m_path: it is left alone.
    bool m_refused = false;
};

} // namespace Kolvex
