/*
 * Turns a stat record into FileFacts: only a regular file gets a size, and the modification time
 * becomes whole milliseconds. ofPath answers Missing for an empty path or one that cannot be
 * looked at.
 */
#include "FileFacts.h"

#include "LongPath.h"

#include <QFile>

#include <sys/stat.h>

FileFacts FileFacts::fromStat(const struct stat& st)
{
    FileFacts facts;
    if (S_ISREG(st.st_mode)) {
        facts.kind = Kind::File;
        facts.size = qint64(st.st_size);
    } else {
        facts.kind = S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
    }
    // tv_nsec counts up from tv_sec also before 1970, so this rounds toward the past.
    facts.modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return facts;
}

FileFacts FileFacts::ofPath(const QString& path)
{
    struct stat st;
    if (path.isEmpty() || LongPath::lstat(QFile::encodeName(path), &st) != 0)
        return {};
    return fromStat(st);
}
