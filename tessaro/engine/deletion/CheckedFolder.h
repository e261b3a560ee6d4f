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
        // For a file that goes while a folder that stays holds its bytes: the file there that
        // was compared with it, as it was listed; empty when none.
        QString keeper = {};
        EntryState keeperState = {};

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
