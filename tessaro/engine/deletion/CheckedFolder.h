#pragma once

#include "FileId.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <ctime>
#include <sys/stat.h>

// A folder of a folder group as the deletion check found it may go: the files and links it
// compared, each as it was then, and the folders below it. Only these are removed, each while
// it is still what was compared; anything else found in the folder stays, and the folder with it.
struct CheckedFolder
{
    struct Entry
    {
        QString path;
        FileId id;
        mode_t type = 0;
        qint64 size = 0;
        struct timespec modified = {};

        static Entry of(const QString& path, const struct stat& st)
        {
            return {path, FileId::of(st), mode_t(st.st_mode & S_IFMT), qint64(st.st_size),
                    st.st_mtim};
        }
        // True while st describes the same entry, unchanged.
        bool sameAs(const struct stat& st) const
        {
            return FileId::of(st) == id && mode_t(st.st_mode & S_IFMT) == type &&
                   qint64(st.st_size) == size && st.st_mtim.tv_sec == modified.tv_sec &&
                   st.st_mtim.tv_nsec == modified.tv_nsec;
        }
    };

    QString folder;
    QList<Entry> entries;
    QStringList subfolders; // every folder below it, as found
};
