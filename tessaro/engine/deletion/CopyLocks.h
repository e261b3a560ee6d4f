#pragma once

#include "FileLock.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <vector>

// The locks a removal holds from its check until it has ended: on each copy it relies on to
// stay, shared, and on the file that goes, exclusively (a read-only one tested instead, see
// FileLock). Another running copy of the program, here or on another machine at the same share,
// that would remove such a copy or rely on the file that goes keeps its own file: two copies of
// the program never each remove the one the other keeps, because the keepers are locked first
// and the file that goes last (FileLock says why). Only a file system that takes no locks at all
// lets a file be checked and removed without one, with a log line.
class CopyLocks
{
    Q_DECLARE_TR_FUNCTIONS(DeletionCheck)

public:
    // Why path must stay when it is locked to go; empty when it may go on. Taken after its
    // keepers' locks.
    QString holdGoing(const QString& path);
    // Locks the copy at path as one relied on to stay; false when it cannot be one (why says so).
    bool holdKeeper(const QString& path, QString* why);
    // Lets go of a file: a copy that turned out not to be relied on, or the file that goes just
    // before it is unlinked, where a FUSE file system would otherwise keep it, open, under a
    // name of its own.
    void release(const QString& path);
    // True while each file locked is still under its name.
    bool stillHeld() const;

    // The reason a file stays when another running copy of the program holds its lock.
    static QString busyText();
    // The reason a file stays when the system refused to open it (`why`).
    static QString couldNotOpen(const QString& path, const QString& why);
    // A deletion starts: the log names again each FUSE file system whose locks do not reach
    // another computer.
    static void beginDeletion();

    // Called on the checking thread after each lock taken, with the file's path; tests hold two
    // checks there to order their locks. An empty function removes it.
    using TakenHook = std::function<void(const QString& path)>;
    static void setTakenHook(TakenHook hook);

private:
    QString take(const QString& path, FileLock::Kind kind);

    struct Held
    {
        QString path;
        FileLock lock;
    };
    std::vector<Held> held;
};
