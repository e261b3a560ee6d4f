#pragma once

#include <QByteArray>
#include <QString>

// A mount made by a test (needs root) and undone when the guard goes. Tests that need one skip
// when it could not be made.
class MountGuard
{
public:
    // Binds source onto target (both folders), read-only when asked.
    static MountGuard bind(const QString& source, const QString& target, bool readOnly = false);
    // Mounts a small tmpfs on target, read-only when asked.
    static MountGuard tmpfs(const QString& target, bool readOnly = false);
    // Makes `image`, a small exFAT file system, and mounts it on target through FUSE
    // (exfat-fuse), as a stick is mounted where the kernel has no exFAT of its own.
    static MountGuard exfatFuse(const QString& image, const QString& target);

    MountGuard(MountGuard&& other) noexcept;
    MountGuard& operator=(MountGuard&&) = delete;
    ~MountGuard();

    bool isMounted() const { return !m_target.isEmpty(); }
    // Why the mount could not be made.
    QString error() const { return m_error; }

private:
    MountGuard() = default;
    QByteArray m_target;
    QString m_error;
};
