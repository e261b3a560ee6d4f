#pragma once

#include <QFile>
#include <QString>

// An image file opened for reading. Only a regular file is accepted, and the open never
// blocks: a FIFO or device under an image name would hang any decoder that opened it by path.
class ImageFile
{
public:
    explicit ImageFile(const QString& path);

    // Opened, and a regular file.
    bool isOpen() const { return m_file.isOpen(); }
    // The path exists but is a FIFO, device, socket or folder.
    bool notRegular() const { return m_notRegular; }
    qint64 size() const { return m_size; }
    // Positioned at the start after the open; seekable.
    QFile& device() { return m_file; }

    // Opens and closes the path: true for a readable regular file. Call before handing a path
    // to a decoder that opens it by name.
    static bool isReadableRegular(const QString& path);

private:
    QFile m_file;
    qint64 m_size = -1;
    bool m_notRegular = false;
};
