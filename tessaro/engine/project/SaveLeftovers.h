#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The temporary files of project saves, listed in the data folder while they may exist. A save
// given up while its share stopped answering ends only once the share answers again; when the
// program ends first, its temporary file stays beside the target. The next save to that folder
// removes it. A file is removed only when it is listed here, is not being written by this
// process nor held by a save of another, is still a regular file of this user, and is empty or
// holds the start of a project.
// Called on the project thread: every call may look at the folder's disk.
class SaveLeftovers
{
public:
    // Takes the save's temporary file open as fd, before anything is written to it: locked for
    // as long as it stays open, so that no other copy of the program takes it for left, and
    // listed. Answers its name as the system gives it; empty when the file has none that is a
    // save's temporary name ("<target>.XXXXXX"), as an unnamed file has not.
    static QString add(int fd);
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
