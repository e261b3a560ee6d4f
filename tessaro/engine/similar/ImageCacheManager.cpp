/*
 * Caches one cv::Mat per path for the similar-image scan: in memory up to a budget, and past it as
 * files in a private folder owned by this process. Each file holds three big-endian int32 values
 * (type, rows, cols) followed by the raw element data, and is named by a hash of the path.
 * setMaxCache sets both budgets, wipes leftover files and stale folders of other copies, and
 * returns a run number that clear(run) checks, so a late clear from an older run leaves a newer
 * run's data alone. All counters and maps are guarded by m_lock; file reads and writes are done
 * outside it.
 */
#include "ImageCacheManager.h"

#include "FileOps.h"
#include "HeldLock.h"
#include "PrivateCacheDir.h"
#include "RwLocker.h"
#include "SystemMemory.h"
#include "TLogger.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QtEndian>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Share of free memory and free disk taken as the budget; 8 GiB free gives about 6.8 GiB.
constexpr double budgetShare = 0.85;

// Every copy's folder and its lock file share this prefix in the base folder; the lock adds
// lockSuffix to the folder's name.
const char copyPrefix[] = "copy-";
const char lockSuffix[] = ".lock";

// A folder of ours with what is in it; links are removed as links.
void removeFolder(const QByteArray& folder)
{
    // No progress callback is passed.
    FileOps::removeTree(QFile::decodeName(folder), nullptr);
}

bool writeAll(int fd, const void* data, qint64 size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // Writes at most 1 GiB per call and loops until the whole buffer is done, since write may
        // do part of it.
        const ssize_t n = ::write(fd, p, size_t(std::min<qint64>(size, 1 << 30)));
        // A call cut short by a signal before writing anything is retried.
        if (n < 0 && errno == EINTR)
            continue;
        // An error, or a write of zero bytes, ends with false; the caller then discards the file.
        if (n <= 0)
            return false;
        p += n;
        size -= n;
    }
    return true;
}

// Only the matrix kinds OpenCV can build: depth up to 64-bit float, one to four channels.
bool plausibleType(qint32 type)
{
    // Checks a type read back from a file before OpenCV gets it: no flag bits beyond the type
    // mask, a known depth, and 1 to 4 channels.
    return type >= 0 && (type & ~CV_MAT_TYPE_MASK) == 0 && CV_MAT_DEPTH(type) <= CV_64F &&
           CV_MAT_CN(type) <= 4;
}

} // namespace

ImageCacheManager& ImageCacheManager::instance(const QString& folder)
{
    // Built once; the folder of the first call is used, and later calls get the same object
    // whatever folder they pass.
    static ImageCacheManager cache(folder);
    return cache;
}

ImageCacheManager::ImageCacheManager(const QString& folder)
{
    QString error;
    // An empty folder asks PrivateCacheDir for one; a folder that cannot be created leaves m_base
    // empty.
    if (folder.isEmpty())
        m_base = PrivateCacheDir::cacheFolder(QStringLiteral("image_cache"), &error);
    else if (QDir().mkpath(folder))
        m_base = QDir(folder).absolutePath();
    if (!m_base.isEmpty())
        m_cacheFolder = makeCopyFolder(m_base);
    // With no copy folder, every disk write and read fails early, so only the memory cache works.
    if (m_cacheFolder.isEmpty())
        splog_d(QStringLiteral("[ImageCacheManager]: No private cache folder, disk cache off: %1")
                    .arg(error.isEmpty() ? m_base : error));
}

QString ImageCacheManager::makeCopyFolder(const QString& base)
{
    // The lock comes first and the folder is named after it: a folder without its lock file is
    // never one being set up.
    QByteArray lock = QFile::encodeName(base) + '/' + copyPrefix + "XXXXXX" + lockSuffix;
    // HeldLock::create receives the template and the suffix length, so it knows where the name
    // ends.
    const int fd = HeldLock::create(lock, int(sizeof lockSuffix - 1));
    if (fd < 0)
        return {};
    // The folder is the lock's path without ".lock", so folder and lock share the same name part.
    const QByteArray folder = lock.chopped(int(sizeof lockSuffix - 1));
    // Mode 0700 gives only this user access; when mkdir fails, the lock is removed so no lock
    // remains without its folder.
    if (::mkdir(folder.constData(), 0700) != 0) {
        ::unlink(lock.constData());
        ::close(fd);
        return {};
    }
    // The descriptor stays open in m_lockFd while this object uses the folder.
    m_lockFd = fd;
    return QFile::decodeName(folder);
}

