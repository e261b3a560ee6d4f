/*
 * Keeps a string-keyed store in one jsoncpp Json::Value. Setters assign a member by key, and
 * getters look it up through Present, which treats null, [] and {} as absent. Typed getters return
 * 0, false, empty or a default rect when the key is absent or jsoncpp cannot convert the member.
 * GetValueType sorts members by JSON type and, for objects, by shape: the objects written by
 * SetPair and SetRect read back as Pair and Rect, and other objects count as Dictionary. Arrays
 * and nested objects cross the interface only as KXJsonValue; other IKXJsonValue values are logged
 * and skipped.
 */
#include "KXDictionary.h"

#include "IKXLogConfig.h"
#include "KXJsonValue.h"

#include <cstring>

namespace Kolvex {

namespace {
// The same test as Present, applied to a named member of an object.
bool present(const Json::Value& object, const char* name)
{
    const Json::Value* member = object.find(name, name + std::strlen(name));
    return member && !member->empty();
}

// The member converted, or the fallback when the conversion is not possible.
template <typename T, typename Convert>
T convertOr(const Json::Value* member, T fallback, Convert convert)
{
    if (!member)
        return fallback;
    // jsoncpp's as* calls throw an exception derived from std::exception when a member cannot be
    // converted, for example asInt on "abc" or on 3e10.
    try {
        return convert(*member);
    } catch (const std::exception&) {
        return fallback;
    }
}
} // namespace

const Json::Value* KXDictionary::Present(const std::string& key) const
{
    if (key.empty() || !m_value.isObject())
        return nullptr;
    const Json::Value* member = m_value.find(key.data(), key.data() + key.size());
    // empty() holds for null, [] and {}, so a key set to an empty array or object reads as absent.
    return member && !member->empty() ? member : nullptr;
}

bool KXDictionary::HasKey(const std::string& key) const
{
    return Present(key) != nullptr;
}

KXDictionaryValueType KXDictionary::GetValueType(const std::string& key) const
{
    const Json::Value* member = Present(key);
    if (!member)
        return KXDictionaryValueTypeNone;
    // The order of these checks settles overlaps. Both 5 and 5.0 pass isInt and report Int; 3e9
    // fails isInt but passes isInt64; 2.5 reaches isNumeric and reports Number.
    if (member->isInt())
        return KXDictionaryValueTypeInt;
    if (member->isInt64())
        return KXDictionaryValueTypeInt64;
    if (member->isString())
        return KXDictionaryValueTypeString;
    if (member->isBool())
        return KXDictionaryValueTypeBool;
    if (member->isNumeric())
        return KXDictionaryValueTypeNumber;
    if (member->isArray())
        return KXDictionaryValueTypeArray;
    // At this point the member is a non-empty object, so find in present is allowed. A two-member
    // object without first and second gives None, not Dictionary.
    const Json::ArrayIndex size = member->size();
    if (size == 2) {
        return present(*member, "first") && present(*member, "second") ? KXDictionaryValueTypePair
                                                                       : KXDictionaryValueTypeNone;
    }
    if (size != 4)
        return KXDictionaryValueTypeDictionary;
    return present(*member, "x") && present(*member, "y") && present(*member, "w") &&
                   present(*member, "h")
               ? KXDictionaryValueTypeRect
               : KXDictionaryValueTypeDictionary;
}

std::vector<std::string> KXDictionary::GetAllKeys() const
{
    return m_value.isObject() ? m_value.getMemberNames() : std::vector<std::string>();
}

void KXDictionary::RemoveKey(const std::string& key)
{
    if (m_value.isNull())
        return;
    m_value.removeMember(key.c_str());
}

void KXDictionary::SetJsonValue(const std::string& key, const std::shared_ptr<IKXJsonValue>& value)
{
    // Only this library's KXJsonValue is stored. Any other value, null included, is logged, and
    // the key keeps its old content.
    if (const KXJsonValue* own = KXJsonValue::Cast(value.get())) {
        m_value[key] = own->Raw();
        return;
    }
    IKXLogConfig::Info("Warning, ignore %s", value ? value->ToJsonString().c_str() : "");
}

void KXDictionary::SetArray(const std::string& key,
                            const std::vector<std::shared_ptr<IKXJsonValue>>& items)
{
    Json::Value array(Json::arrayValue);
    for (const auto& item : items) {
        if (const KXJsonValue* own = KXJsonValue::Cast(item.get()))
            array.append(own->Raw());
        else
            IKXLogConfig::Info("Warning, ignore %s", item ? item->ToJsonString().c_str() : "");
    }
    // If no item was kept, null is stored, so the key then reads as absent.
    m_value[key] = array.empty() ? Json::Value() : std::move(array);
}

void KXDictionary::SetValueString(const std::string& key, const char* value)
{
    m_value[key] = Json::Value(value);
}

void KXDictionary::SetValueString(const std::string& key, const std::string& value)
{
    m_value[key] = Json::Value(value);
}

void KXDictionary::SetPair(const std::string& key, const std::pair<float, float>& value)
{
    Json::Value pair(Json::objectValue);
    pair["first"] = static_cast<double>(value.first);
    pair["second"] = static_cast<double>(value.second);
    m_value[key] = std::move(pair);
}

void KXDictionary::SetRect(const std::string& key, const KXDictionaryRect& value)
{
    Json::Value rect(Json::objectValue);
    rect["x"] = static_cast<double>(value.x);
    rect["y"] = static_cast<double>(value.y);
    rect["w"] = static_cast<double>(value.w);
    rect["h"] = static_cast<double>(value.h);
    m_value[key] = std::move(rect);
}

void KXDictionary::SetValueDouble(const std::string& key, double value)
{
    m_value[key] = Json::Value(value);
}

void KXDictionary::SetValueFloat(const std::string& key, float value)
{
    // The float is widened to double, so 0.1f is stored as about 0.10000000149.
    m_value[key] = Json::Value(static_cast<double>(value));
}

void KXDictionary::SetValueBool(const std::string& key, bool value)
{
    m_value[key] = Json::Value(value);
}

void KXDictionary::SetValueInt64(const std::string& key, int64_t value)
{
    m_value[key] = Json::Value(static_cast<Json::Int64>(value));
}

void KXDictionary::SetValueInt(const std::string& key, int value)
{
    m_value[key] = Json::Value(value);
}

int KXDictionary::GetValueInt(const std::string& key) const
{
    // A missing key or an unconvertible member gives 0. A stored 2.9 truncates to 2, and true
    // gives 1.
    return convertOr(Present(key), 0, [](const Json::Value& v) { return v.asInt(); });
}

int64_t KXDictionary::GetValueInt64(const std::string& key) const
{
    return convertOr<int64_t>(Present(key), 0,
                              [](const Json::Value& v) { return int64_t(v.asInt64()); });
}

bool KXDictionary::GetValueBool(const std::string& key) const
{
    // Nonzero numbers read as true, and a string cannot convert, so it gives false.
    return convertOr(Present(key), false, [](const Json::Value& v) { return v.asBool(); });
}

std::string KXDictionary::GetValueString(const std::string& key) const
{
    // Only a genuine string is returned; a number under the key gives an empty string, not its
    // text.
    if (GetValueType(key) != KXDictionaryValueTypeString)
        return std::string();
    return Present(key)->asString();
}

std::pair<float, float> KXDictionary::GetPair(const std::string& key) const
{
    if (GetValueType(key) != KXDictionaryValueTypePair)
        return {0.0f, 0.0f};
    const Json::Value& pair = *Present(key);
    auto read = [](const Json::Value& v) { return v.asFloat(); };
    // The type check guarantees that both members exist, so the addresses passed to convertOr
    // point at real members.
    return {convertOr(&pair["first"], 0.0f, read), convertOr(&pair["second"], 0.0f, read)};
}

KXDictionaryRect KXDictionary::GetRect(const std::string& key) const
{
    KXDictionaryRect rect;
    if (GetValueType(key) != KXDictionaryValueTypeRect)
        return rect;
    const Json::Value& object = *Present(key);
    auto read = [](const Json::Value& v) { return v.asFloat(); };
    rect.x = convertOr(&object["x"], 0.0f, read);
    rect.y = convertOr(&object["y"], 0.0f, read);
    rect.w = convertOr(&object["w"], 0.0f, read);
    rect.h = convertOr(&object["h"], 0.0f, read);
    return rect;
}

std::vector<std::shared_ptr<IKXJsonValue>> KXDictionary::GetArray(const std::string& key) const
{
    std::vector<std::shared_ptr<IKXJsonValue>> items;
    if (GetValueType(key) != KXDictionaryValueTypeArray)
        return items;
    for (const Json::Value& item : *Present(key))
        items.push_back(std::make_shared<KXJsonValue>(item));
    return items;
}

float KXDictionary::GetValueFloat(const std::string& key) const
{
    return convertOr(Present(key), 0.0f, [](const Json::Value& v) { return v.asFloat(); });
}

double KXDictionary::GetValueDouble(const std::string& key) const
{
    return convertOr(Present(key), 0.0, [](const Json::Value& v) { return v.asDouble(); });
}

std::shared_ptr<IKXJsonValue> KXDictionary::GetJsonValue(const std::string& key) const
{
    // Only the Dictionary type passes, so an object shaped like a pair or rect gives null here.
    if (GetValueType(key) != KXDictionaryValueTypeDictionary)
        return nullptr;
    return std::make_shared<KXJsonValue>(*Present(key));
}

std::shared_ptr<IKXDictionary> KXDictionary::Copy() const
{
    // The new dictionary holds its own Json::Value, so later changes to one do not reach the
    // other.
    return std::make_shared<KXDictionary>(m_value);
}

std::shared_ptr<IKXJsonValue> KXDictionary::ToJsonValue() const
{
    return std::make_shared<KXJsonValue>(m_value);
}

} // namespace Kolvex
