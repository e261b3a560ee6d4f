#include "DriveProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

QMutex rootMutex;
QString rootOverride;

// Stacked devices (device mapper, software RAID) are followed through their slaves at most
// this deep, which also stops a looping fake tree.
constexpr int maxStackDepth = 4;

QByteArray readAttribute(const QString& folder, const char* name)
{
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64).trimmed();
}

// Only the part below the sysfs root counts, so a root folder's own name cannot match.
bool onRemovableBus(const QString& root, const QString& diskFolder)
{
    const QString device = QFileInfo(diskFolder + QStringLiteral("/device")).canonicalFilePath();
    for (const QString& where : {diskFolder, device}) {
        const QString inside = where.startsWith(root) ? where.mid(root.size()) : where;
        if (inside.contains(QLatin1String("/usb")) || inside.contains(QLatin1String("mmc")))
            return true;
    }
    return false;
}

// diskFolder is the canonical sysfs folder of a whole disk or of a stacked device.
int kindOfDisk(const QString& root, const QString& diskFolder, int depth)
{
    const QDir slaves(diskFolder + QStringLiteral("/slaves"));
    const QStringList below = slaves.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (!below.isEmpty()) {
        if (depth >= maxStackDepth)
            return DriveProbe::ProbeFailed;
        int kind = -1;
        for (const QString& name : below) {
            QString folder = QFileInfo(slaves.filePath(name)).canonicalFilePath();
            if (folder.isEmpty())
                return DriveProbe::ProbeFailed;
            if (QFileInfo::exists(folder + QStringLiteral("/partition")))
                folder = QFileInfo(folder).path();
            const int k = kindOfDisk(root, folder, depth + 1);
            if (k == DriveProbe::ProbeFailed || (kind != -1 && k != kind))
                return DriveProbe::ProbeFailed;
            kind = k;
        }
        return kind;
    }
    // Loop, RAM and other virtual disks say nothing about the hardware underneath.
    if (diskFolder.mid(root.size()).startsWith(QLatin1String("/devices/virtual/")))
        return DriveProbe::ProbeFailed;
    if (readAttribute(diskFolder, "removable") == "1" || onRemovableBus(root, diskFolder))
        return DriveProbe::Removable;
    const QByteArray rotational = readAttribute(diskFolder, "queue/rotational");
    if (rotational == "1")
        return DriveProbe::Hdd;
    if (rotational == "0")
        return DriveProbe::Ssd;
    return DriveProbe::ProbeFailed;
}

} // namespace

void DriveProbe::setSysfsRoot(const QString& root)
{
    QMutexLocker lock(&rootMutex);
    rootOverride = root;
}

QString DriveProbe::sysfsRoot()
{
    QMutexLocker lock(&rootMutex);
    return rootOverride.isEmpty() ? QStringLiteral("/sys") : rootOverride;
}

int DriveProbe::kindOfPath(const QString& path)
{
    struct stat info;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return ProbeFailed;
    return kindOfDevice(info.st_dev);
}

int DriveProbe::kindOfDevice(dev_t device)
{
    if (major(device) == 0) // anonymous: network, tmpfs, overlay and other virtual file systems
        return ProbeFailed;
    const QString root = QFileInfo(sysfsRoot()).canonicalFilePath();
    if (root.isEmpty())
        return ProbeFailed;
    const QString entry =
        root + QStringLiteral("/dev/block/%1:%2").arg(major(device)).arg(minor(device));
    QString folder = QFileInfo(entry).canonicalFilePath();
    if (folder.isEmpty())
        return ProbeFailed;
    if (QFileInfo::exists(folder + QStringLiteral("/partition")))
        folder = QFileInfo(folder).path();
    return kindOfDisk(root, folder, 0);
}
