#pragma once

#include "CorvaneExport.h"

#include <memory>
#include <string>
#include <string_view>

namespace Kolvex {

class IKXData;

// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks). Invalid input decodes to
// nothing at all, and the reason is logged.
class CORVANE_EXPORT IKXBase64Codec
{
public:
    static std::string Encode(std::string_view bytes);
    static std::string Decode(std::string_view text);
    static std::shared_ptr<const IKXData> Encode(std::shared_ptr<const IKXData> data);
    static std::shared_ptr<const IKXData> Decode(std::shared_ptr<const IKXData> data);
};

} // namespace Kolvex
