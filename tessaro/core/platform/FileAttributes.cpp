/*
 * Answers the hidden question from the path string alone, and the system question from the file
 * system under the entry: its statfs type is matched against the pseudo types, and a tmpfs is
 * asked of the mount table, once per device, whether it is a devtmpfs.
 */
#include "FileAttributes.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace {

bool isPseudoType(__fsword_t type)
{
    switch (static_cast<unsigned long>(type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case SECURITYFS_MAGIC:
    case PSTOREFS_MAGIC:
    case BPF_FS_MAGIC:
    case TRACEFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case HUGETLBFS_MAGIC:
    case EFIVARFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case BINFMTFS_MAGIC:
    case NSFS_MAGIC:
    case 0x62656570UL: // configfs
    case 0x65735543UL: // fusectl
    case 0x19800202UL: // mqueue
        return true;
    default:
        return false;
    }
}

// devtmpfs reports the tmpfs magic; only the mount table tells them apart.
bool isDevtmpfs(dev_t device)
{
    // One lock covers the cache and the table read, so threads asking about a new device together
    // read the table once.
    static QMutex mutex;
    static QHash<dev_t, bool> known;
    QMutexLocker lock(&mutex);
    const auto found = known.constFind(device);
    if (found != known.constEnd())
        return *found;
    bool result = false;
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QByteArray id =
            QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
        // "<id> <parent> <major:minor> <root> <mount point> <options> [optional...] - <type> ..."
        for (const QByteArray& line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            const qsizetype dash = fields.indexOf("-");
            // The third field, such as "0:5", is matched against the device's major:minor; the
            // type follows the lone "-". The first matching line decides.
            if (fields.size() > 2 && fields.at(2) == id && dash > 0 && dash + 1 < fields.size()) {
                result = fields.at(dash + 1) == "devtmpfs";
                break;
            }
        }
    }
    // An unreadable table is cached as false as well, and never read again for that device.
    known.insert(device, result);
    return result;
}

} // namespace

bool FileAttributes::isHidden(const QString& path)
{
    qsizetype end = path.size();
    // Trailing slashes are skipped but a lone "/" is kept: "/a/.b//" gives end 5 and start 3, so
    // ".b" is hidden; "/" gives start 1 = end, not hidden.
    while (end > 1 && path.at(end - 1) == QLatin1Char('/'))
        --end;
    const qsizetype start = path.lastIndexOf(QLatin1Char('/'), end - 1) + 1;
    return start < end && path.at(start) == QLatin1Char('.');
}

bool FileAttributes::isSystem(const QString& path)
{
    if (path.isEmpty())
        return false;
    QByteArray target = QFile::encodeName(path);
    struct stat entry;
    if (::lstat(target.constData(), &entry) != 0)
        return false;
    if (S_ISLNK(entry.st_mode)) {
        // entry.st_dev becomes the device of the link's folder, which the devtmpfs check then
        // uses.
        target = QFile::encodeName(QFileInfo(path).absolutePath());
        if (::stat(target.constData(), &entry) != 0)
            return false;
    }
    struct statfs fs;
    if (::statfs(target.constData(), &fs) != 0)
        return false;
    if (isPseudoType(fs.f_type))
        return true;
    return static_cast<unsigned long>(fs.f_type) == TMPFS_MAGIC && isDevtmpfs(entry.st_dev);
}
