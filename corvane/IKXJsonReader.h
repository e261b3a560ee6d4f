#pragma once

#include "CorvaneExport.h"

#include <memory>
#include <string>

namespace Kolvex {

class IKXError;
class IKXJsonValue;

// Parses JSON with the parser's default settings (comments and trailing commas allowed).
// `error`, when given, always receives an object; the result is empty on every failure.
class CORVANE_EXPORT IKXJsonReader
{
public:
    static std::shared_ptr<IKXJsonValue> ReadJsonString(std::string text,
                                                        std::shared_ptr<const IKXError>* error);
    static std::shared_ptr<IKXJsonValue> ReadJsonFile(std::string path,
                                                      std::shared_ptr<const IKXError>* error);
};

} // namespace Kolvex
