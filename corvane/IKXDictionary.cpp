/*
 * Provides the dictionary factories: one gives an empty store, and one starts from a copy of a
 * JSON value's underlying Json::Value.
 */
#include "IKXDictionary.h"

#include "KXDictionary.h"
#include "KXJsonValue.h"

namespace Kolvex {

std::shared_ptr<IKXDictionary> IKXDictionary::MallocDictionary()
{
    return std::make_shared<KXDictionary>();
}

std::shared_ptr<IKXDictionary>
IKXDictionary::MallocDictionary(std::shared_ptr<const IKXJsonValue> json)
{
    // When Cast yields no KXJsonValue, the store starts from a default-constructed Json::Value,
    // which is not an object, so every getter gives its default.
    const KXJsonValue* own = KXJsonValue::Cast(json.get());
    return std::make_shared<KXDictionary>(own ? own->Raw() : Json::Value());
}

} // namespace Kolvex
