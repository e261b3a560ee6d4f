#pragma once

#include <QString>

// The hidden and system attributes of a directory entry as a file walk sees them here: hidden
// entries are the dot files, system entries are those of the kernel's pseudo file systems.
class FileAttributes
{
public:
    // The entry's own name starts with a dot.
    static bool isHidden(const QString& path);

    // The entry lies on a pseudo file system (proc, sysfs, devtmpfs, cgroup, ...). A link is
    // judged by the folder holding it. False when the path cannot be examined; a tmpfs is an
    // ordinary file system here (the temporary folder often is one).
    static bool isSystem(const QString& path);
};
