#pragma once

#include <QByteArray>

#include <functional>

// A file that marks something as in use for as long as a process holds a lock on it. The lock
// goes with the process however it ends, so a file whose lock can be taken was left by a
// process that is gone. Where the file system knows no locks, nothing counts as left.
class HeldLock
{
public:
    // Makes a new file from path, whose last suffixLength bytes follow "XXXXXX", and locks it.
    // Answers the open descriptor that holds the lock (close it to let go) with path set to the
    // file made, or -1 with errno set.
    static int create(QByteArray& path, int suffixLength = 0);

    // When path is a regular file of this user that no process holds, calls alsoRemove while
    // holding it and removes it; true then. Anything else is left alone. With madeHere, a file
    // this process made on the same file system, a file counts as this user's when it shows
    // madeHere's owner: a file system that keeps no owners (a FAT stick mounted for all users)
    // shows one owner on every file, this user's own included, so only the lock can tell.
    static bool removeIfLeft(const QByteArray& path, const std::function<void()>& alsoRemove = {},
                             int madeHere = -1);

    // True while a process, this one included, holds the file at path.
    static bool isHeld(const QByteArray& path);
};
