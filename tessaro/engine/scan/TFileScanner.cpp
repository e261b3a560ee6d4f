#include "TFileScanner.h"

#include "DriveProbe.h"
#include "FileAttributes.h"
#include "FileId.h"
#include "FolderLook.h"
#include "HandOver.h"
#include "LongPath.h"
#include "TLogger.h"
#include "TUtils.h"
#include "TaskPools.h"
#include "Trash.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

qint64 scaledSize(const QJsonValue& value, qint64 fallbackUnits, qint64 unit)
{
    const double units = value.isDouble() ? std::trunc(value.toDouble()) : double(fallbackUnits);
    if (units <= 0)
        return 0;
    const double bytes = units * double(unit);
    if (bytes >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    return qint64(bytes);
}

QStringList stringList(const QJsonValue& value)
{
    QStringList list;
    const QJsonArray array = value.toArray();
    for (const QJsonValue& element : array)
        list.append(element.toString());
    return list;
}

QString ignoreKey(const QString& path)
{
    return QDir::cleanPath(path).toCaseFolded();
}

QString childPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// A name read from the disk that survives the trip to a QString and back.
bool nameRoundTrips(const char* rawName, const QString& name)
{
    for (const char* c = rawName; *c; ++c)
        if (static_cast<unsigned char>(*c) >= 0x80)
            return QFile::encodeName(name) == QByteArrayView(rawName);
    return true;
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A trash folder is found by its name first, so that only few folders are resolved: the home
// trash is ".../Trash", the others ".Trash-<uid>" or ".Trash/<uid>" at the top of a mount.
bool mayBeTrash(const QString& parent, const QString& name)
{
    if (name == QLatin1String("Trash") || name.startsWith(QLatin1String(".Trash")))
        return true;
    return parent.endsWith(QLatin1String("/.Trash")) &&
           std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.isDigit(); });
}

void logTrashLeftOut(const QString& path)
{
    splog_d(QStringLiteral("[TFileScanner]: Left out, a Trash folder: [%1].").arg(path));
}

} // namespace

// The files one walking thread found and has not handed on yet.
struct TFileScanner::Batch
{
    QList<FileMeta> files;
    qint64 startedMs = 0;
};

struct TFileScanner::Folder
{
    QString path;
    dev_t device = 0;
    int driveType = 3;
    bool isRoot = false;
};

// The state of one run, shared by the walking threads. Standard locks throughout, so that
// ThreadSanitizer can follow every hand-over.
struct TFileScanner::Walk
{
    QSet<QString> ignored;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Folder> queue;
    int busy = 0;
    // Folders already queued in this run, across roots: a bind mount or a root reached
    // twice cannot make the walk loop or report a file twice.
    QSet<FileId> visited;
    QHash<dev_t, int> driveTypes;
    QElapsedTimer clock;

    bool isIgnored(const QString& path) const
    {
        return !ignored.isEmpty() && ignored.contains(ignoreKey(path));
    }

    // True when path is an ignored folder or lies inside one.
    bool isInsideIgnored(const QString& path) const
    {
        const QString key = ignoreKey(path);
        for (const QString& folder : ignored)
            if (pathIsSameOrInside(key, folder))
                return true;
        return false;
    }

    // Queues a folder unless it was seen before. Call with the mutex held.
    void enqueueLocked(const Folder& folder, const struct stat& st)
    {
        if (visited.contains(FileId::of(st)))
            return;
        visited.insert(FileId::of(st));
        queue.push_back(folder);
        wake.notify_one();
    }
};

TFileScanner::TFileScanner(QObject* parent) : QThread(parent) {}

TFileScanner::~TFileScanner()
{
    stop = true;
    wait();
}

void TFileScanner::setConfig(const QJsonObject& common)
{
    config = common;
    minSize = scaledSize(common.value(QStringLiteral("MinFileSize")), 0, 1024);
    maxSize = scaledSize(common.value(QStringLiteral("MaxFileSize")), 100000, 1048576);
    const QJsonValue hidden = common.value(QStringLiteral("IgnoreSystemHidden"));
    ignoreSystemHidden = hidden.isBool() ? hidden.toBool() : true;
    scanFileType = common.value(QStringLiteral("ScanFileType")).toInt(0);
    ignorePaths = stringList(common.value(QStringLiteral("IgnorePathFile")));
    ignoreFileTypes = stringList(common.value(QStringLiteral("IgnoreFileType")));
    onlyFileTypes = stringList(common.value(QStringLiteral("OnlyFileType")));
    if (scanFileType > 0)
        onlyFileTypes.clear();
    else
        ignoreFileTypes.clear();
}

