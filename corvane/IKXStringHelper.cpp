/*
 * Provides ASCII-only trimming, splitting, joining and case mapping, plus a hand-written UTF-8
 * decoder and encoder for wide strings. Trimmed runs RightTrimmed and then LeftTrimmed, and
 * RemoveWhiteSpaceString builds on Trimmed. The char Join forwards to the string Join. The decoder
 * walks the bytes once and checks each continuation byte against a range chosen by the lead byte.
 * The encoder writes through the file-local appendUtf8, and the narrow ToUTF8String is ToCString
 * under another name.
 */
#include "IKXStringHelper.h"

#include <cstring>
#include <sstream>

namespace Kolvex {

namespace {
// Counts '\0' as blank, so zero characters embedded at either end are trimmed too.
bool isBlank(char c)
{
    switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case '\0':
        return true;
    default:
        return false;
    }
}

const wchar_t replacement = 0xFFFD;

// Writes 1 to 4 bytes depending on the code point. For example, 0xE9 is below 0x800, so it becomes
// 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
} // namespace

std::string IKXStringHelper::Trimmed(const std::string& text)
{
    return LeftTrimmed(RightTrimmed(text));
}

std::string IKXStringHelper::LeftTrimmed(const std::string& text)
{
    size_t first = 0;
    // When every character is blank, `first` reaches size() and substr gives an empty string.
    while (first < text.size() && isBlank(text[first]))
        ++first;
    return text.substr(first);
}

std::string IKXStringHelper::RightTrimmed(const std::string& text)
{
    size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    return text.substr(0, end);
}

std::vector<std::string> IKXStringHelper::Split(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::istringstream stream(text);
    std::string field;
    // getline drops a final empty field but keeps inner ones. For example, "a,,b," gives "a", "",
    // "b", and "" gives no fields at all.
    while (std::getline(stream, field, separator))
        fields.push_back(field);
    return fields;
}

std::vector<std::string>
IKXStringHelper::RemoveWhiteSpaceString(const std::vector<std::string>& items)
{
    std::vector<std::string> kept;
    for (const std::string& item : items) {
        std::string trimmed = Trimmed(item);
        if (!trimmed.empty())
            kept.push_back(std::move(trimmed));
    }
    return kept;
}

std::string IKXStringHelper::Join(std::vector<std::string> items, char separator)
{
    return Join(std::move(items), std::string(1, separator));
}

std::string IKXStringHelper::Join(std::vector<std::string> items, const std::string& separator)
{
    std::string result;
    for (const std::string& item : items) {
        // The separator is added only once something non-empty is in `result`. For example, ["",
        // "a", "", "b"] joined with "," gives "a,,b".
        if (result.empty()) {
            result = item;
        } else {
            result += separator;
            result += item;
        }
    }
    return result;
}

bool IKXStringHelper::IsNumberString(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        // Signs, exponents and repeated points are not checked, so "1.2.3" and "." both pass.
        if (!((c >= '0' && c <= '9') || c == '.'))
            return false;
    }
    return true;
}

std::string IKXStringHelper::ToLower(const std::string& text)
{
    std::string result = text;
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::string IKXStringHelper::ToUpper(const std::string& text)
{
    std::string result = text;
    for (char& c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

std::wstring IKXStringHelper::ToWideString(const std::string& text)
{
    std::wstring out;
    // Each wide character consumes at least one byte, so the input length is an upper bound on the
    // output length.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = s[i];
        if (lead < 0x80) {
            out += static_cast<wchar_t>(lead);
            ++i;
            continue;
        }
        size_t need = 0;
        char32_t c = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            need = 1;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            need = 2;
            c = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0; // no overlong forms
            if (lead == 0xED)
                high = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            need = 3;
            c = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F; // nothing above U+10FFFF
        } else {
            out += replacement;
            ++i;
            continue;
        }
        // The longest valid beginning of a sequence becomes one replacement character.
        size_t used = 1;
        bool valid = true;
        for (size_t k = 0; k < need; ++k) {
            // Input that ends inside a sequence counts as invalid.
            if (i + used >= n) {
                valid = false;
                break;
            }
            const unsigned char b = s[i + used];
            // Only the first continuation byte has the narrowed range. Later ones take any value
            // from 0x80 to 0xBF.
            const unsigned char lo = k == 0 ? low : 0x80;
            const unsigned char hi = k == 0 ? high : 0xBF;
            if (b < lo || b > hi) {
                valid = false;
                break;
            }
            // For example, E2 82 AC builds 0x2, then 0x82, then 0x20AC.
            c = (c << 6) | (b & 0x3F);
            ++used;
        }
        out += valid ? static_cast<wchar_t>(c) : replacement;
        // On failure, `used` covers only the accepted prefix, so the offending byte is decoded
        // again as a new lead. For example, E2 82 'A' gives one replacement character followed by
        // 'A'.
        i += used;
    }
    return out;
}

std::string IKXStringHelper::ToUTF8String(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        const auto c = static_cast<char32_t>(w);
        // Surrogate halves and values above U+10FFFF have no UTF-8 form, so they are written as
        // U+FFFD.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            appendUtf8(out, replacement);
        else
            appendUtf8(out, c);
    }
    return out;
}

std::string IKXStringHelper::ToCString(const std::string& text)
{
    // strlen stops at the first zero character, so everything after it is dropped.
    return std::string(text.c_str(), std::strlen(text.c_str()));
}

std::string IKXStringHelper::ToUTF8String(const std::string& text)
{
    return ToCString(text);
}

} // namespace Kolvex
