#pragma once

#include "FileLock.h"

#include <QCoreApplication>
#include <QString>

#include <vector>

// The locks a removal holds from its check until it has ended: on the file that goes,
// exclusively, and on each copy it relies on to stay, shared. Another running copy of the
// program, here or on another machine at the same share, that would remove such a copy or rely
// on the file that goes finds its lock taken and keeps its own file: two copies of the program
// never each remove the one the other keeps. Where a file takes no lock, it is checked and
// removed as before, with a log line.
class CopyLocks
{
    Q_DECLARE_TR_FUNCTIONS(DeletionCheck)

public:
    // Why path must stay when it is locked to go; empty when it may go on.
    QString holdGoing(const QString& path);
    // Locks the copy at path as one relied on to stay; false when it cannot be one (why says so).
    bool holdKeeper(const QString& path, QString* why);
    // Lets go of a copy that turned out not to be relied on.
    void release(const QString& path);
    // True while each file locked is still under its name.
    bool stillHeld() const;

    // The reason a file stays when another running copy of the program holds its lock.
    static QString busyText();

private:
    QString take(const QString& path, FileLock::Kind kind, bool* held);

    struct Held
    {
        QString path;
        FileLock lock;
    };
    std::vector<Held> held;
};
