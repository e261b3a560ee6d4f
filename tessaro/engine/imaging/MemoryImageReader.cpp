#include "MemoryImageReader.h"

MemoryImageReader::MemoryImageReader(const QString& path) : m_file(path)
{
    m_bytes = m_file.readHead(headBytes);
    if (m_bytes.isEmpty())
        return;
    QBuffer head(&m_bytes);
    head.open(QIODevice::ReadOnly);
    QImageReader probe(&head);
    probe.setDecideFormatFromContent(true);
    m_recognised = probe.canRead();
    if (m_recognised)
        m_headSize = probe.size();
}

QImageReader* MemoryImageReader::load(qint64 cap, const std::atomic_bool* cancelled)
{
    if (!m_recognised)
        return nullptr;
    if (!m_reader) {
        // A file shorter than the head was read whole already.
        if (m_bytes.size() >= headBytes)
            m_bytes = m_file.readAll(cap, cancelled);
        if (m_bytes.isEmpty())
            return nullptr;
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_reader = std::make_unique<QImageReader>(&m_buffer);
        m_reader->setDecideFormatFromContent(true);
    }
    return m_reader.get();
}
