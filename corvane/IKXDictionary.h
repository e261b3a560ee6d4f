/*
 * Declares the dictionary interface and the integer tags that GetValueType reports. Callers fill a
 * store with typed setters and read it back with the matching getters. Nested JSON goes in and out
 * through IKXJsonValue, and a whole store converts to JSON with ToJsonValue and back with the JSON
 * factory. The tags are plain int constants rather than an enum, so they compare directly with any
 * int.
 */
#pragma once

#include "CorvaneExport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kolvex {

class IKXJsonValue;

typedef int KXDictionaryValueType;
const KXDictionaryValueType KXDictionaryValueTypeInt = 0;
const KXDictionaryValueType KXDictionaryValueTypeInt64 = 1;
const KXDictionaryValueType KXDictionaryValueTypeBool = 2;
const KXDictionaryValueType KXDictionaryValueTypeString = 3;
const KXDictionaryValueType KXDictionaryValueTypeNumber = 5;
const KXDictionaryValueType KXDictionaryValueTypePair = 6;
const KXDictionaryValueType KXDictionaryValueTypeRect = 7;
const KXDictionaryValueType KXDictionaryValueTypeArray = 8;
const KXDictionaryValueType KXDictionaryValueTypeDictionary = 9;
const KXDictionaryValueType KXDictionaryValueTypeNone = 10;

// A plain aggregate whose members start at 0, so a default-constructed rect is the zero rectangle
// at the origin.
struct KXDictionaryRect
{
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

// A typed key-value store over one JSON object. Pairs and rectangles are kept as nested
// objects with the members "first"/"second" and "x"/"y"/"w"/"h". Whatever goes in or comes out
// is a deep copy. The getters never throw: a member that cannot be read as the asked type, or
// a store that is not an object, gives the default.
class CORVANE_EXPORT IKXDictionary
{
public:
    virtual bool HasKey(const std::string& key) const = 0;
    virtual KXDictionaryValueType GetValueType(const std::string& key) const = 0;
    virtual std::vector<std::string> GetAllKeys() const = 0;
    virtual void RemoveKey(const std::string& key) = 0;
    virtual void SetJsonValue(const std::string& key,
                              const std::shared_ptr<IKXJsonValue>& value) = 0;
    virtual void SetArray(const std::string& key,
                          const std::vector<std::shared_ptr<IKXJsonValue>>& items) = 0;
    virtual void SetValueString(const std::string& key, const char* value) = 0;
    virtual void SetValueString(const std::string& key, const std::string& value) = 0;
    virtual void SetPair(const std::string& key, const std::pair<float, float>& value) = 0;
    virtual void SetRect(const std::string& key, const KXDictionaryRect& value) = 0;
    virtual void SetValueDouble(const std::string& key, double value) = 0;
    virtual void SetValueFloat(const std::string& key, float value) = 0;
    virtual void SetValueBool(const std::string& key, bool value) = 0;
    virtual void SetValueInt64(const std::string& key, int64_t value) = 0;
    // Separate from the Int64 setter, so 64-bit values can be stored without narrowing to int.
    virtual void SetValueInt(const std::string& key, int value) = 0;
    virtual int GetValueInt(const std::string& key) const = 0;
    virtual int64_t GetValueInt64(const std::string& key) const = 0;
    virtual bool GetValueBool(const std::string& key) const = 0;
    virtual std::string GetValueString(const std::string& key) const = 0;
    virtual std::pair<float, float> GetPair(const std::string& key) const = 0;
    virtual KXDictionaryRect GetRect(const std::string& key) const = 0;
    // Each element returned is its own copy, so changing it leaves the stored array as it was.
    virtual std::vector<std::shared_ptr<IKXJsonValue>> GetArray(const std::string& key) const = 0;
    virtual float GetValueFloat(const std::string& key) const = 0;
    virtual double GetValueDouble(const std::string& key) const = 0;
    virtual std::shared_ptr<IKXJsonValue> GetJsonValue(const std::string& key) const = 0;
    // The copy shares nothing with this store; later changes to either side do not reach the
    // other.
    virtual std::shared_ptr<IKXDictionary> Copy() const = 0;
    // Pairs with MallocDictionary(json) to carry a store through JSON and back.
    virtual std::shared_ptr<IKXJsonValue> ToJsonValue() const = 0;

    static std::shared_ptr<IKXDictionary> MallocDictionary();
    static std::shared_ptr<IKXDictionary>
    MallocDictionary(std::shared_ptr<const IKXJsonValue> json);
};

} // namespace Kolvex
