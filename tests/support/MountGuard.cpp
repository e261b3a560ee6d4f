/*
 * Builds test mounts of several kinds: bind, tmpfs, overlay, ext4 through a loop device, FUSE
 * exFAT and a FUSE pass-through. Each factory returns a guard that holds either m_target or
 * m_error saying why the mount failed. Direct mounts call mount(2) as root, while the FUSE and
 * loop work runs outside programs through run(). attach() prepares an image and its loop device
 * before the mount. The destructor lazily unmounts m_target and then detaches m_loop, and the move
 * constructor hands both over so that only one guard undoes them.
 */
#include "MountGuard.h"

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Without root the errno is ignored and the message names the missing privilege; otherwise
// strerror explains the failure.
QString mountError(int error)
{
    if (::getuid() != 0)
        return QStringLiteral("mounting needs root");
    return QStringLiteral("mount failed: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
}

// Runs a program to its end; its output, or empty with why in error.
QByteArray run(const QString& program, const QStringList& arguments, QString* error)
{
    QProcess process;
    process.start(program, arguments);
    // A timeout after 60 seconds, a crash or a nonzero exit all count as failure; the child is
    // then killed and waited for briefly.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = QStringLiteral("%1 failed: %2")
                     .arg(program, QString::fromLocal8Bit(process.readAllStandardError() +
                                                          process.errorString().toLocal8Bit()));
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    const QByteArray out = process.readAllStandardOutput().trimmed();
    // Success never returns empty, because a program that prints nothing yields "ok", so callers
    // need only test for emptiness to detect failure.
    return out.isEmpty() ? QByteArray("ok") : out;
}

// Why a FUSE file system cannot be mounted here; empty when it can.
QString fuseMissing()
{
    if (::getuid() != 0)
        return QStringLiteral("mounting needs root");
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return QStringLiteral("no /dev/fuse");
    return {};
}

} // namespace

