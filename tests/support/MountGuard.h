#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A mount made by a test (needs root) and undone when the guard goes. Tests that need one skip
// when it could not be made.
class MountGuard
{
public:
    // Binds source onto target (both folders), read-only when asked.
    static MountGuard bind(const QString& source, const QString& target, bool readOnly = false);
    // Mounts a small tmpfs on target, read-only when asked.
    static MountGuard tmpfs(const QString& target, bool readOnly = false);
    // Mounts an overlay of lower (read-only) and upper on target, as a live session's root is;
    // work is the overlay's own folder, on upper's file system.
    static MountGuard overlay(const QString& lower, const QString& upper, const QString& work,
                              const QString& target);
    // Makes an exFAT image of sizeMb megabytes at image and mounts it on target through FUSE's
    // exFAT with options (as "umask=0"), as a stick is mounted: needs root, /dev/fuse and the
    // packages exfat-fuse and exfatprogs.
    static MountGuard exfat(const QString& image, const QString& target, int sizeMb,
                            const QString& options);
    // What the FUSE file system of passThrough() does.
    struct Fuse
    {
        // Every rename refused with EPERM (a camera's or phone's storage), none at all (ENOSYS),
        // or renames made.
        enum class Renames { Refused, None, Passed };
        Renames renames = Renames::Refused;
        // Requests answered on several threads, as such file systems run by default.
        bool manyThreads = false;
        // Each release answered that much later, as a slow camera does.
        int releaseDelayMs = 0;
        // A file still open is unlinked at once rather than kept under a hidden name.
        bool hardRemove = false;
        // While this file exists, every unlink and folder removal is refused with EPERM, as on a
        // camera whose card is locked; files are still made.
        QString lockedWhile = {};
        // While this file exists, every look at an entry's attributes waits, as on a camera that
        // stopped answering.
        QString stallWhile = {};
    };
    // Passes the folder source through FUSE onto target as a camera's or phone's storage does
    // (libfuse's high-level API, which keeps a file unlinked while open under a hidden name by a
    // rename). Needs root and /dev/fuse.
    static MountGuard passThrough(const QString& source, const QString& target, const Fuse& fuse);
    static MountGuard cameraStorage(const QString& source, const QString& target, bool withRename)
    {
        return passThrough(source, target,
                           {withRename ? Fuse::Renames::Refused : Fuse::Renames::None});
    }
    // Passes the folder source through FUSE onto target as another computer sees a home shared
    // through FUSE: a lock taken on one side is not seen on the other. A file open is unlinked
    // at once; renames are refused. Needs root and /dev/fuse.
    static MountGuard sharedHome(const QString& source, const QString& target);

    // Makes an ext4 image of sizeMb megabytes at image and mounts it on target through a loop
    // device: needs root, a free loop device and e2fsprogs. A folder of it bound elsewhere keeps
    // the file system, and its device, once the guard goes.
    static MountGuard ext4(const QString& image, const QString& target, int sizeMb);

    MountGuard(MountGuard&& other) noexcept;
    MountGuard& operator=(MountGuard&&) = delete;
    ~MountGuard();

    bool isMounted() const { return !m_target.isEmpty(); }
    // Cuts a FUSE mount off from its file system, as a stick pulled out or a camera switched off
    // does: every call on it fails with ENOTCONN from then on. False when it could not.
    bool pull() const;
    // Why the mount could not be made.
    QString error() const { return m_error; }

private:
    MountGuard() = default;
    // Makes the image, runs makeFileSystem (a program and its arguments) on it and attaches it
    // to a loop device; false with why in m_error.
    bool attach(const QString& image, int sizeMb, const QStringList& makeFileSystem);
    // Runs the program that mounts on target; from then on the guard unmounts it.
    void mountedBy(const QString& program, const QStringList& arguments, const QString& target);
    QByteArray m_target;
    QString m_loop; // the loop device an image is attached to
    QString m_error;
};
