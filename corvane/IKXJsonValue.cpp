/*
 * Holds the non-virtual helpers of IKXJsonValue: typed key getters, array helpers and factories
 * that wrap a Json::Value in a KXJsonValue. Every typed getter goes through getByKey and supplies
 * three lambdas: a kind test and a converter for the raw Json::Value, plus a generic path built on
 * the virtual interface. An exact KXJsonValue is read in place through Raw and FindPresent. Any
 * other implementation is queried with HasKey and GetValue, which costs a copy of the member.
 */
#include "IKXJsonValue.h"

#include "IKXData.h"
#include "KXJsonValue.h"

#include <typeinfo>

namespace Kolvex {

namespace {
// The library's own values are read in place; any other implementation goes through its
// interface (HasKey, then a copy of the member).
const KXJsonValue* own(const IKXJsonValue* value)
{
    // typeid compares the exact dynamic type, so even a class derived from KXJsonValue takes the
    // generic path.
    return typeid(*value) == typeid(KXJsonValue) ? static_cast<const KXJsonValue*>(value) : nullptr;
}

template <typename T, typename Test, typename Convert, typename Generic>
T getByKey(const IKXJsonValue* self, const std::string& key, T fallback, Test test, Convert convert,
           Generic generic)
{
    if (const KXJsonValue* value = own(self)) {
        // An empty key means the value itself. A null result from FindPresent is treated as a
        // missing member.
        const Json::Value* member = key.empty() ? &value->Raw() : value->FindPresent(key);
        // The kind test runs before the converter, so a conversion that could throw on the wrong
        // kind only ever sees a matching kind.
        if (!member || !test(*member))
            return fallback;
        return convert(*member);
    }
    // On the generic path an empty key also tests and converts the value itself.
    if (key.empty())
        return generic(*self, fallback);
    // HasKey rejects null, [] and {} members, so those give the fallback without a copy being
    // made.
    if (!self->HasKey(key))
        return fallback;
    const std::shared_ptr<const IKXJsonValue> member = self->GetValue(key);
    return member ? generic(*member, fallback) : fallback;
}
} // namespace

std::shared_ptr<const IKXJsonValue> IKXJsonValue::GetArrayObject(std::string key, int index) const
{
    const std::shared_ptr<const IKXJsonValue> member = GetValue(key);
    // A negative index is rejected before the unsigned comparison. For example, index 3 in a
    // three-element array fails the size test and gives an empty result.
    if (!member || member->IsEmpty() || !member->IsArray() || index < 0 ||
        static_cast<unsigned int>(index) >= member->GetSize())
        return nullptr;
    return member->GetArrayItem(index);
}

std::string IKXJsonValue::GetValueString(const std::string& key) const
{
    return getByKey<std::string>(
        this, key, std::string(),
        [](const Json::Value& v) { return v.isString() && !KXJsonValue::IsDataValue(v); },
        [](const Json::Value& v) { return v.asString(); },
        [](const IKXJsonValue& v, std::string d) { return v.IsString() ? v.AsString() : d; });
}

int IKXJsonValue::GetValueInt(const std::string& key) const
{
    return getByKey<int>(
        this, key, 0, [](const Json::Value& v) { return v.isInt(); },
        [](const Json::Value& v) { return v.asInt(); },
        [](const IKXJsonValue& v, int d) { return v.IsInt() ? v.AsInt() : d; });
}

unsigned int IKXJsonValue::GetValueUInt(const std::string& key) const
{
    return getByKey<unsigned int>(
        this, key, 0u, [](const Json::Value& v) { return v.isUInt(); },
        [](const Json::Value& v) { return v.asUInt(); },
        [](const IKXJsonValue& v, unsigned int d) { return v.IsUInt() ? v.AsUInt() : d; });
}

// The 64-bit getters test the range of their own type, so no out-of-range conversion throws.
int64_t IKXJsonValue::GetValueInt64(const std::string& key) const
{
    return getByKey<int64_t>(
        this, key, 0, [](const Json::Value& v) { return v.isInt64(); },
        [](const Json::Value& v) { return static_cast<int64_t>(v.asInt64()); },
        [](const IKXJsonValue& v, int64_t d) { return v.IsInt64() ? v.AsInt64() : d; });
}

uint64_t IKXJsonValue::GetValueUInt64(const std::string& key) const
{
    return getByKey<uint64_t>(
        this, key, 0, [](const Json::Value& v) { return v.isUInt64(); },
        [](const Json::Value& v) { return static_cast<uint64_t>(v.asUInt64()); },
        [](const IKXJsonValue& v, uint64_t d) { return v.IsUInt64() ? v.AsUInt64() : d; });
}

double IKXJsonValue::GetValueDouble(const std::string& key) const
{
    return getByKey<double>(
        this, key, 0.0, [](const Json::Value& v) { return v.isDouble(); },
        [](const Json::Value& v) { return v.asDouble(); },
        [](const IKXJsonValue& v, double d) { return v.IsDouble() ? v.AsDouble() : d; });
}

float IKXJsonValue::GetValueFloat(const std::string& key) const
{
    // Any numeric kind is accepted, so an integer member 3 reads as 3.0f.
    return getByKey<float>(
        this, key, 0.0f, [](const Json::Value& v) { return v.isNumeric(); },
        [](const Json::Value& v) { return v.asFloat(); },
        [](const IKXJsonValue& v, float d) { return v.IsNumeric() ? v.AsFloat() : d; });
}

bool IKXJsonValue::GetValueBool(const std::string& key) const
{
    return getByKey<bool>(
        this, key, false, [](const Json::Value& v) { return v.isBool(); },
        [](const Json::Value& v) { return v.asBool(); },
        [](const IKXJsonValue& v, bool d) { return v.IsBool() ? v.AsBool() : d; });
}

std::shared_ptr<const IKXData> IKXJsonValue::GetData(const std::string& key) const
{
    using Result = std::shared_ptr<const IKXData>;
    // The fallback is an empty pointer, so a missing or non-data member gives no data.
    return getByKey<Result>(
        this, key, nullptr, [](const Json::Value& v) { return KXJsonValue::IsDataValue(v); },
        [](const Json::Value& v) { return KXJsonValue::DecodeData(v); },
        [](const IKXJsonValue& v, Result d) { return v.IsData() ? v.AsData() : d; });
}

int IKXJsonValue::GetArrayCount(const std::string& key) const
{
    const std::shared_ptr<const IKXJsonValue> member = GetValue(key);
    if (!member || member->IsEmpty() || !member->IsArray())
        return 0;
    const unsigned int size = member->GetSize();
    // An array whose single element is empty counts as holding no items. For example, a
    // one-element array whose element IsEmpty gives 0, not 1.
    if (size == 1 && member->GetArrayItem(0)->IsEmpty())
        return 0;
    return static_cast<int>(size);
}

std::shared_ptr<const IKXJsonValue> IKXJsonValue::operator[](const char* key) const
{
    // Members rejected by HasKey (missing, null, [] or {}) give an empty pointer here rather than
    // a copy.
    return HasKey(key) ? GetValue(key) : nullptr;
}

bool IKXJsonValue::HasKey(const char* key) const
{
    // A null char pointer gives false instead of building a std::string from it.
    return key ? HasKey(std::string(key)) : false;
}

std::shared_ptr<IKXJsonValue> IKXJsonValue::JsonValueNull()
{
    return std::make_shared<KXJsonValue>();
}

std::shared_ptr<IKXJsonValue> IKXJsonValue::JsonValueInt(int value)
{
    return std::make_shared<KXJsonValue>(Json::Value(value));
}

std::shared_ptr<IKXJsonValue> IKXJsonValue::JsonValueUInt(unsigned int value)
{
    return std::make_shared<KXJsonValue>(Json::Value(value));
}

std::shared_ptr<IKXJsonValue> IKXJsonValue::JsonValueString(const std::string& value)
{
    return std::make_shared<KXJsonValue>(Json::Value(value));
}

std::shared_ptr<IKXJsonValue> IKXJsonValue::JsonValueInt64(int64_t value)
{
    // The cast selects the 64-bit Json::Value constructor unambiguously, even where int64_t and
    // Json::Int64 are different integer types.
    return std::make_shared<KXJsonValue>(Json::Value(static_cast<Json::Int64>(value)));
}

std::shared_ptr<IKXJsonValue> IKXJsonValue::JsonValueUInt64(uint64_t value)
{
    return std::make_shared<KXJsonValue>(Json::Value(static_cast<Json::UInt64>(value)));
}

std::shared_ptr<IKXJsonValue> IKXJsonValue::JsonValueBool(bool value)
{
    return std::make_shared<KXJsonValue>(Json::Value(value));
}

std::shared_ptr<IKXJsonValue> IKXJsonValue::JsonValueDouble(double value)
{
    return std::make_shared<KXJsonValue>(Json::Value(value));
}

std::shared_ptr<IKXJsonValue> IKXJsonValue::JsonValueData(std::shared_ptr<IKXData> data)
{
    // Null or zero-length data gives the same value as JsonValueNull, not a data member.
    if (!data || data->GetLength() == 0)
        return std::make_shared<KXJsonValue>();
    // Non-empty data is stored as a string value built by KXJsonValue::DataText.
    return std::make_shared<KXJsonValue>(Json::Value(KXJsonValue::DataText(*data)));
}

} // namespace Kolvex