void ImageCacheManager::removeStaleCopies()
{
    if (m_base.isEmpty())
        return;
    const QByteArray base = QFile::encodeName(m_base);
    const QByteArray own = QFile::encodeName(m_cacheFolder);
    DIR* dir = ::opendir(base.constData());
    if (!dir)
        return;
    QList<QByteArray> locks;
    QList<QByteArray> folders;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name = entry->d_name;
        // Lock files and folders are collected apart, since each needs its own test.
        if (name.startsWith(copyPrefix))
            (name.endsWith(lockSuffix) ? locks : folders).append(base + '/' + name);
    }
    ::closedir(dir);
    for (const QByteArray& lock : std::as_const(locks)) {
        const QByteArray folder = lock.chopped(int(sizeof lockSuffix - 1));
        // The removal of a lock's folder is passed as the action for HeldLock::removeIfLeft.
        HeldLock::removeIfLeft(lock, [&folder] { removeFolder(folder); });
    }
    // A folder whose lock file is gone belongs to no copy: the lock is made before the folder
    // and removed after it.
    for (const QByteArray& folder : std::as_const(folders)) {
        struct stat st;
        // lstat counts even a dangling link as an existing lock, and this copy's own folder is
        // always skipped.
        if (folder != own && ::lstat((folder + lockSuffix).constData(), &st) != 0)
            removeFolder(folder);
    }
}

quint64 ImageCacheManager::setMaxCache()
{
    // An unknown or zero memory size falls back to fallbackBudget.
    qint64 memory = SystemMemory::availableBytes();
    if (memory <= 0)
        memory = fallbackBudget;

    qint64 disk = fallbackBudget;
    const QStorageInfo storage(QDir(m_cacheFolder).canonicalPath());
    // An unusable cache folder keeps the fallback disk budget, only logged.
    if (m_cacheFolder.isEmpty() || !storage.isValid() || !storage.isReady()) {
        splog_d(QStringLiteral("[ImageCacheManager]: Invalid or unavailable storage path: %1.")
                    .arg(m_cacheFolder));
    } else if (storage.bytesAvailable() <= 0) {
        splog_d(
            QStringLiteral("[ImageCacheManager]: Failed to get available disk space for path: %1.")
                .arg(m_cacheFolder));
    } else {
        disk = storage.bytesAvailable();
    }

    quint64 run = 0;
    {
        RwLocker locker(m_lock, RwLocker::Write);
        m_diskFull = false;
        m_lost = false;
        // The budgets are 85% of what is free at this call, not of the total.
        m_memoryLimit = qint64(double(memory) * budgetShare);
        m_diskLimit = qint64(double(disk) * budgetShare);
        // Files of an interrupted run may hold stale or foreign features: never reuse them.
        removeCacheFiles();
        removeStaleCopies();
        m_onDisk.clear();
        m_diskUsed = 0;
        // Each call starts a new run; clear(run) with an older number then does nothing.
        run = ++m_run;
    }
    splog_d(QStringLiteral(
                "[ImageCacheManager]: setMaxCache, maxMemoryUsage: %1 MB, maxDiskUsage: %2 MB")
                .arg(m_memoryLimit / 1048576)
                .arg(m_diskLimit / 1048576));
    return run;
}

// Only the limits change: cached entries and counters stay, so usage may already exceed smaller
// limits.
void ImageCacheManager::setLimits(qint64 memoryLimit, qint64 diskLimit)
{
    RwLocker locker(m_lock, RwLocker::Write);
    m_memoryLimit = memoryLimit;
    m_diskLimit = diskLimit;
}

