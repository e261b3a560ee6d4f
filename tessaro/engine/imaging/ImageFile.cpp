/*
 * Opens a user's path without blocking and keeps it only when fstat shows a regular file, then
 * clears O_NONBLOCK and hands the descriptor to a QFile that closes it. The size recorded at the
 * open drives every read. readAll refuses a file past the cap before reading, and again if a byte
 * beyond the cap arrives. readAll and readHead share readFromStart, which reads from offset 0 in
 * pieces. readAt uses pread on the same descriptor, so the QFile's position is untouched. Failures
 * log and give an empty array or -1.
 */
#include "ImageFile.h"

#include "ImagingLog.h"
#include "PageBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

void logRefused(const QString& path, qint64 cap)
{
    imagingLog(
        QStringLiteral("[ImageFile]: File larger than %1 bytes, not read: %2").arg(cap).arg(path));
}

} // namespace

ImageFile::ImageFile(const QString& path) : m_path(path)
{
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A failed open leaves the QFile closed and m_size at -1, so isOpen() is false and every read
    // gives empty or -1.
    if (fd < 0)
        return;
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // m_notRegular becomes true only when fstat succeeds on something that is not a regular
        // file; a failed fstat leaves it false.
        m_notRegular = ::fstat(fd, &info) == 0;
        ::close(fd);
        return;
    }
    // Clearing the flag makes later reads through the QFile ordinary blocking reads.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!m_file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered,
                     QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return;
    }
    m_size = info.st_size;
}

QByteArray ImageFile::readAll(qint64 cap, const std::atomic_bool* cancelled)
{
    if (!isOpen())
        return {};
    // The size from fstat refuses an oversized file before any byte is read.
    if (m_size > cap) {
        logRefused(m_path, cap);
        return {};
    }
    // One byte past the cap tells a file that grew past it since it was opened.
    QByteArray bytes = readFromStart(cap + 1, cancelled);
    if (bytes.size() > cap) {
        logRefused(m_path, cap);
        return {};
    }
    return bytes;
}

QByteArray ImageFile::readHead(qint64 count)
{
    return readFromStart(count, nullptr);
}

QByteArray ImageFile::readFromStart(qint64 count, const std::atomic_bool* cancelled)
{
    if (!isOpen() || count <= 0)
        return {};
    if (!m_file.seek(0)) {
        imagingLog(QStringLiteral("[ImageFile]: Read failed: %1").arg(m_path));
        return {};
    }
    // The buffer is the smaller of count and the size at the open. For example, cap 1024 (count
    // 1025) and a 100-byte file give 100 bytes; once they are read, a one-byte probe returning 0
    // ends the loop and truncate keeps 100.
    QByteArray bytes = PageBytes::of(std::min(count, m_size));
    qint64 total = 0;
    const auto failed = [&] {
        imagingLog(
            QStringLiteral("[ImageFile]: Read failed: %1 (%2)").arg(m_path, m_file.errorString()));
        return QByteArray();
    };
    while (total < count) {
        if (cancelled && cancelled->load())
            return {};
        if (total == bytes.size()) {
            // The end is told by a byte: growing the buffer would copy the whole file, as its
            // data does not start where its allocation does.
            char next = 0;
            const qint64 got = m_file.read(&next, 1);
            if (got < 0)
                return failed();
            if (got == 0)
                break;
            // Grown since the open.
            bytes.resize(std::min(count, total + readPieceBytes));
            bytes[total++] = next;
            continue;
        }
        const qint64 got =
            m_file.read(bytes.data() + total, std::min(readPieceBytes, bytes.size() - total));
        if (got < 0)
            return failed();
        if (got == 0)
            break;
        total += got;
    }
    bytes.truncate(total);
    return bytes;
}

qint64 ImageFile::readAt(qint64 offset, char* into, qint64 count)
{
    if (!isOpen() || offset < 0)
        return -1;
    qint64 total = 0;
    while (total < count) {
        const ssize_t got =
            ::pread(m_file.handle(), into + total, size_t(count - total), off_t(offset + total));
        // An interrupted pread read nothing, so it is retried at the same offset.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            imagingLog(QStringLiteral("[ImageFile]: Read failed: %1 (%2)")
                           .arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
            return -1;
        }
        // At the end of the file the returned total is less than count.
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

bool ImageFile::isReadableRegular(const QString& path)
{
    // The temporary's QFile was opened with AutoCloseHandle, so the descriptor closes when the
    // temporary goes out of scope.
    return ImageFile(path).isOpen();
}
