#pragma once

#include <libraw/libraw_datastream.h>

class ImageFileStream;

// LibRaw's view of a file: it reads what it asks for through our stream (capped, cancellable,
// from the descriptor already checked), never by the file's name.
class RawDataStream : public LibRaw_abstract_datastream
{
public:
    explicit RawDataStream(ImageFileStream& stream) : m_stream(stream) {}

    int valid() override;
    int read(void* into, size_t size, size_t count) override;
    int seek(INT64 offset, int whence) override;
    INT64 tell() override;
    INT64 size() override;
    int get_char() override;
    char* gets(char* into, int size) override;
    int scanf_one(const char* format, void* value) override;
    int eof() override;
    void* make_jas_stream() override { return nullptr; }

private:
    ImageFileStream& m_stream;
};