MountGuard MountGuard::bind(const QString& source, const QString& target, bool readOnly)
{
    MountGuard guard;
    const QByteArray where = QFile::encodeName(target);
    // Without root the mount is never tried, and mountError then reports the missing root whatever
    // errno holds.
    if (::getuid() == 0 && ::mount(QFile::encodeName(source).constData(), where.constData(),
                                   nullptr, MS_BIND, nullptr) == 0) {
        // The target is kept as soon as the bind succeeds, so the destructor still undoes it even
        // when the read-only remount below fails.
        guard.m_target = where;
        // A bind mount takes its own flags only when mounted again.
        if (readOnly && ::mount(nullptr, where.constData(), nullptr,
                                MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            guard.m_error = mountError(errno);
    } else {
        guard.m_error = mountError(errno);
    }
    return guard;
}

MountGuard MountGuard::tmpfs(const QString& target, bool readOnly)
{
    MountGuard guard;
    const QByteArray where = QFile::encodeName(target);
    // The tmpfs is capped at 4 MiB and its root folder gets mode 0755.
    if (::getuid() == 0 && ::mount("tmpfs", where.constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                                   "size=4m,mode=0755") == 0)
        guard.m_target = where;
    else
        guard.m_error = mountError(errno);
    return guard;
}

MountGuard MountGuard::overlay(const QString& lower, const QString& upper, const QString& work,
                               const QString& target)
{
    MountGuard guard;
    const QByteArray where = QFile::encodeName(target);
    // With lower "/a", upper "/b" and work "/c", the options read
    // lowerdir=/a,upperdir=/b,workdir=/c.
    const QByteArray options = QFile::encodeName(
        QStringLiteral("lowerdir=%1,upperdir=%2,workdir=%3").arg(lower, upper, work));
    if (::getuid() == 0 &&
        ::mount("overlay", where.constData(), "overlay", 0, options.constData()) == 0)
        guard.m_target = where;
    else
        guard.m_error = mountError(errno);
    return guard;
}

MountGuard MountGuard::exfat(const QString& image, const QString& target, int sizeMb,
                             const QString& options)
{
    MountGuard guard;
    guard.m_error = fuseMissing();
    if (!guard.m_error.isEmpty())
        return guard;
    // The FUSE driver, run by root, takes only a block device.
    if (!guard.attach(image, sizeMb, {QStringLiteral("mkfs.exfat"), image}))
        return guard;
    // The driver is given the loop device that attach() set up, not the image file itself.
    guard.mountedBy(QStringLiteral("mount.exfat-fuse"),
                    {QStringLiteral("-o"), options, guard.m_loop, target}, target);
    return guard;
}

MountGuard MountGuard::passThrough(const QString& source, const QString& target, const Fuse& fuse)
{
    MountGuard guard;
    guard.m_error = fuseMissing();
    if (!guard.m_error.isEmpty())
        return guard;
    // The array is indexed by the enum's value, so its order must match Refused, None, Passed.
    static const char* const renames[] = {"refused", "none", "passed"};
    // With a default Fuse this reads renames=refused,threads=one,release_delay=0; the second arg()
    // fills %3.
    QString options = QStringLiteral("renames=%1,threads=%2,release_delay=%3")
                          .arg(QLatin1String(renames[int(fuse.renames)]),
                               fuse.manyThreads ? QStringLiteral("many") : QStringLiteral("one"))
                          .arg(fuse.releaseDelayMs);
    if (fuse.hardRemove)
        options += QStringLiteral(",hard_remove");
    if (!fuse.lockedWhile.isEmpty())
        options += QStringLiteral(",locked_while=") + fuse.lockedWhile;
    if (!fuse.stallWhile.isEmpty())
        options += QStringLiteral(",stall_while=") + fuse.stallWhile;
    // It goes to the background once the file system is mounted.
    guard.mountedBy(QStringLiteral(TESSARO_TEST_PASSFS),
                    {source, target, QStringLiteral("-o"), options}, target);
    return guard;
}

MountGuard MountGuard::sharedHome(const QString& source, const QString& target)
{
    Fuse fuse;
    // Renames stay at their default, refused.
    fuse.hardRemove = true;
    return passThrough(source, target, fuse);
}

bool MountGuard::pull() const
{
    // Told by the kernel's table rather than by a look at the mount, which a file system that
    // stopped answering would never answer.
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    // A guard that never mounted, or a table that cannot be read, gives false.
    if (m_target.isEmpty() || !table.open(QIODevice::ReadOnly))
        return false;
    // The table writes a space, a tab, a line's end and a backslash of a path in octal.
    QByteArray listed;
    // A target "/m/a b", for example, is searched for as "/m/a\040b", the form the mount point
    // field uses.
    for (const char c : m_target)
        listed += c == ' ' || c == '\t' || c == '\n' || c == '\\'
                      ? '\\' + QByteArray::number(int(uchar(c)), 8).rightJustified(3, '0')
                      : QByteArray(1, c);
    QByteArray device;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Field five is the mount point and field three the device's major:minor; a later line for
        // the same point overwrites an earlier one, so the topmost mount wins.
        if (fields.size() > 4 && fields.at(4) == listed)
            device = fields.at(2);
    }
    if (!device.contains(':'))
        return false;
    // The kernel's control folder of FUSE connections, mounted once where nothing did.
    const QByteArray connections = "/sys/fs/fuse/connections";
    // The connection folder is named by the minor number, so device "0:52" leads to
    // /sys/fs/fuse/connections/52/abort.
    const QByteArray abort = connections + '/' + device.mid(device.indexOf(':') + 1) + "/abort";
    // When that file is not writable, fusectl is mounted on the folder with its result unchecked,
    // and the open below then decides.
    if (::access(abort.constData(), W_OK) != 0)
        ::mount("fusectl", connections.constData(), "fusectl", 0, nullptr);
    QFile control(QFile::decodeName(abort));
    // Writing to the abort file is what cuts the connection.
    return control.open(QIODevice::WriteOnly) && control.write("1") == 1;
}

MountGuard MountGuard::ext4(const QString& image, const QString& target, int sizeMb)
{
    MountGuard guard;
    // Checked before anything runs, since making the loop device also needs root.
    if (::getuid() != 0) {
        guard.m_error = QStringLiteral("mounting needs root");
        return guard;
    }
    if (!guard.attach(
            image, sizeMb,
            {QStringLiteral("mkfs.ext4"), QStringLiteral("-q"), QStringLiteral("-F"), image}))
        return guard;
    const QByteArray where = QFile::encodeName(target);
    // If this mount fails, m_loop is already set, so the destructor still detaches the device.
    if (::mount(QFile::encodeName(guard.m_loop).constData(), where.constData(), "ext4", 0,
                nullptr) != 0) {
        guard.m_error = mountError(errno);
        return guard;
    }
    guard.m_target = where;
    return guard;
}

void MountGuard::mountedBy(const QString& program, const QStringList& arguments,
                           const QString& target)
{
    // m_target is set only after the program succeeded; on failure m_error holds what run()
    // reported.
    if (!run(program, arguments, &m_error).isEmpty())
        m_target = QFile::encodeName(target);
}

bool MountGuard::attach(const QString& image, int sizeMb, const QStringList& makeFileSystem)
{
    QFile file(image);
    // The size is in MiB, so 16 gives 16 << 20 = 16777216 bytes; the qint64 cast keeps the shift
    // from overflowing int.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(sizeMb) << 20)) {
        m_error = QStringLiteral("cannot make %1").arg(image);
        return false;
    }
    file.close();
    // The first entry is the program and the rest are its arguments.
    if (run(makeFileSystem.first(), makeFileSystem.mid(1), &m_error).isEmpty())
        return false;
    // losetup -f --show takes the first free device and prints its name, which becomes m_loop.
    const QByteArray loop = run(QStringLiteral("losetup"),
                                {QStringLiteral("-f"), QStringLiteral("--show"), image}, &m_error);
    if (loop.isEmpty())
        return false;
    m_loop = QString::fromLocal8Bit(loop);
    return true;
}

MountGuard::MountGuard(MountGuard&& other) noexcept
    : m_target(std::move(other.m_target)), m_loop(std::move(other.m_loop)),
      m_error(std::move(other.m_error))
{
    // Emptied so that the moved-from guard's destructor neither unmounts nor detaches what it
    // handed over.
    other.m_target.clear();
    other.m_loop.clear();
}

MountGuard::~MountGuard()
{
    // MNT_DETACH unmounts lazily, so a mount still in use, or one cut off by pull(), is still
    // taken out of the tree.
    if (!m_target.isEmpty())
        ::umount2(m_target.constData(), MNT_DETACH);
    // Still held by the driver as it ends, or by a bind mount of the file system, the device is
    // let go once it is closed.
    if (!m_loop.isEmpty()) {
        QString error;
        // Any detach failure is dropped, since the error lands in a local that is never read.
        run(QStringLiteral("losetup"), {QStringLiteral("-d"), m_loop}, &error);
    }
}
