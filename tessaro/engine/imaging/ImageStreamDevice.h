#pragma once

#include <QIODevice>

class ImageFileStream;

// An ImageFileStream seen as a read-only device, for a reader that takes one (ImageHeader): its
// reads are the stream's, within its cap and its cancel, and served from the bytes the stream
// holds where they can be.
class ImageStreamDevice : public QIODevice
{
public:
    explicit ImageStreamDevice(ImageFileStream& stream);

    bool isSequential() const override { return false; }
    qint64 size() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    ImageFileStream& m_stream;
};
