/*
 * Declares the dictionary backed by a Json::Value, where every key is a member of m_value. Each
 * typed setter and getter maps one interface type onto a JSON form, with pairs and rects stored as
 * small objects of named floats. Present is the single lookup that all the getters share.
 */
#pragma once

#include "IKXDictionary.h"

#include <json/json.h>

namespace Kolvex {

class KXDictionary final : public IKXDictionary
{
public:
    // Starts as a null value, so HasKey is false and GetAllKeys is empty until the first setter
    // runs.
    KXDictionary() = default;
    // Takes the value as given. When it is not an object, Present finds nothing and GetAllKeys is
    // empty.
    explicit KXDictionary(Json::Value value) : m_value(std::move(value)) {}

    bool HasKey(const std::string& key) const override;
    KXDictionaryValueType GetValueType(const std::string& key) const override;
    std::vector<std::string> GetAllKeys() const override;
    void RemoveKey(const std::string& key) override;
    void SetJsonValue(const std::string& key, const std::shared_ptr<IKXJsonValue>& value) override;
    void SetArray(const std::string& key,
                  const std::vector<std::shared_ptr<IKXJsonValue>>& items) override;
    void SetValueString(const std::string& key, const char* value) override;
    void SetValueString(const std::string& key, const std::string& value) override;
    void SetPair(const std::string& key, const std::pair<float, float>& value) override;
    void SetRect(const std::string& key, const KXDictionaryRect& value) override;
    void SetValueDouble(const std::string& key, double value) override;
    void SetValueFloat(const std::string& key, float value) override;
    void SetValueBool(const std::string& key, bool value) override;
    void SetValueInt64(const std::string& key, int64_t value) override;
    void SetValueInt(const std::string& key, int value) override;
    int GetValueInt(const std::string& key) const override;
    int64_t GetValueInt64(const std::string& key) const override;
    bool GetValueBool(const std::string& key) const override;
    std::string GetValueString(const std::string& key) const override;
    std::pair<float, float> GetPair(const std::string& key) const override;
    KXDictionaryRect GetRect(const std::string& key) const override;
    std::vector<std::shared_ptr<IKXJsonValue>> GetArray(const std::string& key) const override;
    float GetValueFloat(const std::string& key) const override;
    double GetValueDouble(const std::string& key) const override;
    std::shared_ptr<IKXJsonValue> GetJsonValue(const std::string& key) const override;
    std::shared_ptr<IKXDictionary> Copy() const override;
    std::shared_ptr<IKXJsonValue> ToJsonValue() const override;

private:
    // The member when this is an object and the member is neither null, [] nor {}.
    const Json::Value* Present(const std::string& key) const;

    // jsoncpp's operator[] turns a null value into an object on the first write by key.
    Json::Value m_value;
};

} // namespace Kolvex
