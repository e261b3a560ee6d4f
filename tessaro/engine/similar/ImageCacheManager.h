#pragma once

#include <QHash>
#include <QReadWriteLock>
#include <QSet>
#include <QString>

#include <opencv2/core.hpp>

// Process-wide store of the feature matrices of one similar-image run: in memory up to a
// budget, then in files of a private per-user folder up to a second budget. Nothing is evicted;
// clear() frees everything after the pairwise comparison. Safe on any thread.
//
// Each running copy of the program keeps its files in a folder of its own below "image_cache",
// marked by a lock file that it holds while it runs: another copy never removes files in use,
// and the folders of copies that ended without clearing are removed by the next run.
//
// Cache file: type, rows, columns as big-endian 32-bit ints, then the matrix data row after row
// in the machine's byte order. Named by the SHA-1 of the image path plus ".cache".
class ImageCacheManager
{
public:
    static constexpr qint64 headerBytes = 12;
    static constexpr qint64 maxDataBytes = 1000000000;
    static constexpr qint64 fallbackBudget = 1073741824;

    // The cache; created on the first call. An empty folder means "image_cache" in the
    // user's private cache folder.
    static ImageCacheManager& instance(const QString& folder = QString());

    // Budgets from the free memory and disk space now; forgets diskFull and lost features,
    // removes cache files an earlier run left behind, and begins a new run, whose number it
    // answers.
    quint64 setMaxCache();
    // Fixed budgets in bytes, for callers that know better (and for tests).
    void setLimits(qint64 memoryLimit, qint64 diskLimit);

    bool insert(const QString& path, const cv::Mat& m);
    bool get(const QString& path, cv::Mat& m);
    // The in-memory matrix itself, shared rather than copied (callers must not write to it);
    // false when the path is not held in memory.
    bool getShared(const QString& path, cv::Mat& m);
    bool writeToDisk(const QString& path, const cv::Mat& m);
    bool readFromDisk(const QString& path, cv::Mat& m);
    QString cacheFilePath(const QString& path) const;
    QString cacheFolder() const { return m_cacheFolder; }
    void clear();
    // Clears only while `run` is still the current run: a stopped run that ends late must not
    // empty the cache of the run after it.
    void clear(quint64 run);
    bool isDiskCacheFull();
    // True when a matrix this run stored on disk could not be read back: images went without
    // their features, and the run's similar groups may be incomplete.
    bool featuresLost();

private:
    explicit ImageCacheManager(const QString& folder);
    void removeCacheFiles();
    // The folder of this copy below base, and its held lock; empty when none could be made.
    QString makeCopyFolder(const QString& base);
    // Folders of copies that are no longer running.
    void removeStaleCopies();

    QHash<QString, cv::Mat> m_memory;
    qint64 m_memoryUsed = 0;
    qint64 m_memoryLimit = fallbackBudget;
    qint64 m_diskUsed = 0;
    qint64 m_diskLimit = fallbackBudget;
    QString m_cacheFolder;
    QReadWriteLock m_lock;
    bool m_diskFull = false;
    bool m_lost = false;
    quint64 m_run = 0;
    // Paths whose matrices this run wrote to disk.
    QSet<QString> m_onDisk;
    QString m_base;
    int m_lockFd = -1;
    int m_memoryFullLogsLeft = 5;
    int m_diskFullLogsLeft = 5;
};
