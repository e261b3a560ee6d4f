#pragma once

#include "CorvaneExport.h"
#include "IKXHTTPDownload.h"
#include "IKXHTTPFetch.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace Kolvex {

class IKXHttpJob;

// Runs every HTTP job of the process on the application thread and owns the network access.
// Made when the library loads, so it belongs to the thread that later runs the application.
// Its network access ends when the application quits (and, without an event loop, when the
// application object goes), without calling the completions of jobs still running.
class KXHttpNetMgr : public QObject
{
    Q_OBJECT
public:
    KXHttpNetMgr();
    ~KXHttpNetMgr() override;

    static std::shared_ptr<KXHttpNetMgr> SharedNetMgr();

    std::shared_ptr<IKXHTTPFetch> CreateFetchJob(const std::string& url, HTTPFetchMethod method);
    std::shared_ptr<IKXHTTPDownload> CreateDownloadJob(const std::string& url,
                                                       const std::string& localPath);
    void StartJob(IKXHttpJob* job, int timeoutSeconds);
    void RemoveJob(IKXHttpJob* job);
    // Drops the network access and every job, calling no completion. Invokable by name: the
    // clean-up at the application's end calls it so.
    Q_INVOKABLE void Release();
    // Runs each addition to the job table, given as `add`, inside the table's lock; tests make
    // threads meet there. An empty function removes it.
    using TableHook = std::function<void(const std::function<void()>& add)>;
    CORVANE_EXPORT static void SetTableHook(TableHook hook);
    // Sees each request's reply once it is set up, before any byte is read; tests check there
    // what a job asked of the network layer, or change how the reply hands its bytes over.
    // An empty function removes it.
    using ReplyHook = std::function<void(QNetworkReply* reply)>;
    CORVANE_EXPORT static void SetReplyHook(ReplyHook hook);

private slots:
    void Finished(QNetworkReply* reply);
    void Progress(qlonglong bytesReceived, qlonglong bytesTotal);
    void MetaDataChanged();
    void ReadyRead();

private:
    bool Initialize();
    void AddJob(std::shared_ptr<IKXHttpJob> job);
    void ExecuteJob(IKXHttpJob* job, int timeoutSeconds);
    std::shared_ptr<IKXHttpJob> FindJob(const QNetworkReply* reply) const;
    std::shared_ptr<IKXHttpJob> Holder(const IKXHttpJob* job) const;

    std::shared_ptr<QNetworkAccessManager> m_netAccessMgr;
    // Jobs may be made on any thread; the table is read on the application thread.
    mutable std::mutex m_jobsLock;
    std::vector<std::shared_ptr<IKXHttpJob>> m_jobs;
    TableHook m_tableHook;
    ReplyHook m_replyHook;
    std::atomic<bool> m_needsInitialisation = true;
};

} // namespace Kolvex
