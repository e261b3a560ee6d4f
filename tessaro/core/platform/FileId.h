#pragma once

#include <QHashFunctions>

#include <sys/stat.h>

// One file or folder as the file system knows it: the same id under two paths means hard links,
// a bind mount or one folder reached twice.
struct FileId
{
    dev_t device = 0;
    ino_t inode = 0;

    static FileId of(const struct stat& st) { return {st.st_dev, st.st_ino}; }
    bool operator==(const FileId&) const = default;
};

inline size_t qHash(const FileId& id, size_t seed = 0)
{
    return qHashMulti(seed, quint64(id.device), quint64(id.inode));
}
