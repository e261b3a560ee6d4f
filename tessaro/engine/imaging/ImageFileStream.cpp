#include "ImageFileStream.h"

#include "ImageFile.h"
#include "ImagingLog.h"

#include <algorithm>
#include <cstring>

ImageFileStream::ImageFileStream(ImageFile& file, qint64 cap, const std::atomic_bool* cancelled)
    : m_file(file), m_cap(cap), m_cancelled(cancelled), m_size(file.size())
{
}

bool ImageFileStream::cancelled() const
{
    return m_cancelled && m_cancelled->load();
}

qint64 ImageFileStream::read(char* into, qint64 count)
{
    const qint64 got = peek(m_position, into, count);
    m_position += got;
    return got;
}

qint64 ImageFileStream::peek(qint64 offset, char* into, qint64 count)
{
    qint64 total = 0;
    while (total < count && !m_stopped) {
        const qint64 at = offset + total;
        if (at >= m_windowStart && at < m_windowStart + m_windowLength) {
            const qint64 part = std::min(count - total, m_windowStart + m_windowLength - at);
            std::memcpy(into + total, m_window + (at - m_windowStart), size_t(part));
            total += part;
            continue;
        }
        if (count - total >= windowBytes) {
            total += fetchOnce(at, into + total, count - total);
            break;
        }
        m_windowStart = at;
        m_windowLength = fetchOnce(at, m_window, windowBytes);
        if (m_windowLength == 0)
            break;
    }
    return total;
}

qint64 ImageFileStream::fetch(qint64 offset, char* into, qint64 count)
{
    count = std::min(count, m_size - offset);
    qint64 total = 0;
    // In pieces, so that a cancel is seen within a large read too.
    while (total < count && !m_stopped) {
        const qint64 piece = std::min(count - total, ImageFile::readPieceBytes);
        if (cancelled()) {
            m_stopped = true;
        } else if (m_bytesRead + piece > m_cap) {
            imagingLog(QStringLiteral("[ImageFile]: More than %1 bytes asked for, not read on: %2")
                           .arg(m_cap)
                           .arg(m_file.path()));
            m_stopped = true;
        } else {
            const qint64 got = m_file.readAt(offset + total, into + total, piece);
            if (got < 0)
                m_stopped = true;
            m_bytesRead += std::max<qint64>(got, 0);
            total += std::max<qint64>(got, 0);
            // Only what the file held when it was opened is asked for: fewer bytes mean it
            // shrank, and what a reader made of the rest would be a picture cut off.
            if (got >= 0 && got < piece) {
                imagingLog(QStringLiteral("[ImageFile]: File ends before its size, not read on: %1")
                               .arg(m_file.path()));
                m_stopped = true;
            }
        }
    }
    return total;
}

qint64 ImageFileStream::fetchOnce(qint64 offset, char* into, qint64 count)
{
    if (!m_keeps)
        return fetch(offset, into, count);
    qint64 total = 0;
    while (total < count && !m_stopped) {
        const qint64 at = offset + total;
        // The kept run that holds `at`, if any, is the last one starting at or before it.
        auto next = m_kept.upper_bound(at);
        if (next != m_kept.begin()) {
            const auto& [start, bytes] = *std::prev(next);
            if (at < start + bytes.size()) {
                const qint64 part = std::min(count - total, start + bytes.size() - at);
                std::memcpy(into + total, bytes.constData() + (at - start), size_t(part));
                total += part;
                continue;
            }
        }
        // Up to the next kept run: only bytes not read yet come from the file.
        const qint64 gap =
            next == m_kept.end() ? count - total : std::min(count - total, next->first - at);
        const qint64 got = fetch(at, into + total, gap);
        if (got <= 0)
            break;
        m_kept.emplace(at, QByteArray(into + total, got));
        total += got;
        if (got < gap)
            break;
    }
    return total;
}
