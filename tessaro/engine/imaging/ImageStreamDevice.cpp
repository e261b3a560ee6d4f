/*
 * Each device read peeks at the stream at the device's own position, and opening Unbuffered keeps
 * Qt from caching bytes above it.
 */
#include "ImageStreamDevice.h"

#include "ImageFileStream.h"

ImageStreamDevice::ImageStreamDevice(ImageFileStream& stream) : m_stream(stream)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 ImageStreamDevice::size() const
{
    return m_stream.size();
}

qint64 ImageStreamDevice::readData(char* data, qint64 maxSize)
{
    // A stopped stream reads as an error, which ends the reader.
    if (m_stream.stopped())
        return -1;
    return m_stream.peek(pos(), data, maxSize);
}
