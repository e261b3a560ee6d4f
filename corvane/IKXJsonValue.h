#pragma once

#include "CorvaneExport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kolvex {

class IKXData;
class IKXError;

// A JSON value. Whatever it hands out is a deep copy and whatever it stores is copied, so a
// nested member is changed by getting it, changing the copy and setting it back. Byte data is
// kept as a string of base64 text followed by the byte 0x7F (a data member).
//
// The key getters never throw: a missing member, a member of the wrong kind or a value that is
// not an object gives the default. The As... conversions and the setters keep the JSON
// library's behaviour and throw std::exception on a value of the wrong kind.
class CORVANE_EXPORT IKXJsonValue
{
public:
    // Element `index` of the array member `key`; empty when there is none.
    virtual std::shared_ptr<const IKXJsonValue> GetArrayObject(std::string key, int index) const;
    virtual std::shared_ptr<IKXJsonValue> Copy() const = 0;
    virtual bool IsEmpty() const = 0;
    virtual bool IsNull() const = 0;
    virtual bool IsBool() const = 0;
    virtual bool IsInt() const = 0;
    virtual bool IsInt64() const = 0;
    virtual bool IsUInt() const = 0;
    virtual bool IsUInt64() const = 0;
    virtual bool IsIntegral() const = 0;
    virtual bool IsDouble() const = 0;
    virtual bool IsNumeric() const = 0;
    virtual bool IsString() const = 0;
    virtual bool IsArray() const = 0;
    virtual bool IsData() const = 0;
    virtual bool IsObject() const = 0;
    virtual unsigned int GetSize() const = 0;
    virtual std::string AsString() const = 0;
    virtual std::shared_ptr<const IKXData> AsData() const = 0;
    virtual int AsInt() const = 0;
    virtual unsigned int AsUInt() const = 0;
    virtual int64_t AsInt64() const = 0;
    virtual uint64_t AsUInt64() const = 0;
    virtual float AsFloat() const = 0;
    virtual double AsDouble() const = 0;
    virtual bool AsBool() const = 0;
    // True when the member exists and is not null, [] or {}.
    virtual bool HasKey(const std::string& key) const = 0;
    virtual std::vector<std::string> GetMemberNames() const = 0;
    virtual std::vector<std::shared_ptr<IKXJsonValue>> GetMembers() const = 0;
    virtual std::shared_ptr<const IKXJsonValue> GetArrayItem(int index) const = 0;
    virtual std::shared_ptr<const IKXJsonValue> GetValue(const std::string& key) const = 0;
    virtual bool AppendValue(std::shared_ptr<const IKXJsonValue> value) = 0;
    virtual bool AppendValue(const IKXJsonValue* value) = 0;
    virtual bool InsertValue(std::shared_ptr<const IKXJsonValue> value, int index) = 0;
    virtual bool InsertValue(const IKXJsonValue* value, int index) = 0;
    virtual void SetData(const std::string& key, const std::shared_ptr<const IKXData>& data) = 0;
    virtual void SetArray(const std::string& key,
                          const std::vector<std::shared_ptr<IKXJsonValue>>& items) = 0;
    virtual void SetArray(const std::string& key, const std::vector<IKXJsonValue*>& items) = 0;
    virtual void SetValue(const std::string& key,
                          const std::shared_ptr<const IKXJsonValue>& value) = 0;
    virtual void SetValue(const std::string& key, const IKXJsonValue* value) = 0;
    virtual void SetValueString(const std::string& key, const char* value) = 0;
    virtual void SetValueString(const std::string& key, const std::string& value) = 0;
    virtual void SetValueUInt64(const std::string& key, uint64_t value) = 0;
    virtual void SetValueInt64(const std::string& key, int64_t value) = 0;
    virtual void SetValueFloat(const std::string& key, float value) = 0;
    virtual void SetValueDouble(const std::string& key, double value) = 0;
    virtual void SetValueUInt(const std::string& key, unsigned int value) = 0;
    virtual void SetValueInt(const std::string& key, int value) = 0;
    virtual void SetValueBool(const std::string& key, bool value) = 0;
    virtual std::string ToJsonString() const = 0;
    virtual std::shared_ptr<const IKXError> WriteJsonFile(const std::string& path) const = 0;

    // With an empty key the value itself is tested and converted.
    std::string GetValueString(const std::string& key) const;
    int GetValueInt(const std::string& key) const;
    unsigned int GetValueUInt(const std::string& key) const;
    int64_t GetValueInt64(const std::string& key) const;
    uint64_t GetValueUInt64(const std::string& key) const;
    double GetValueDouble(const std::string& key) const;
    float GetValueFloat(const std::string& key) const;
    bool GetValueBool(const std::string& key) const;
    std::shared_ptr<const IKXData> GetData(const std::string& key) const;
    int GetArrayCount(const std::string& key) const;
    std::shared_ptr<const IKXJsonValue> operator[](const char* key) const;
    bool HasKey(const char* key) const;

    static std::shared_ptr<IKXJsonValue> JsonValueNull();
    static std::shared_ptr<IKXJsonValue> JsonValueInt(int value);
    static std::shared_ptr<IKXJsonValue> JsonValueUInt(unsigned int value);
    static std::shared_ptr<IKXJsonValue> JsonValueString(const std::string& value);
    static std::shared_ptr<IKXJsonValue> JsonValueInt64(int64_t value);
    static std::shared_ptr<IKXJsonValue> JsonValueUInt64(uint64_t value);
    static std::shared_ptr<IKXJsonValue> JsonValueBool(bool value);
    static std::shared_ptr<IKXJsonValue> JsonValueDouble(double value);
    static std::shared_ptr<IKXJsonValue> JsonValueData(std::shared_ptr<IKXData> data);
};

} // namespace Kolvex
