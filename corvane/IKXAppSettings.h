#pragma once

#include "CorvaneExport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kolvex {

class IKXData;
class IKXDictionary;
class IKXJsonValue;

// The process-wide settings file "configure.kxcfg" in the user's configuration folder, under
// the program's name. Read once, on the first Shared(); written whole by Save() and again when
// the process ends normally. Setters take the value first and the key second. A file that
// cannot be read as a JSON object counts as empty and is kept beside as "configure.kxcfg.bak"
// before it is first replaced; the file is always replaced whole, through a temporary file.
class CORVANE_EXPORT IKXAppSettings
{
public:
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void SetValueBool(bool value, const std::string& key) = 0;
    virtual bool GetValueBool(const std::string& key) const = 0;
    virtual void SetValueInt(int value, const std::string& key) = 0;
    virtual int GetValueInt(const std::string& key) const = 0;
    virtual void SetValueString(const std::string& value, const std::string& key) = 0;
    virtual std::string GetValueString(const std::string& key) const = 0;
    virtual void SetValueDouble(double value, const std::string& key) = 0;
    virtual double GetValueDouble(const std::string& key) const = 0;
    virtual void SetValueFloat(float value, const std::string& key) = 0;
    virtual float GetValueFloat(const std::string& key) const = 0;
    virtual void SetValueInt64(int64_t value, const std::string& key) = 0;
    virtual int64_t GetValueInt64(const std::string& key) const = 0;
    virtual void SetDictionary(std::shared_ptr<IKXDictionary> dictionary,
                               const std::string& key) = 0;
    // A copy: changes reach the settings only through SetDictionary.
    virtual std::shared_ptr<IKXDictionary> GetDictionary(const std::string& key) const = 0;
    virtual void SetData(std::shared_ptr<const IKXData> data, const std::string& key) = 0;
    virtual std::shared_ptr<const IKXData> GetData(const std::string& key) const = 0;
    virtual void Save() = 0;
    virtual void SetJsonValue(std::shared_ptr<const IKXJsonValue> value) = 0;
    // The settings object itself, not a copy.
    virtual std::shared_ptr<IKXJsonValue> GetJsonValue() const = 0;

    static std::shared_ptr<IKXAppSettings> Shared();
};

} // namespace Kolvex