bool ImageCacheManager::insert(const QString& path, const cv::Mat& m)
{
    try {
        // Counts element data only, with no header: 128×128 CV_32F is 4 × 16384 = 65536 bytes.
        const qint64 bytes = qint64(m.elemSize()) * qint64(m.total());
        {
            RwLocker locker(m_lock, RwLocker::Write);
            // A path already in memory is kept as it is and counts as stored.
            if (m_memory.contains(path))
                return true;
            if (m_memoryUsed + bytes <= m_memoryLimit) {
                // A deep copy is stored, so later changes to the caller's matrix do not reach the
                // cache.
                m_memory.insert(path, m.clone());
                m_memoryUsed += bytes;
                return true;
            }
            // The log is written only a limited number of times per object, so a full cache does
            // not flood it.
            if (m_memoryFullLogsLeft > 0) {
                --m_memoryFullLogsLeft;
                splog_d(QStringLiteral("[ImageCacheManager]: ****************Memory cache is full. "
                                       "saving to disk instead. disk path:%1")
                            .arg(m_cacheFolder));
            }
        }
        // Called after the lock scope ends, since writeToDisk takes m_lock itself.
        return writeToDisk(path, m);
    } catch (const cv::Exception& e) {
        splog_d(QStringLiteral("[ImageCacheManager]: insert failed with OpenCV error: %1")
                    .arg(QString::fromLocal8Bit(e.what())));
    } catch (const std::exception& e) {
        splog_d(QStringLiteral("[ImageCacheManager]: insert failed with std exception: %1")
                    .arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        splog_d(QStringLiteral("[ImageCacheManager]: insert failed with unknown exception"));
    }
    return false;
}

bool ImageCacheManager::writeToDisk(const QString& path, const cv::Mat& m)
{
    try {
        const qint64 size = qint64(m.elemSize()) * qint64(m.total()) + headerBytes;
        {
            RwLocker locker(m_lock, RwLocker::Write);
            // Once set, the full flag refuses every later write, even a smaller one, until
            // setMaxCache clears it.
            if (m_diskFull)
                return false;
            if (m_cacheFolder.isEmpty() || m_diskUsed + size > m_diskLimit) {
                m_diskFull = true;
                if (m_diskFullLogsLeft > 0) {
                    --m_diskFullLogsLeft;
                    splog_d(QStringLiteral("[ImageCacheManager]: **** Disk cache is full. ****"));
                }
                return false;
            }
            // The bytes are reserved under the lock before the file is written, so concurrent
            // writers cannot together pass m_diskLimit; giveBack returns them when the write
            // fails.
            m_diskUsed += size;
        }
        const auto giveBack = [&] {
            RwLocker locker(m_lock, RwLocker::Write);
            m_diskUsed -= size;
        };

        // A leftover file is always replaced; a link in its place is refused, not followed.
        const QByteArray file = QFile::encodeName(cacheFilePath(path));
        // O_TRUNC replaces a leftover file, O_NOFOLLOW refuses a link in its place, and mode 0600
        // is for this user only.
        const int fd =
            ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            giveBack();
            return false;
        }
        const qint32 header[3] = {qToBigEndian<qint32>(m.type()), qToBigEndian<qint32>(m.rows),
                                  qToBigEndian<qint32>(m.cols)};
        bool ok = writeAll(fd, header, sizeof header);
        // A continuous matrix goes in one write; otherwise each row is written by itself, since
        // rows may have gaps between them.
        if (ok && m.isContinuous()) {
            ok = writeAll(fd, m.data, size - headerBytes);
        } else {
            const qint64 rowBytes = qint64(m.cols) * qint64(m.elemSize());
            for (int r = 0; ok && r < m.rows; ++r)
                ok = writeAll(fd, m.ptr(r), rowBytes);
        }
        // The result of close is checked as well, since a write error can show only then.
        ok = ::close(fd) == 0 && ok;
        if (!ok) {
            ::unlink(file.constData());
            giveBack();
        } else {
            RwLocker locker(m_lock, RwLocker::Write);
            // Recorded only after a full write, so get can tell a file that was stored but cannot
            // be read back from one that was never written.
            m_onDisk.insert(path);
        }
        return ok;
    } catch (const std::exception& e) {
        splog_d(QStringLiteral("[ImageCacheManager] writeToDisk exception: %1")
                    .arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        splog_d(QStringLiteral("[ImageCacheManager] writeToDisk unknown exception."));
    }
    return false;
}

bool ImageCacheManager::get(const QString& path, cv::Mat& m)
{
    {
        RwLocker locker(m_lock, RwLocker::Read);
        const auto it = m_memory.constFind(path);
        if (it != m_memory.constEnd()) {
            // A copy is returned, so the caller may change it freely; getShared gives the cached
            // data itself.
            m = it->clone();
            return true;
        }
    }
    // The read lock is released before the disk read, which takes no lock.
    if (readFromDisk(path, m))
        return true;
    RwLocker locker(m_lock, RwLocker::Write);
    // The loss is flagged and logged once per run, and only for paths that were written.
    if (m_onDisk.contains(path) && !m_lost) {
        m_lost = true;
        splog_d(QStringLiteral("[ImageCacheManager]: Stored features could not be read back; "
                               "the similar groups of this scan may be incomplete. image: %1")
                    .arg(path));
    }
    return false;
}

bool ImageCacheManager::getShared(const QString& path, cv::Mat& m)
{
    RwLocker locker(m_lock, RwLocker::Read);
    const auto it = m_memory.constFind(path);
    if (it == m_memory.constEnd())
        return false;
    // cv::Mat assignment shares the cached data, so the caller must not change it or the cached
    // entry changes too.
    m = *it;
    return true;
}

bool ImageCacheManager::readFromDisk(const QString& path, cv::Mat& m)
{
    try {
        if (m_cacheFolder.isEmpty())
            return false;
        const int fd = ::open(QFile::encodeName(cacheFilePath(path)).constData(),
                              O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false;
        QFile file;
        // With AutoCloseHandle, QFile owns the descriptor from here on and closes it on every
        // return path.
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return false;
        }
        struct stat st
        {
        };
        // Only a regular file is read.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            return false;

        qint32 fields[3];
        if (file.read(reinterpret_cast<char*>(fields), sizeof fields) != qint64(sizeof fields))
            return false;
        const qint32 type = qFromBigEndian(fields[0]);
        const qint32 rows = qFromBigEndian(fields[1]);
        const qint32 cols = qFromBigEndian(fields[2]);
        // Header fields come from disk and are checked before any allocation or mapping.
        if (rows < 1 || cols < 1 || !plausibleType(type))
            return false;
        const qint64 elements = qint64(rows) * qint64(cols);
        // The element count is capped before it is multiplied by the element size, so the product
        // stays in 64-bit range.
        if (elements > maxDataBytes)
            return false;
        const qint64 n = qint64(CV_ELEM_SIZE(type)) * elements;
        if (n < 1 || n > maxDataBytes)
            return false;
        // Mapping past the end of a truncated file would fault on access.
        if (qint64(st.st_size) < headerBytes + n)
            return false;

        // The mapped data is cloned before unmap, so the returned matrix does not refer to the
        // mapping.
        if (uchar* mapped = file.map(headerBytes, n)) {
            m = cv::Mat(rows, cols, type, mapped).clone();
            file.unmap(mapped);
            return true;
        }
        // If mapping fails, the data is read into a freshly allocated matrix instead.
        if (!file.seek(headerBytes))
            return false;
        m.create(rows, cols, type);
        return file.read(reinterpret_cast<char*>(m.data), n) == n;
    } catch (const std::exception& e) {
        splog_d(QStringLiteral("[ImageCacheManager] readFromDisk exception: %1")
                    .arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        splog_d(QStringLiteral("[ImageCacheManager] readFromDisk unknown exception."));
    }
    return false;
}

QString ImageCacheManager::cacheFilePath(const QString& path) const
{
    // Names are 40 hex characters plus ".cache" however long the path is; the same path always
    // maps to the same file.
    const QByteArray sha1 =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex();
    return m_cacheFolder + QLatin1Char('/') + QString::fromLatin1(sha1) + QStringLiteral(".cache");
}

void ImageCacheManager::removeCacheFiles()
{
    if (m_cacheFolder.isEmpty())
        return;
    const QDir dir(m_cacheFolder);
    // Links are removed themselves (unlink never follows them).
    const QStringList names =
        dir.entryList({QStringLiteral("*.cache")}, QDir::Files | QDir::System | QDir::Hidden);
    // Only "*.cache" entries in this copy's own folder are removed; QDir::System also lists
    // entries such as broken links, and Hidden lists dot files.
    for (const QString& name : names)
        QFile::remove(dir.filePath(name));
}

void ImageCacheManager::clear()
{
    // Run 0 clears whatever the current run is.
    clear(0);
}

void ImageCacheManager::clear(quint64 run)
{
    {
        RwLocker locker(m_lock, RwLocker::Write);
        // A clear from an older run is ignored. For example, after setMaxCache has made run 3,
        // clear(2) leaves everything as it is.
        if (run != 0 && run != m_run)
            return;
        m_memory.clear();
        m_memoryUsed = 0;
        // Disk files are removed under the write lock, so no writer records a file that is being
        // deleted at that moment.
        removeCacheFiles();
        m_onDisk.clear();
        m_diskUsed = 0;
    }
    splog_d(QStringLiteral("[ImageCacheManager]: ImageCacheManager: Cache cleared."));
}

bool ImageCacheManager::isDiskCacheFull()
{
    RwLocker locker(m_lock, RwLocker::Read);
    // Stays true until setMaxCache resets it; clear does not reset it.
    return m_diskFull;
}

bool ImageCacheManager::featuresLost()
{
    RwLocker locker(m_lock, RwLocker::Read);
    return m_lost;
}
