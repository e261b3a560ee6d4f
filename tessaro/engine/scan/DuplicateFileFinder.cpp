#include "DuplicateFileFinder.h"

#include "FileFacts.h"
#include "FileId.h"
#include "GroupItemAutoSelector.h"
#include "LongPath.h"
#include "PageBuffer.h"
#include "PoolTasks.h"
#include "RwLocker.h"
#include "TFileData.h"
#include "TLogger.h"
#include "TUtils.h"
#include "TaskPools.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QJsonValue>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

namespace {

constexpr qint64 sampleBlock = 4096;
constexpr qint64 wholeSampleLimit = 3 * sampleBlock;
constexpr qint64 streamBuffer = 1 << 20;
// Progress reports are at least this far apart, except the last one.
constexpr qint64 progressIntervalMs = 100;

QByteArray hexKey(XXH64_hash_t hash)
{
    return QByteArray::number(quint64(hash), 16).rightJustified(16, '0');
}

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// A regular file opened for plain reads. Files are never memory-mapped: a file truncated under
// a mapping would kill the process. A link or a FIFO put in place after the walk is refused.
class ReadFile
{
public:
    explicit ReadFile(const QString& path)
        : m_fd(LongPath::open(QFile::encodeName(path),
                              O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK))
    {
        m_error = m_fd < 0 ? errno : 0;
        if (m_fd >= 0 && (::fstat(m_fd, &m_stat) != 0 || !S_ISREG(m_stat.st_mode))) {
            ::close(m_fd);
            m_fd = -1;
            m_error = ELOOP;
        }
        if (m_fd >= 0)
            m_size = m_stat.st_size;
    }
    ~ReadFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    qint64 size() const { return m_size; }
    FileId id() const { return FileId::of(m_stat); }
    FileFacts facts() const { return FileFacts::fromStat(m_stat); }
    // Why it is not open: ELOOP when the path is no longer a plain file (a link, a FIFO).
    int error() const { return m_error; }
    void adviseSequential() const { ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL); }

