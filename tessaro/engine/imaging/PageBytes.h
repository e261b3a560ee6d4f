#pragma once

#include <QByteArray>

#include <limits>
#include <new>

#include <unistd.h>

// A picture's bytes in memory that starts on a page boundary, for the kernel's copy from the page
// cache (see PageBuffer, of a layer above this library), as a QByteArray for the bytes that go on
// to Qt's or OpenCV's decoders.
class PageBytes
{
public:
    // `size` bytes, not set. Allocated a page larger, its front is dropped: Qt 6 drops a
    // QByteArray's front by moving where its data starts, without a copy. Making it shorter keeps
    // the start; a deep copy or a growth may not (a growth copies it whole). std::bad_alloc when
    // there is no memory for them.
    static QByteArray of(qsizetype size)
    {
        if (size <= 0)
            return QByteArray(0, Qt::Uninitialized);
        static const qsizetype page = [] {
            const long bytes = ::sysconf(_SC_PAGESIZE);
            return bytes > 0 ? qsizetype(bytes) : qsizetype(4096);
        }();
        if (size > std::numeric_limits<qsizetype>::max() - page)
            throw std::bad_alloc();
        QByteArray bytes(size + page - 1, Qt::Uninitialized);
        const auto address = reinterpret_cast<quintptr>(bytes.constData());
        bytes.remove(0, qsizetype((quintptr(page) - address % quintptr(page)) % quintptr(page)));
        bytes.truncate(size);
        return bytes;
    }
};
