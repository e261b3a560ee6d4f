#pragma once

#include <streambuf>
#include <string>

namespace Kolvex {

// Appends what is written to a string the caller then takes, without the copy a string stream
// makes when asked for its text.
class KXStringStreamBuf final : public std::streambuf
{
public:
    std::string& Text() { return m_text; }

protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        m_text.append(bytes, size_t(count));
        return count;
    }

    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            m_text.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }

private:
    std::string m_text;
};

} // namespace Kolvex