    // Reads exactly length bytes from offset; false on an error or when the file is shorter.
    bool readAt(char* buffer, qint64 length, qint64 offset) const
    {
        while (length > 0) {
            const ssize_t got = ::pread(m_fd, buffer, size_t(length), off_t(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            buffer += got;
            offset += got;
            length -= got;
        }
        return true;
    }

private:
    int m_fd;
    int m_error = 0;
    qint64 m_size = 0;
    struct stat m_stat = {};
};

std::atomic<DuplicateFileFinder::BlockReadHook> blockReadHook{nullptr};

// Hashes the file's bytes up to its size when it was opened; any short read gives no key, and
// so does a stop, which is looked at between blocks: a large file or a slow share never holds
// a stop until the whole file is read.
QByteArray streamHash(const ReadFile& file, const QString& path,
                      const std::atomic<bool>* stop = nullptr)
{
    if (!file.isOpen() || file.size() <= 0) {
        qDebug() << "[streamHash] File not accessible:" << path;
        return {};
    }
    const std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state(XXH3_createState(),
                                                                                XXH3_freeState);
    if (!state) {
        qDebug() << "[streamHash] Failed to create XXH3 state";
        return {};
    }
    XXH3_64bits_reset(state.get());
    thread_local PageBuffer buffer{size_t(streamBuffer)};
    if (file.size() > streamBuffer)
        file.adviseSequential();
    for (qint64 offset = 0; offset < file.size();) {
        if (stop && *stop)
            return {};
        if (const DuplicateFileFinder::BlockReadHook hook = blockReadHook.load())
            hook(path);
        const qint64 length = std::min(streamBuffer, file.size() - offset);
        if (!file.readAt(buffer.data(), length, offset)) {
            qDebug() << "[streamHash] Failed to read file or reached EOF:" << path;
            return {};
        }
        XXH3_64bits_update(state.get(), buffer.data(), size_t(length));
        offset += length;
    }
    return hexKey(XXH3_64bits_digest(state.get()));
}

// The key of a file's first block, enough to tell most files of one size apart.
QByteArray firstBlockKey(const ReadFile& file)
{
    char buffer[sampleBlock];
    const qint64 length = std::min(file.size(), sampleBlock);
    if (!file.isOpen() || length < 1 || !file.readAt(buffer, length, 0))
        return {};
    return hexKey(XXH3_64bits(buffer, size_t(length)));
}

// Three blocks of a file (all of it up to 12 KiB) as one key; empty when a read falls short.
QByteArray sampledHash(const ReadFile& file, qint64 size)
{
    try {
        if (!file.isOpen() || file.size() < 1)
            return {};
        const qint64 n = std::min(file.size(), size);
        if (n < 1)
            return {};
        char buffer[wholeSampleLimit];
        if (n <= wholeSampleLimit) {
            if (!file.readAt(buffer, n, 0))
                return {};
            return hexKey(XXH3_64bits(buffer, size_t(n)));
        }
        // First, middle and last block, hashed as one stream.
        const qint64 last = n - sampleBlock;
        const qint64 offsets[3] = {0, std::clamp(n / 2 - sampleBlock / 2, qint64(0), last), last};
        for (int i = 0; i < 3; ++i) {
            if (!file.readAt(buffer + i * sampleBlock, sampleBlock, offsets[i]))
                return {};
        }
        return hexKey(XXH3_64bits(buffer, size_t(wholeSampleLimit)));
    } catch (const std::exception& e) {
        splog_d(QStringLiteral("[TDuplicateFinleFinder]: Exception in calculateFileHash: [%1].")
                    .arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        splog_d(QStringLiteral("[TDuplicateFinleFinder]: Unknown exception in calculateFileHash."));
    }
    return {};
}

// One log line for a file that takes no part because it cannot be read; error is the errno
// value (ELOOP: it is no longer a plain file), or 0 when a read fell short.
void logUnreadable(const QString& path, int error)
{
    if (error == ELOOP)
        splog_d(QStringLiteral("[TDuplicateFinleFinder]: No longer a plain file: [%1].").arg(path));
    else if (error != 0)
        splog_d(QStringLiteral("[TDuplicateFinleFinder]: Cannot read the file: [%1]. %2")
                    .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    else
        splog_d(QStringLiteral("[TDuplicateFinleFinder]: Cannot read the file: [%1].").arg(path));
}

// Number of entries directly inside a folder, hidden ones, links and sub-folders included.
int directEntryCount(const QString& folder)
{
    const int fd = LongPath::open(QFile::encodeName(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* stream = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!stream) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    int count = 0;
    while (const dirent* entry = ::readdir(stream)) {
        const char* name = entry->d_name;
        if (!(name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))))
            ++count;
    }
    ::closedir(stream);
    return count;
}

} // namespace

DuplicateFileFinder::DuplicateFileFinder(QObject* parent) : QThread(parent) {}

DuplicateFileFinder::~DuplicateFileFinder()
{
    stop = true;
    wait();
}

void DuplicateFileFinder::setConfig(const QJsonObject& duplication)
{
    config = duplication;
    const QJsonValue method = duplication.value(QStringLiteral("scanMethod"));
    if (method.isDouble())
        scanMethod = int(method.toDouble());
    const QJsonValue folders = duplication.value(QStringLiteral("scanDupDirectory"));
    if (folders.isBool())
        scanDupDirectory = folders.toBool();
    const QJsonValue hint = duplication.value(QStringLiteral("duplicateSelectHint"));
    if (hint.isDouble())
        duplicateSelectHint = int(hint.toDouble());
    const QJsonValue priorities = duplication.value(QStringLiteral("mapPriority"));
    if (priorities.isObject()) {
        mapPriority.clear();
        const QJsonObject map = priorities.toObject();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            mapPriority.insert(it.key(), int(it.value().toDouble()));
    }
}

void DuplicateFileFinder::setData(const QHash<qint64, QList<FileMeta>>& groups,
                                  const QStringList& paths)
{
    sizeGroups = groups;
    allPaths = paths;
}

QByteArray DuplicateFileFinder::calculateFileHash(const QString& path, qint64 size, int)
{
    const ReadFile file(path);
    return sampledHash(file, size);
}

QByteArray DuplicateFileFinder::fullFileHash(const QString& path, int)
{
    const ReadFile file(path);
    return streamHash(file, path);
}

void DuplicateFileFinder::setBlockReadHook(BlockReadHook hook)
{
    blockReadHook = hook;
}

void DuplicateFileFinder::closeWrites()
{
    stop = true;
    const QMutexLocker writing(&writeMutex);
}

QByteArray DuplicateFileFinder::fileNameKey(const QString& path)
{
    return md5HexUpper(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)).toUtf8();
}

void DuplicateFileFinder::run()
{
    try {
        {
            QMutexLocker locker(&mutex);
            folderInfo.clear();
            uniqueImages.clear();
        }
        foundCount = 0;
        foundSize = 0;
        active = {scanMethod, scanDupDirectory, duplicateSelectHint, mapPriority};
        lastReported[0] = lastReported[1] = -1.0;
        groupSizes.clear();
        processDuplicates();
        if (!stop && active.scanDupDirectory)
            processDirectories();
    } catch (const std::exception& e) {
        splog_d(QStringLiteral("[TDuplicateFinleFinder]: Exception in run: [%1].")
                    .arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        splog_d(QStringLiteral("[TDuplicateFinleFinder]: Unknown exception in run."));
    }
    sizeGroups.clear();
    allPaths.clear();
    folderInfo.clear();
    groupSizes.clear();
    emit scanFinished();
}

void DuplicateFileFinder::processDuplicates()
{
    progressTimer.start();
    QList<std::pair<qint64, QList<FileMeta>>> candidates;
    QStringList singles;
    for (auto it = sizeGroups.cbegin(); it != sizeGroups.cend(); ++it) {
        if (it->size() >= 2)
            candidates.append({it.key(), it.value()});
        else if (it->size() == 1 && isImageFile(it->first().filePath))
            singles.append(it->first().filePath);
    }

    {
        QMutexLocker locker(&mutex);
        uniqueImages.append(singles);
    }

    groupTotal = int(candidates.size());
    groupsDone = 0;
    // One map over all groups, the most bytes first: batches waited for one by one leave the
    // pool idle behind their largest group, and a large group started last finishes alone.
    // A stop makes every group that has not started return at once.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return a.first * a.second.size() > b.first * b.second.size();
    });
    PoolTasks::blockingMap(TaskPools::reading(), candidates,
                           [this](const auto& group) { processGroup(group.first, group.second); });

