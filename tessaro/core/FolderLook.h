#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A look at folders of the user's disks that never waits longer than told: each path is looked
// at on a thread of its own, so that a share that stopped answering holds only that thread, and
// what has not answered by the bound counts as not answering. A look at a path whose earlier
// look is still held waits on that one instead of starting another thread.
class FolderLook
{
public:
    struct Seen
    {
        bool answered = false;
        bool exists = false;
        bool isDir = false;
        // The path with links resolved; the clean absolute path when it does not exist or did
        // not answer.
        QString canonical;
    };

    // One answer per path, in order, after at most `boundMs`. On the GUI thread the window
    // keeps painting meanwhile (user input waits until the look ends).
    static QList<Seen> look(const QStringList& paths, int boundMs);
    static Seen look(const QString& path, int boundMs);

    // The clean absolute form of a path, without touching the disk.
    static QString cleanPath(const QString& path);
};
