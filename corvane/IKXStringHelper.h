#pragma once

#include "CorvaneExport.h"

#include <string>
#include <vector>

namespace Kolvex {

// Functions on UTF-8 strings. Trimming and case mapping work on ASCII only, whatever locale
// the program runs under, so UTF-8 text passes through unchanged.
class CORVANE_EXPORT IKXStringHelper
{
public:
    // White space is the C locale's (space, tab, line feed, vertical tab, form feed, carriage
    // return) plus zero characters.
    static std::string Trimmed(const std::string& text);
    static std::string LeftTrimmed(const std::string& text);
    static std::string RightTrimmed(const std::string& text);
    // Fields as a line reader with that separator reads them: no trailing empty field.
    static std::vector<std::string> Split(const std::string& text, char separator);
    static std::vector<std::string> RemoveWhiteSpaceString(const std::vector<std::string>& items);
    // Leading empty elements vanish; later ones keep their separator.
    static std::string Join(std::vector<std::string> items, char separator);
    static std::string Join(std::vector<std::string> items, const std::string& separator);
    // Digits and points only, at least one character.
    static bool IsNumberString(const std::string& text);
    static std::string ToLower(const std::string& text);
    static std::string ToUpper(const std::string& text);
    // UTF-8 to and from the platform's wide strings (UTF-32 here); invalid input becomes
    // U+FFFD.
    static std::wstring ToWideString(const std::string& text);
    static std::string ToUTF8String(const std::wstring& text);
    // The narrow path encoding is UTF-8 here: both give the text up to its first zero character.
    static std::string ToCString(const std::string& text);
    static std::string ToUTF8String(const std::string& text);
};

} // namespace Kolvex
