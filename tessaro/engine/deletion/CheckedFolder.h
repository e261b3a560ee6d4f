#pragma once

#include "EntryState.h"

#include <QList>
#include <QString>

#include <sys/stat.h>

// A folder of a folder group as the deletion check found it may go: the files and links it
// compared, each as it was then, and the folders below it. Only these are removed, each while
// it is still what was compared; anything else found in the folder stays, and the folder with it.
struct CheckedFolder
{
    struct Entry
    {
        QString path;
        EntryState state;

        static Entry of(const QString& path, const struct stat& st)
        {
            return {path, EntryState::of(st)};
        }
    };

    QString folder;
    EntryState folderState;  // the folder itself, as it was listed
    QList<Entry> entries;    // files and links
    QList<Entry> subfolders; // every folder below it, as found
};
