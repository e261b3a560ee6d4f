/*
 * Static front for JSON output: each overload forwards to the value's own ToJsonString or
 * WriteJsonFile, so the text produced is whatever the value makes of itself.
 */
#include "IKXJsonWriter.h"

#include "IKXJsonValue.h"
#include "KXError.h"

namespace Kolvex {

std::string IKXJsonWriter::WriteJsonString(const IKXJsonValue& value)
{
    return value.ToJsonString();
}

std::string IKXJsonWriter::WriteJsonString(std::shared_ptr<const IKXJsonValue> value)
{
    return value ? value->ToJsonString() : std::string();
}

std::shared_ptr<const IKXError> IKXJsonWriter::WriteJsonFile(const std::string& path,
                                                             const IKXJsonValue& value)
{
    return value.WriteJsonFile(path);
}

std::shared_ptr<const IKXError>
IKXJsonWriter::WriteJsonFile(const std::string& path, std::shared_ptr<const IKXJsonValue> value)
{
    // A null pointer yields a failure error here, while the string form yields "" instead.
    if (!value)
        return KX_FAILED("Json value is null.");
    return value->WriteJsonFile(path);
}

} // namespace Kolvex
