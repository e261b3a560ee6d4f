#pragma once

#include "BaseCloud.h"
#include "CloudFileInfo.h"
#include "NubiloExport.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkRequest;

// Lists cloud folders page by page in a thread of its own: every file below the chosen
// folders (files mode, breadth-first), or the sub-folders of one folder (folders mode).
// Requests are blocking with a time-out and retries; a page that cannot be read counts as a
// failed request, and when it stays unreadable, or entries of a page could not be read, the
// folder's listing is incomplete. A 401 waits for the provider's one refresh, a throttled answer
// holds every request to the provider, and a refresh that fails ends the run.
class NUBILO_EXPORT CloudFetchWorker : public QObject
{
    Q_OBJECT
public:
    enum Mode { Files = 0, Folders = 1 };
    Q_ENUM(Mode)

    struct Timings
    {
        int timeoutMs = 10000; // one attempt
        int pauseMs = 500;     // between attempts
        int attempts = 3;
    };
    // For workers made afterwards; tests shorten them.
    static void setTimings(const Timings& timings);
    static Timings timings();

    static constexpr int firstPageSize = 50;
    static constexpr int largestPageSize = 2000;
    // A page larger than this is dropped unread, as a failed request.
    static constexpr qint64 maxPageBytes = 32 * 1024 * 1024;

    explicit CloudFetchWorker(QObject* parent = nullptr);

    // Set by abort() and never cleared; shared so that a stop may outlive the worker.
    std::shared_ptr<std::atomic_bool> abortFlag() const { return m_aborted; }

public slots:
    void fetch(BaseCloud* cloud, QString folderId, int mode);
    void fetchBatch(BaseCloud* cloud, QStringList folderIds, int mode);
    void abort();

signals:
    void fileBatchReady(QList<CloudFileInfo> batch, QString folderId);
    void folderBatchReady(QList<CloudFileInfo> batch, QString folderId);
    void syncFolderFinished(QList<CloudFileInfo> files, bool isAbort);
    void syncFilesFinished(QList<CloudFileInfo> files, bool isAbort);
    void syncError(QString error, QString folderId);
    // The service answered for the folder, but not every page or entry could be read: what
    // could was reported, the rest is missing. Comes once per folder, never with syncError.
    void folderIncomplete(QString folderId);
    // Every page and entry of the folder's listing was read.
    void folderListed(QString folderId);
    void finished();

private:
    bool aborted() const { return m_aborted->load(); }
    void run(BaseCloud* cloud, const QStringList& folderIds, int mode);
    QNetworkRequest pageRequest(BaseCloud* cloud, const QString& folderId, const QString& cursor,
                                int mode, QByteArray& body);
    enum class Answer { Read, Failed, Unreadable };
    // Sends until an answer is read by readPage, or the attempts run out: Unreadable when the
    // last attempt was answered with a page that could not be read.
    Answer send(QNetworkAccessManager& manager, BaseCloud* cloud, QNetworkRequest request,
                const QByteArray& body, const std::function<bool(const QByteArray&)>& readPage);
    // Waits for the provider's refresh after a 401; true when a new token is there.
    bool renew(BaseCloud* cloud, const QString& staleToken);
    void pause(int ms) const;
    void wait(QEventLoop& loop) const;

    std::shared_ptr<std::atomic_bool> m_aborted;
    Timings m_timings;
    QList<CloudFileInfo> m_files;
    QList<CloudFileInfo> m_folders;
    int m_pageSize = firstPageSize;
};