QStringList TFileScanner::distinctRoots(const QStringList& roots, QStringList* unanswered)
{
    struct Root
    {
        QString path;
        QString real;
    };
    // All roots are looked at together, each on a thread of its own: a share that stopped
    // answering holds only its own look, and is left out once the bound has passed.
    const QList<FolderLook::Seen> seen = FolderLook::look(roots, TaskPools::readBoundMs());
    QList<Root> all;
    for (qsizetype i = 0; i < roots.size(); ++i) {
        const QString path = FolderLook::cleanPath(roots[i]);
        if (!seen[i].answered) {
            splog_d(QStringLiteral("[TFileScanner]: The folder to scan does not answer: [%1].")
                        .arg(path));
            if (unanswered)
                unanswered->append(roots[i]);
            continue;
        }
        all.append({path, seen[i].canonical});
    }
    const auto inside = [](const QString& inner, const QString& outer) {
        return inner != outer && pathIsSameOrInside(inner, outer);
    };

    QStringList kept;
    for (qsizetype i = 0; i < all.size(); ++i) {
        bool covered = false;
        for (qsizetype j = 0; j < all.size() && !covered; ++j) {
            if (i != j)
                covered = inside(all[i].real, all[j].real) || (j < i && all[i].real == all[j].real);
        }
        if (covered)
            splog_d(QStringLiteral("[TFileScanner]: Skip a folder already covered by another "
                                   "scanned folder: [%1].")
                        .arg(all[i].path));
        else
            kept.append(all[i].path);
    }
    return kept;
}

void TFileScanner::run()
{
    try {
        scannedCount = 0;
        skippedNames = 0;
        Walk walk;
        walk.clock.start();
        for (const QString& path : std::as_const(ignorePaths))
            walk.ignored.insert(ignoreKey(path));
        QStringList unanswered;
        const QStringList list = distinctRoots(roots, &unanswered);
        for (const QString& root : unanswered)
            emit rootUnavailable(root);
        for (const QString& root : list) {
            if (stop)
                break;
            walkRoot(root, walk);
        }
        if (skippedNames > 0)
            splog_d(QStringLiteral("[TFileScanner]: %1 entries left out: their names are not "
                                   "valid UTF-8.")
                        .arg(skippedNames.load()));
    } catch (const std::exception& e) {
        qWarning() << "[TFileScanner] Exception in worker:" << e.what();
    } catch (...) {
        qWarning() << "[TFileScanner] Unknown exception in worker.";
    }
    emit scanFinished();
}

void TFileScanner::walkRoot(const QString& root, Walk& walk)
{
    if (stop)
        return;
    // The count runs on over all roots of the run: the window shows it as the files scanned.
    const int driveType = DriveProbe::kindOfPath(root);
    splog_d(QStringLiteral("[TFileScanner]: scanIncrementalParallel: %1. driveType:[%2].")
                .arg(root)
                .arg(driveType));

    struct stat st;
    if (::stat(QFile::encodeName(root).constData(), &st) != 0) {
        splog_d(QStringLiteral("[TFileScanner]: The folder to scan cannot be reached: [%1]. %2")
                    .arg(root, errnoText(errno)));
        emit rootUnavailable(root);
        return;
    }
    if (!S_ISDIR(st.st_mode)) {
        splog_d(
            QStringLiteral("[TFileScanner]: The path to scan is not a folder: [%1].").arg(root));
        emit rootUnavailable(root);
        return;
    }
    if (walk.isInsideIgnored(root)) {
        splog_d(QStringLiteral("[TFileScanner]: The folder to scan lies in an ignored folder: "
                               "[%1].")
                    .arg(root));
        emit progressUpdated(scannedCount);
        return;
    }
    // What lies in a trash is on its way out: never a copy to keep or to choose.
    if (Trash::holds(root)) {
        logTrashLeftOut(root);
        emit progressUpdated(scannedCount);
        return;
    }
    // A root on a pseudo file system holds nothing but system entries.
    if (!(ignoreSystemHidden && FileAttributes::isSystem(root))) {
        std::lock_guard locker(walk.mutex);
        walk.driveTypes.insert(st.st_dev, driveType);
        walk.enqueueLocked({root, st.st_dev, driveType, true}, st);
    }

    // The root's private pool: one walking thread per logical processor, joined here.
    std::vector<std::thread> pool;
    const int threads = std::max(1, QThread::idealThreadCount());
    try {
        for (int i = 0; i < threads; ++i)
            pool.emplace_back([this, &walk] { workerLoop(walk); });
    } catch (const std::system_error& e) {
        qWarning() << "[TFileScanner] Exception in worker:" << e.what();
        if (pool.empty())
            workerLoop(walk); // no thread to spare: walk on this one
    }
    for (std::thread& thread : pool)
        thread.join();
    emit progressUpdated(scannedCount);
}

void TFileScanner::handOn(Batch& batch)
{
    if (batch.files.isEmpty())
        return;
    if (stop) {
        batch.files.clear();
        return;
    }
    const QList<DuplicateFileFinder::FileMeta> files = std::exchange(batch.files, {});
    // Received through Qt's queue, which shares the list's data.
    HandOver::give(files.constData());
    emit filesFound(files);
}

