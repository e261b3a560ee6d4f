#pragma once

#include "CorvaneExport.h"

#include <memory>
#include <string>

namespace Kolvex {

class IKXError;
class IKXJsonValue;

// Writes JSON with the writer's default settings: tab indentation, members in byte order,
// characters above U+007F as \u escapes.
class CORVANE_EXPORT IKXJsonWriter
{
public:
    static std::string WriteJsonString(const IKXJsonValue& value);
    static std::string WriteJsonString(std::shared_ptr<const IKXJsonValue> value);
    static std::shared_ptr<const IKXError> WriteJsonFile(const std::string& path,
                                                         const IKXJsonValue& value);
    static std::shared_ptr<const IKXError> WriteJsonFile(const std::string& path,
                                                         std::shared_ptr<const IKXJsonValue> value);
};

} // namespace Kolvex
