/*
 * Declares the library's JSON value, a wrapper that owns one jsoncpp value and answers the
 * interface's questions about it. Type checks and scalar conversions forward straight to jsoncpp,
 * except that strings ending in the data mark count as data and not as strings. The static helpers
 * are public for use outside the class: Cast reaches the jsoncpp value behind an interface
 * pointer, DataText and DecodeData handle the data-mark encoding, and one writer and one reader
 * builder are shared.
 */
#pragma once

#include "IKXJsonValue.h"

#include <json/json.h>

namespace Kolvex {

class KXJsonValue final : public IKXJsonValue
{
public:
    KXJsonValue() = default;
    // Takes the value by value and moves it in, so passing an rvalue avoids a second copy of the
    // tree.
    explicit KXJsonValue(Json::Value value) : m_value(std::move(value)) {}

    std::shared_ptr<const IKXJsonValue> GetArrayObject(std::string key, int index) const override;
    std::shared_ptr<IKXJsonValue> Copy() const override;
    // Follows jsoncpp's empty(): true for null, [] and {}, while scalars such as 0 or "" are not
    // empty.
    bool IsEmpty() const override { return m_value.empty(); }
    bool IsNull() const override { return m_value.isNull(); }
    bool IsBool() const override { return m_value.isBool(); }
    // The integer checks test the range, not the stored type: 3.0 counts as an int, while
    // 2147483648 does not.
    bool IsInt() const override { return m_value.isInt(); }
    bool IsInt64() const override { return m_value.isInt64(); }
    bool IsUInt() const override { return m_value.isUInt(); }
    bool IsUInt64() const override { return m_value.isUInt64(); }
    bool IsIntegral() const override { return m_value.isIntegral(); }
    bool IsDouble() const override { return m_value.isDouble(); }
    bool IsNumeric() const override { return m_value.isNumeric(); }
    // A data value is also a jsoncpp string, so IsString and IsData never hold together.
    bool IsString() const override { return m_value.isString() && !IsDataValue(m_value); }
    bool IsArray() const override { return m_value.isArray(); }
    bool IsData() const override { return IsDataValue(m_value); }
    bool IsObject() const override { return m_value.isObject(); }
    // The item or member count for a container; jsoncpp gives 0 for scalars.
    unsigned int GetSize() const override { return m_value.size(); }
    std::string AsString() const override;
    std::shared_ptr<const IKXData> AsData() const override;
    // These conversions are jsoncpp's own and fail for out-of-range values; for example, AsInt on
    // 3000000000 does not wrap.
    int AsInt() const override { return m_value.asInt(); }
    unsigned int AsUInt() const override { return m_value.asUInt(); }
    int64_t AsInt64() const override { return m_value.asInt64(); }
    uint64_t AsUInt64() const override { return m_value.asUInt64(); }
    float AsFloat() const override { return m_value.asFloat(); }
    double AsDouble() const override { return m_value.asDouble(); }
    bool AsBool() const override { return m_value.asBool(); }
    bool HasKey(const std::string& key) const override;
    std::vector<std::string> GetMemberNames() const override;
    std::vector<std::shared_ptr<IKXJsonValue>> GetMembers() const override;
    std::shared_ptr<const IKXJsonValue> GetArrayItem(int index) const override;
    std::shared_ptr<const IKXJsonValue> GetValue(const std::string& key) const override;
    bool AppendValue(std::shared_ptr<const IKXJsonValue> value) override;
    bool AppendValue(const IKXJsonValue* value) override;
    bool InsertValue(std::shared_ptr<const IKXJsonValue> value, int index) override;
    bool InsertValue(const IKXJsonValue* value, int index) override;
    void SetData(const std::string& key, const std::shared_ptr<const IKXData>& data) override;
    void SetArray(const std::string& key,
                  const std::vector<std::shared_ptr<IKXJsonValue>>& items) override;
    void SetArray(const std::string& key, const std::vector<IKXJsonValue*>& items) override;
    void SetValue(const std::string& key,
                  const std::shared_ptr<const IKXJsonValue>& value) override;
    void SetValue(const std::string& key, const IKXJsonValue* value) override;
    void SetValueString(const std::string& key, const char* value) override;
    void SetValueString(const std::string& key, const std::string& value) override;
    void SetValueUInt64(const std::string& key, uint64_t value) override;
    void SetValueInt64(const std::string& key, int64_t value) override;
    void SetValueFloat(const std::string& key, float value) override;
    void SetValueDouble(const std::string& key, double value) override;
    void SetValueUInt(const std::string& key, unsigned int value) override;
    void SetValueInt(const std::string& key, int value) override;
    void SetValueBool(const std::string& key, bool value) override;
    std::string ToJsonString() const override;
    std::shared_ptr<const IKXError> WriteJsonFile(const std::string& path) const override;

    // The wrapped jsoncpp value, valid only while this object lives.
    const Json::Value& Raw() const { return m_value; }

    // The member named `key` when this is an object and the member is neither null, [] nor {}.
    // Inline: every key getter goes through it.
    const Json::Value* FindPresent(const std::string& key) const
    {
        if (!m_value.isObject())
            return nullptr;
        const Json::Value* member = m_value.find(key.data(), key.data() + key.size());
        // Empty here follows jsoncpp's empty() (null, [] or {}), so a zero or an empty-string
        // member still counts as present.
        return member && !member->empty() ? member : nullptr;
    }

    // The library's own value behind an interface pointer, or null for anything else.
    static const KXJsonValue* Cast(const IKXJsonValue* value);
    // True for a string of two or more characters whose last character is the data mark.
    static bool IsDataValue(const Json::Value& value);
    // The text a data member stores for these bytes.
    static std::string DataText(const IKXData& data);
    // Expects a value for which IsDataValue holds.
    static std::shared_ptr<const IKXData> DecodeData(const Json::Value& value);

    // Builders with jsoncpp's default settings, each made once and shared.
    static const Json::StreamWriterBuilder& WriterBuilder();
    static const Json::CharReaderBuilder& ReaderBuilder();

private:
    // The member named key, created as null when missing; writing through it turns a null value
    // into an object.
    Json::Value& Member(const std::string& key);

    // Null by default and the object's only state.
    Json::Value m_value;
};

} // namespace Kolvex
