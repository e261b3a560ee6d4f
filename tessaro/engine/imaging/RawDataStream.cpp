/*
 * Adapts LibRaw's datastream calls onto the referenced ImageFileStream: reads, seeks and position
 * queries pass through, while character, line and number reads are built from one-byte reads and
 * peeks. A stopped stream makes valid report 0 and eof report 1.
 */
#include "RawDataStream.h"

#include "ImageFileStream.h"

#include <cstdio>
#include <limits>

int RawDataStream::valid()
{
    return m_stream.stopped() ? 0 : 1;
}

int RawDataStream::read(void* into, size_t size, size_t count)
{
    // Keeps size*count within int so the returned item count fits; e.g. size 4 with count above
    // 536870911 reads nothing and returns 0.
    if (size == 0 || count == 0 || count > size_t(std::numeric_limits<int>::max()) / size)
        return 0;
    const qint64 got = m_stream.read(static_cast<char*>(into), qint64(size * count));
    // As fread: whole items only.
    return int(size_t(got) / size);
}

int RawDataStream::seek(INT64 offset, int whence)
{
    // SEEK_CUR and SEEK_END become absolute positions from position() and size(); an unknown
    // whence returns -1 without moving.
    switch (whence) {
    case SEEK_SET:
        m_stream.seek(offset);
        return 0;
    case SEEK_CUR:
        m_stream.seek(m_stream.position() + offset);
        return 0;
    case SEEK_END:
        m_stream.seek(m_stream.size() + offset);
        return 0;
    default:
        return -1;
    }
}

INT64 RawDataStream::tell()
{
    return m_stream.position();
}

INT64 RawDataStream::size()
{
    return m_stream.size();
}

int RawDataStream::get_char()
{
    unsigned char c = 0;
    return m_stream.read(reinterpret_cast<char*>(&c), 1) == 1 ? c : EOF;
}

char* RawDataStream::gets(char* into, int size)
{
    // As fgets: at most size-1 bytes, stopping after a newline, always terminated; null when
    // nothing was read.
    if (size < 1)
        return nullptr;
    int length = 0;
    while (length < size - 1) {
        const int c = get_char();
        if (c == EOF)
            break;
        into[length++] = char(c);
        if (c == '\n')
            break;
    }
    into[length] = '\0';
    return length > 0 ? into : nullptr;
}

int RawDataStream::scanf_one(const char* format, void* value)
{
    // A number in text: a short look ahead holds it, and the position moves past it.
    char text[32] = {};
    const qint64 start = m_stream.position();
    const qint64 got = m_stream.peek(start, text, qint64(sizeof text) - 1);
    if (got <= 0)
        return EOF;
    const int matched = std::sscanf(text, format, value);
    if (matched > 0) {
        // Skips leading blanks, then the number's characters, so for peeked " 42 7" the position
        // moves 3 bytes, to the blank after 42.
        qint64 skip = 0;
        while (skip < got && (text[skip] == ' ' || text[skip] == '\t' || text[skip] == '\n'))
            ++skip;
        while (skip < got && text[skip] != '\0' && text[skip] != ' ' && text[skip] != '\t' &&
               text[skip] != '\n')
            ++skip;
        m_stream.seek(start + skip);
    }
    return matched;
}

int RawDataStream::eof()
{
    return m_stream.stopped() || m_stream.position() >= m_stream.size() ? 1 : 0;
}