void TFileScanner::workerLoop(Walk& walk)
{
    // Marks the worker idle again however processing ends, so the walk always finishes.
    struct BusyGuard
    {
        Walk& walk;
        ~BusyGuard()
        {
            std::lock_guard locker(walk.mutex);
            if (--walk.busy == 0 && walk.queue.empty())
                walk.wake.notify_all();
        }
    };

    Batch batch;
    try {
        for (;;) {
            Folder folder;
            {
                std::unique_lock locker(walk.mutex);
                if (walk.queue.empty() && !batch.files.isEmpty()) {
                    // Nothing to do at once: hand on what was found rather than sit on it.
                    locker.unlock();
                    handOn(batch);
                    locker.lock();
                }
                walk.wake.wait(locker, [&] { return !walk.queue.empty() || walk.busy == 0; });
                if (walk.queue.empty())
                    break;
                folder = std::move(walk.queue.front());
                walk.queue.pop_front();
                ++walk.busy;
            }
            BusyGuard guard{walk};
            try {
                processDir(folder, walk, batch);
            } catch (const std::exception& e) {
                qWarning() << "[TFileScanner] Exception in processDir:" << e.what();
            } catch (...) {
                qWarning() << "[TFileScanner] Unknown exception in processDir.";
            }
        }
    } catch (const std::exception& e) {
        qWarning() << "[TFileScanner] Exception in worker:" << e.what();
    } catch (...) {
        qWarning() << "[TFileScanner] Unknown exception in worker.";
    }
    try {
        handOn(batch);
    } catch (...) {
        qWarning() << "[TFileScanner] Unknown exception in worker.";
    }
}

void TFileScanner::processDir(const Folder& folder, Walk& walk, Batch& batch)
{
    const QString& dir = folder.path;
    if (stop || walk.isIgnored(dir))
        return;

    // Only a root may be a link (the user chose it); below it links are entries of their own.
    const int fd = LongPath::open(QFile::encodeName(dir), O_RDONLY | O_DIRECTORY | O_CLOEXEC |
                                                              (folder.isRoot ? 0 : O_NOFOLLOW));
    DIR* stream = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!stream) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        splog_d(QStringLiteral("[TFileScanner]: Cannot read the folder: [%1]. %2")
                    .arg(dir, errnoText(error)));
        return;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(stream, ::closedir);

    while (const dirent* entry = ::readdir(stream)) {
        if (stop)
            return;
        const char* rawName = entry->d_name;
        if (rawName[0] == '.' && (rawName[1] == 0 || (rawName[1] == '.' && rawName[2] == 0)))
            continue;
        const QString name = QFile::decodeName(rawName);
        const QString path = childPath(dir, name);
        if (!nameRoundTrips(rawName, name)) {
            ++skippedNames;
            splog_d(QStringLiteral("[TFileScanner]: Left out, the name is not valid UTF-8: [%1].")
                        .arg(path));
            continue;
        }
        if (walk.isIgnored(path))
            continue;
        if (ignoreSystemHidden && FileAttributes::isHidden(name))
            continue;

        struct stat st;
        if (::fstatat(fd, rawName, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) // one removed since the listing is no news
                splog_d(QStringLiteral("[TFileScanner]: Cannot read the entry: [%1]. %2")
                            .arg(path, errnoText(errno)));
            continue;
        }

        if (S_ISDIR(st.st_mode)) {
            if (mayBeTrash(dir, name) && Trash::holds(path)) {
                logTrashLeftOut(path);
                continue;
            }
            int childType = folder.driveType;
            if (st.st_dev != folder.device) {
                // A mount point: another file system, perhaps another drive.
                if (ignoreSystemHidden && FileAttributes::isSystem(path))
                    continue;
                bool known = false;
                {
                    std::lock_guard locker(walk.mutex);
                    const auto it = walk.driveTypes.constFind(st.st_dev);
                    if ((known = it != walk.driveTypes.cend()))
                        childType = it.value();
                }
                if (!known) {
                    childType = DriveProbe::kindOfDevice(st.st_dev);
                    std::lock_guard locker(walk.mutex);
                    walk.driveTypes.insert(st.st_dev, childType);
                }
            }
            std::lock_guard locker(walk.mutex);
            walk.enqueueLocked({path, st.st_dev, childType, false}, st);
        } else if (S_ISREG(st.st_mode)) {
            const qint64 size = st.st_size;
            if (size < minSize || size > maxSize)
                continue;
            if (!onlyFileTypes.isEmpty() || !ignoreFileTypes.isEmpty()) {
                const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
                const QString suffix = dot < 0 ? QString() : name.mid(dot + 1).toLower();
                if (!onlyFileTypes.isEmpty() && !onlyFileTypes.contains(suffix))
                    continue;
                if (ignoreFileTypes.contains(suffix))
                    continue;
            }
            if (batch.files.isEmpty()) {
                batch.files.reserve(batchFiles);
                batch.startedMs = walk.clock.elapsed();
            }
            batch.files.append({size, path, folder.driveType});
            if (batch.files.size() >= batchFiles ||
                walk.clock.elapsed() - batch.startedMs >= batchMs)
                handOn(batch);
            const int before = scannedCount.fetch_add(1);
            if (before % 100 == 0)
                emit progressUpdated(before);
        }
        // Links, FIFOs, sockets and devices are skipped: reading them could block or leave
        // the chosen folders.
    }
    emit pathFound(dir);
}
