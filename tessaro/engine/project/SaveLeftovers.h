#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The temporary files of project saves, listed in the data folder while they may exist. A save
// given up while its share stopped answering ends only once the share answers again; when the
// program ends first, its temporary file stays beside the target. The next save to that folder
// removes it. A file is removed only when it is listed here, is not being written by this
// process, is still a regular file of this user, and is empty or holds the start of a project.
// Called on the project thread: every call may look at the folder's disk.
class SaveLeftovers
{
public:
    // The file behind an open descriptor, as the system names it: a save's temporary file.
    // Empty when it cannot be told or is no save's temporary name ("<target>.XXXXXX").
    static QString pathOf(int fd);
    // Listed before anything is written to it.
    static void add(const QString& temporary);
    // Once the save that made it has ended: removed when it is still there and ours, and no
    // longer listed unless it could not be looked at.
    static void settle(const QString& temporary);
    // Removes what earlier saves left in `folder`.
    static void sweep(const QString& folder);

    // The list's file, and its bound: a longer list is read only up to it.
    static QString listPath();
    static constexpr qint64 maxListBytes = 1 << 20;
    // The first bytes of every project file.
    static QByteArray projectStart();
};
