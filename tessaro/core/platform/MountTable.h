#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

// The mounted file systems as the kernel lists them (/proc/self/mountinfo), which names them
// without touching any of them: also a share that stopped answering.
class MountTable
{
public:
    // One line of the table, its paths decoded ("\040" and the like).
    struct Mount
    {
        int id = -1;
        int parent = -1;
        unsigned major = 0;
        unsigned minor = 0;
        QByteArray root;  // the folder of its file system it shows (a bind mount's is not "/")
        QByteArray point; // where it shows it
        QByteArray type;
        QByteArray source;
        QByteArray superOptions; // as written, each value still encoded

        // The decoded value of the file system's option `name` ("upperdir"); empty when absent.
        QByteArray option(const QByteArray& name) const;
        bool sameFileSystem(const Mount& other) const
        {
            return major == other.major && minor == other.minor;
        }
    };

    // The mounts in the order listed: one mounted later over the same point comes after.
    struct Table
    {
        QList<Mount> mounts;
        QHash<int, qsizetype> byId;
        // False when the kernel's list could not be read whole: it answers nothing.
        bool whole = false;
    };

    // The lines of `text`; a line that does not parse is left out.
    static Table parse(const QByteArray& text);

    // The kernel's table as it is now. Read again only once the kernel says that it changed,
    // which is asked without reading it: one poll of an open descriptor.
    static std::shared_ptr<const Table> current();

    // The mount that shows `realPath` (absolute, no link in it): the one of `mountId` when it is
    // known (not -1), else the last listed of the longest mount points that are the path or a
    // folder above it. Null when the table does not list it.
    static const Mount* holding(const Table& table, const QByteArray& realPath, int mountId);

    // The id the kernel gives the mount that shows `path` (a link at its end is not followed);
    // -1 when it cannot tell.
    static int mountIdOf(const QByteArray& path);

    // Mount points as the table names them.
    static QSet<QByteArray> points();

    // The mount point of the file system a path lies on by its name: the longest mount point
    // that is the path or a folder above it. Links in the path are not followed.
    static QByteArray fileSystemOf(const QByteArray& path, const QSet<QByteArray>& points);

    // True when `path` is `folder` or lies below it, by their names alone.
    static bool shows(const QByteArray& folder, const QByteArray& path);

    // `field` with the kernel's octal escapes ("\040" for a space) decoded.
    static QByteArray decoded(const QByteArray& field);
};
