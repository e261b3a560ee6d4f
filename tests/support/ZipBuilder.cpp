/*
 * Builds a zip archive in memory and reads entry names back out of one. Each addRaw appends a
 * local header plus the entry's bytes to m_local, and a matching central directory record to
 * m_central, then counts the entry. save writes m_local, then m_central, then the
 * end-of-central-directory record that points back at them. The crc, sizes and mode given are
 * written as they are, so entries can disagree with their data.
 */
#include "ZipBuilder.h"

#include <QFile>

namespace {
// Zip numbers are little-endian, so the low byte goes first.
void put16(QByteArray& out, quint32 value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void put32(QByteArray& out, quint32 value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}
} // namespace

// Reflected CRC-32 with the zip polynomial, one bit at a time; an empty array gives ~0xffffffff =
// 0.
quint32 ZipBuilder::crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void ZipBuilder::add(const QByteArray& name, const QByteArray& bytes, quint32 unixMode)
{
    addRaw(name, bytes, crc32(bytes), quint32(bytes.size()), false, unixMode);
}

void ZipBuilder::addRaw(const QByteArray& name, const QByteArray& bytes, quint32 crc, quint32 size,
                        bool deflated, quint32 unixMode)
{
    // Taken before this entry is appended, so the central record points at this entry's own local
    // header.
    const quint32 offset = quint32(m_local.size());
    auto common = [&](QByteArray& out) {
        put16(out, 20);                       // version needed
        put16(out, 0x0800);                   // names in UTF-8
        put16(out, deflated ? 8 : 0);         // method
        put16(out, 0);                        // time
        put16(out, (46 << 9) | (1 << 5) | 1); // date
        put32(out, crc);
        // Compressed size is the stored byte count; `size` is written as the uncompressed size.
        put32(out, quint32(bytes.size()));
        put32(out, size);
        put16(out, quint32(name.size()));
        put16(out, 0); // extra
    };
    put32(m_local, 0x04034b50);
    common(m_local);
    m_local.append(name);
    m_local.append(bytes);

    put32(m_central, 0x02014b50);
    put16(m_central, (3 << 8) | 20); // made on Unix
    common(m_central);
    put16(m_central, 0); // comment
    put16(m_central, 0); // disk
    put16(m_central, 0); // internal attributes
    // The high 16 bits of the external attributes hold the Unix mode.
    put32(m_central, unixMode << 16);
    put32(m_central, offset);
    m_central.append(name);
    ++m_count;
}

bool ZipBuilder::save(const QString& path) const
{
    QByteArray out = m_local + m_central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(m_count));
    put16(out, quint32(m_count));
    put32(out, quint32(m_central.size()));
    // The central directory starts right after the local data, so its offset equals m_local's
    // size.
    put32(out, quint32(m_local.size()));
    put16(out, 0);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

QStringList ZipBuilder::names(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    auto at16 = [&](qsizetype i) {
        return quint32(quint8(bytes[i])) | quint32(quint8(bytes[i + 1])) << 8;
    };
    auto at32 = [&](qsizetype i) { return at16(i) | at16(i + 2) << 16; };
    // The last end record is used, and it needs 22 bytes.
    const qsizetype end = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > bytes.size())
        return {};
    QStringList result;
    qsizetype at = at32(end + 16);
    // Count at +10; each fixed 46-byte record keeps its name length at +28 and its extra and
    // comment lengths at +30 and +32. The loop stops early if a record would run past the file.
    for (quint32 i = 0; i < at16(end + 10) && at + 46 <= bytes.size(); ++i) {
        const quint32 nameLength = at16(at + 28);
        result << QString::fromUtf8(bytes.mid(at + 46, nameLength));
        at += 46 + nameLength + at16(at + 30) + at16(at + 32);
    }
    return result;
}