    // The end of the step is its last word, also after a stop.
    {
        QMutexLocker locker(&mutex);
        lastReported[0] = -1.0;
    }
    reportProgress(0, stop ? 0.0 : 100.0, true);
}

void DuplicateFileFinder::reportProgress(int progressType, double percent, bool withTotals)
{
    QMutexLocker locker(&mutex);
    if (percent <= lastReported[progressType])
        return;
    lastReported[progressType] = percent;
    emit progressUpdated(progressType, percent);
    if (withTotals)
        emit onFindItem(foundCount, foundSize);
}

void DuplicateFileFinder::processGroup(qint64 size, const QList<FileMeta>& files)
{
    if (stop)
        return;

    // The files to compare, in order, each opened once; a file reached by two paths (hard
    // links, one folder reached twice) takes part once, under its first path. Whole contents
    // are read only for files that share their first block with another file of the group:
    // one alone by its first block is alone by its content, and keeps that key.
    const bool firstBlockFirst = active.scanMethod == 2 && size > sampleBlock && files.size() > 1;
    QSet<FileId> seen;
    QList<const FileMeta*> readable;
    QList<QByteArray> keys;
    QHash<QByteArray, int> sharing;
    // What the look before reading found: the result window shows it, the rules weigh it.
    QHash<QString, FileFacts> facts;
    for (const FileMeta& file : files) {
        if (stop)
            return;
        QByteArray key;
        if (active.scanMethod == 1) {
            struct stat st;
            if (LongPath::lstat(QFile::encodeName(file.filePath), &st) != 0) {
                logUnreadable(file.filePath, errno);
                continue;
            }
            if (!S_ISREG(st.st_mode)) {
                logUnreadable(file.filePath, ELOOP);
                continue;
            }
            if (seen.contains(FileId::of(st)))
                continue;
            seen.insert(FileId::of(st));
            facts.insert(file.filePath, FileFacts::fromStat(st));
            key = fileNameKey(file.filePath);
        } else {
            const ReadFile opened(file.filePath);
            if (!opened.isOpen()) {
                logUnreadable(file.filePath, opened.error());
                continue;
            }
            if (seen.contains(opened.id()))
                continue;
            seen.insert(opened.id());
            facts.insert(file.filePath, opened.facts());
            if (opened.size() == 0)
                continue; // an empty file has no content to compare
            if (firstBlockFirst)
                key = firstBlockKey(opened);
            else if (active.scanMethod == 2)
                key = streamHash(opened, file.filePath, &stop);
            else
                key = sampledHash(opened, file.size);
            if (stop)
                return;
            if (key.isEmpty()) {
                logUnreadable(file.filePath, 0);
                continue;
            }
            if (firstBlockFirst)
                ++sharing[key];
        }
        readable.append(&file);
        keys.append(key);
    }
    if (firstBlockFirst) {
        for (qsizetype i = 0; i < readable.size(); ++i) {
            if (stop)
                return;
            if (sharing.value(keys[i]) == 1) {
                keys[i].prepend("first:");
                continue;
            }
            const ReadFile opened(readable[i]->filePath);
            keys[i] = streamHash(opened, readable[i]->filePath, &stop);
        }
        if (stop)
            return;
    }

    // Keys in the order of the files.
    QList<std::pair<QByteArray, QStringList>> keyed;
    QHash<QByteArray, qsizetype> index;
    for (qsizetype i = 0; i < readable.size(); ++i) {
        const FileMeta& file = *readable[i];
        const QByteArray& key = keys[i];
        if (key.isEmpty()) {
            logUnreadable(file.filePath, 0);
            continue;
        }
        const auto it = index.constFind(key);
        if (it == index.cend()) {
            index.insert(key, keyed.size());
            keyed.append({key, {file.filePath}});
        } else {
            keyed[it.value()].second.append(file.filePath);
        }
    }

    TFileData* store = TFileData::instance();
    for (const auto& [key, paths] : std::as_const(keyed)) {
        if (stop)
            return;
        if (paths.size() == 1) {
            if (isImageFile(paths.first())) {
                QMutexLocker locker(&mutex);
                uniqueImages.append(paths.first());
            }
            continue;
        }
        const QString groupKey = md5HexUpper(paths.first());
        if (active.scanDupDirectory) {
            const QByteArray folderKey = QByteArray::number(size) + ':' + key;
            QMutexLocker locker(&mutex);
            groupSizes.insert(groupKey, size);
            for (const QString& path : paths) {
                FolderInfo& info = folderInfo[folderOf(path)];
                info.contentKeys.append(folderKey);
                info.groupKeys.append(groupKey);
                ++info.fileCount;
                info.totalSize += size;
                info.contents.insert(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1), size);
            }
        }
        // The rules may look at the files (a picture's size): chosen before the store is
        // written, so that no write waits on a disk.
        const bool select = active.duplicateSelectHint != 8;
        const QStringList chosen =
            select
                ? GroupItemAutoSelector::selectByHint(paths, active.duplicateSelectHint,
                                                      &active.mapPriority, nullptr, false, &facts)
                : QStringList();
        QHash<QString, FileFacts> measured;
        for (const QString& path : paths)
            measured.insert(path, facts.value(path));
        {
            const QMutexLocker writing(&writeMutex);
            if (stop)
                return;
            store->addGroup(groupKey, paths, {}, measured);
            if (select)
                store->setSelected(groupKey, chosen);
        }
        foundCount += int(paths.size());
        foundSize += qint64(paths.size()) * size;
    }

    const int done = ++groupsDone;
    bool report = done == groupTotal;
    {
        QMutexLocker locker(&mutex);
        if (report || progressTimer.elapsed() > progressIntervalMs) {
            report = true;
            progressTimer.restart();
        }
    }
    if (report)
        reportProgress(0, groupsDone * 100.0 / groupTotal, true);
}

