/*
 * Lets a standard input stream read a caller's byte buffer in place: the get area spans the whole
 * buffer, and seeking only moves the read pointer inside it.
 */
#pragma once

#include <streambuf>

namespace Kolvex {

// Reads bytes that stay where they are, with seeking, so an in-memory input needs no copy.
class KXSpanStreamBuf final : public std::streambuf
{
public:
    KXSpanStreamBuf(const char* bytes, size_t length)
    {
        // The cast only meets setg's signature. The bytes are never copied, so they must outlive
        // this buffer.
        char* begin = const_cast<char*>(bytes);
        setg(begin, begin, begin + length);
    }

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir way,
                     std::ios_base::openmode which) override
    {
        if (!(which & std::ios_base::in))
            return pos_type(off_type(-1));
        const off_type base = way == std::ios_base::beg   ? 0
                              : way == std::ios_base::cur ? gptr() - eback()
                                                          : egptr() - eback();
        return seekpos(pos_type(base + offset), which);
    }

    pos_type seekpos(pos_type position, std::ios_base::openmode which) override
    {
        const off_type at = off_type(position);
        // Positions from 0 up to the length are accepted, the end included. Anything else, or a
        // seek that does not ask for input, fails with -1.
        if (!(which & std::ios_base::in) || at < 0 || at > egptr() - eback())
            return pos_type(off_type(-1));
        setg(eback(), eback() + at, egptr());
        return position;
    }
};

} // namespace Kolvex
