#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// The mounted file systems as the kernel lists them (/proc/self/mountinfo), which names them
// without touching any of them: also a share that stopped answering.
class MountTable
{
public:
    // Mount points as the table names them ("\040" and the like decoded).
    static QSet<QByteArray> points();

    // The mount point of the file system a path lies on by its name: the longest mount point
    // that is the path or a folder above it. Links in the path are not followed.
    static QByteArray fileSystemOf(const QByteArray& path, const QSet<QByteArray>& points);
};