void DuplicateFileFinder::processDirectories()
{
    splog_d(QStringLiteral("[TDuplicateFinleFinder]: Start matching duplicate directories. Number "
                           "of groups to match [%1].")
                .arg(folderInfo.size()));
    const QStringList folders = folderInfo.keys();
    const int total = int(folders.size());
    std::atomic<int> done{0};
    QHash<QByteArray, QStringList> signatures;
    PoolTasks::blockingMap(TaskPools::reading(), folders, [&](const QString& folder) {
        if (stop)
            return;
        const int current = ++done;
        FolderInfo info;
        {
            QMutexLocker locker(&mutex);
            info = folderInfo.value(folder);
        }
        // A folder qualifies only when its duplicates are all it holds: a hidden file or a
        // sub-folder would be lost with it.
        if (directEntryCount(folder) == info.fileCount) {
            std::sort(info.contentKeys.begin(), info.contentKeys.end());
            QCryptographicHash md5(QCryptographicHash::Md5);
            md5.addData(QByteArray::number(info.fileCount));
            for (const QByteArray& key : std::as_const(info.contentKeys)) {
                md5.addData(QByteArrayView("\n"));
                md5.addData(key);
            }
            const QByteArray signature = md5.result().toHex();
            QMutexLocker locker(&mutex);
            signatures[signature].append(folder);
        }
        reportProgress(1, current * 100.0 / total, false);
    });
    {
        QMutexLocker locker(&mutex);
        lastReported[1] = -1.0;
    }
    reportProgress(1, stop ? 0.0 : 100.0, false);
    const QMutexLocker writing(&writeMutex);
    if (stop)
        return;

    TFileData* store = TFileData::instance();
    QStringList dirGroupKeys;
    for (auto it = signatures.begin(); it != signatures.end(); ++it) {
        QStringList& members = it.value();
        if (members.size() < 2)
            continue;
        // Pool order is arbitrary; sorting keeps the group key stable from run to run.
        members.sort();
        QList<DirGroupEntry> entries;
        QHash<QString, TFileData::FolderContents> contents;
        for (const QString& folder : std::as_const(members)) {
            const FolderInfo& info = folderInfo[folder];
            entries.append({folder, info.fileCount, info.totalSize});
            contents.insert(folder, info.contents);
        }
        store->addDirGroup(md5HexUpper(members.first()), entries, contents);
        dirGroupKeys.append(md5HexUpper(members.first()));
        for (const QString& folder : std::as_const(members))
            dropFolderFiles(folder, folderInfo[folder].groupKeys);
    }

    // Files now counted by their folder groups left the file groups, and a file group left with
    // one member is gone: the totals become what the store holds.
    int count = 0;
    qint64 bytes = 0;
    {
        RwLocker locker(store->lock, RwLocker::Read);
        for (auto it = groupSizes.cbegin(); it != groupSizes.cend(); ++it) {
            const qsizetype members = store->groups.value(it.key()).size();
            count += int(members);
            bytes += members * it.value();
        }
        for (const QString& key : std::as_const(dirGroupKeys))
            for (const DirGroupEntry& entry : store->dirGroups.value(key)) {
                count += entry.fileCount;
                bytes += entry.totalSize;
            }
    }
    foundCount = count;
    foundSize = bytes;
    emit onFindItem(foundCount, foundSize);
}

void DuplicateFileFinder::dropFolderFiles(const QString& folder, const QStringList& groupKeys)
{
    TFileData* store = TFileData::instance();
    const auto inFolder = [&folder](const QString& path) { return folderOf(path) == folder; };
    QStringList keys = groupKeys;
    keys.removeDuplicates();

    RwLocker locker(store->lock, RwLocker::Write);
    for (const QString& key : std::as_const(keys)) {
        if (auto it = store->groups.find(key); it != store->groups.end()) {
            it->removeIf(inFolder);
            if (it->size() < 2)
                store->groups.erase(it);
        }
    }
    for (const QString& key : std::as_const(keys)) {
        if (auto it = store->selected.find(key); it != store->selected.end()) {
            it->removeIf(inFolder);
            if (it->isEmpty() || !store->groups.contains(key))
                store->selected.erase(it);
        }
    }
}
