#pragma once

#include <QString>

// An advisory lock on one file, seen by every running copy of the program, on this machine or on
// another one at the same share: an open-file-description lock, which network file systems hand
// to their server. Taken without waiting, held for as long as the object lives.
class FileLock
{
public:
    enum class Kind {
        Shared,    // a copy that is relied on to stay
        Exclusive, // a file about to go; it needs the file open for writing
    };
    enum class Outcome {
        Held,
        Busy,        // another running copy holds a lock that conflicts
        Gone,        // nothing lies at the path
        Unsupported, // the file system, or this file for this user, takes no such lock
        Failed,      // the file could not be opened
    };

    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Locks the regular file at path, never through a link at its end. Held only while the
    // path still names the file locked at that moment.
    static FileLock take(const QString& path, Kind kind);

    Outcome outcome() const { return state; }
    // The system's error number behind Unsupported or Failed.
    int error() const { return errorNumber; }
    // True while path names the file this lock holds, and the file has a name at all.
    bool stillAt(const QString& path) const;

private:
    int fd = -1;
    Outcome state = Outcome::Failed;
    int errorNumber = 0;
};
