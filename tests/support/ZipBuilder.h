#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes a zip archive entry by entry exactly as told, so tests can make archives no careful
// tool would: names that climb out, links, damaged entries.
class ZipBuilder
{
public:
    // Stored unless `deflated`, in which case `bytes` are taken as raw deflate data of `size`
    // bytes. `unixMode` goes into the entry's attributes (0120777 marks a link).
    void add(const QByteArray& name, const QByteArray& bytes, quint32 unixMode = 0100644);
    void addRaw(const QByteArray& name, const QByteArray& bytes, quint32 crc, quint32 size,
                bool deflated, quint32 unixMode = 0100644);
    bool save(const QString& path) const;

    static quint32 crc32(const QByteArray& bytes);
    // The entry names of an archive in the order of its central directory.
    static QStringList names(const QString& path);

private:
    QByteArray m_local;
    QByteArray m_central;
    int m_count = 0;
};
