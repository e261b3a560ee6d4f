#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>

// A user's file opened for reading. Only a regular file is accepted, and the open never
// blocks: a FIFO or device under an image name would hang any decoder that opened it by path.
//
// Its bytes are read here, by plain reads, and never by Qt's image reader on the file itself:
// QImageReader chooses its decoder under one lock of the whole process and reads the device's
// first bytes while it holds it (seen with Qt 6.4; QImage, QPixmap and QIcon read through it).
// A reader stuck on a share that stopped answering would hold that lock, and the next icon the
// window draws would wait for it. Decoders of Qt's get these bytes from memory (QBuffer).
class ImageFile
{
public:
    // Reads go in pieces this large; a cancel is seen between two of them.
    static constexpr qint64 readPieceBytes = 4194304;
    // The largest file whose bytes go to Qt's decoders. They refuse a picture needing more than
    // 256 MiB of pixels anyway (their allocation limit); a larger photo is left to the fuller
    // reader, which decodes a JPEG reduced.
    static constexpr qint64 qtDecodeBytes = 268435456;

    explicit ImageFile(const QString& path);

    // Opened, and a regular file.
    bool isOpen() const { return m_file.isOpen(); }
    // The path exists but is a FIFO, device, socket or folder.
    bool notRegular() const { return m_notRegular; }
    qint64 size() const { return m_size; }
    // Positioned at the start after the open; seekable.
    QFile& device() { return m_file; }

    // The whole file from its start. A file larger than `cap` (also one that grew past it
    // while read) is refused with a log line, and not read whole. Null when refused, when a
    // read fails (logged), or when `cancelled` was set between two pieces.
    QByteArray readAll(qint64 cap, const std::atomic_bool* cancelled = nullptr);
    // At most `count` bytes from the start; null when a read fails.
    QByteArray readHead(qint64 count);
    // Up to `count` bytes at `offset` into `into`, fewer only at the file's end: a positioned
    // read that leaves device()'s position alone. -1 when a read fails (logged).
    qint64 readAt(qint64 offset, char* into, qint64 count);
    const QString& path() const { return m_path; }

    // Opens and closes the path: true for a readable regular file. Call before handing a path
    // to a decoder that opens it by name.
    static bool isReadableRegular(const QString& path);

private:
    // Up to `count` bytes from the start, in pieces.
    QByteArray readFromStart(qint64 count, const std::atomic_bool* cancelled);

    QString m_path;
    QFile m_file;
    qint64 m_size = -1;
    bool m_notRegular = false;
};
