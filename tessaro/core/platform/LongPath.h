#pragma once

#include <QByteArray>

#include <sys/stat.h>

// open(2) and lstat(2) for paths of any length. A path the kernel refuses as too long in one
// call is reached one folder at a time, each opened relative to its parent's descriptor, so a
// tree nested deeper than the path limit can still be walked and read.
class LongPath
{
public:
    // Like ::open(path, flags); flags apply to the last component only.
    static int open(const QByteArray& path, int flags);
    // Like ::lstat(path, st): 0 on success, -1 with errno set.
    static int lstat(const QByteArray& path, struct stat* st);
    // Like ::stat(path, st): a link at the end is followed.
    static int stat(const QByteArray& path, struct stat* st);
    // Like ::unlinkat(AT_FDCWD, path, flags).
    static int unlink(const QByteArray& path, int flags = 0);
    // Like ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE).
    static int renameNoReplace(const QByteArray& from, const QByteArray& to);
    // The folder holding the last component of an absolute path, opened as a descriptor, and
    // that component in *name; -1 with errno set on failure. For steps relative to the folder.
    static int openParent(const QByteArray& path, QByteArray* name);
};
