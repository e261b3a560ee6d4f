/*
 * Runs every HTTP fetch and download job through one QNetworkAccessManager owned by a process-wide
 * manager. Jobs are created into a mutex-guarded table that keeps them alive. StartJob moves
 * execution onto the application thread, and ExecuteJob sends the request and connects the reply's
 * signals. The slots then route headers, data, progress and the final result back to the job that
 * owns the reply. A job's Finish removes it from the table, and Release at application exit
 * empties the table and drops the network access.
 */
#include "KXHttpNetMgr.h"

#include "IKXData.h"
#include "IKXHttpJob.h"
#include "IKXURLPolicy.h"
#include "KXError.h"
#include "KXHTTPDownload.h"
#include "KXHTTPFetch.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QUrl>

#include <algorithm>

namespace Kolvex {

namespace {
// False before a QCoreApplication exists, so jobs started then are queued instead of run.
bool onApplicationThread()
{
    QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// The reply's text names the address it was asked for (or redirected to) in full; errors are
// logged, so they name it as a log may.
std::string withoutSecrets(QString text, const QUrl& requested, const QUrl& reached)
{
    // Both the requested URL and the one finally reached, after redirects, are replaced by their
    // log form.
    for (const QUrl& url : {requested, reached})
        if (!url.isEmpty())
            text.replace(url.toString(), IKXURLPolicy::ForLog(url));
    return text.toStdString();
}

void releaseAtApplicationEnd()
{
    // Release is called by name through Qt's meta-object system and runs at once, inside the post
    // routine.
    QMetaObject::invokeMethod(KXHttpNetMgr::SharedNetMgr().get(), "Release", Qt::DirectConnection);
}

// Made when the library loads.
const bool madeAtLoad = [] {
    // If no application exists yet, initialisation waits for a later SharedNetMgr call.
    KXHttpNetMgr::SharedNetMgr();
    return true;
}();
} // namespace

KXHttpNetMgr::KXHttpNetMgr() = default;

KXHttpNetMgr::~KXHttpNetMgr() = default;

std::shared_ptr<KXHttpNetMgr> KXHttpNetMgr::SharedNetMgr()
{
    static const std::shared_ptr<KXHttpNetMgr> shared = std::make_shared<KXHttpNetMgr>();
    // Checked on every call until initialisation is done. On the application thread Initialize
    // runs directly and is retried on the next call if it fails. From another thread exchange
    // clears the flag, so only one caller queues Initialize to the manager's thread.
    if (shared->m_needsInitialisation && QCoreApplication::instance()) {
        if (onApplicationThread()) {
            shared->m_needsInitialisation = !shared->Initialize();
        } else if (shared->m_needsInitialisation.exchange(false)) {
            QMetaObject::invokeMethod(shared.get(),
                                      [manager = shared.get()] { manager->Initialize(); });
        }
    }
    return shared;
}

bool KXHttpNetMgr::Initialize()
{
    // Made once, so running Initialize again after a failed attempt does not duplicate the network
    // access or its connection.
    if (!m_netAccessMgr) {
        m_netAccessMgr = std::make_shared<QNetworkAccessManager>();
        connect(m_netAccessMgr.get(), &QNetworkAccessManager::finished, this,
                &KXHttpNetMgr::Finished);
    }
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    // The application is both sender and context, and the direct connection runs Release inside
    // aboutToQuit.
    connect(
        application, &QCoreApplication::aboutToQuit, application, [this] { Release(); },
        Qt::DirectConnection);
    // Without an event loop there is no aboutToQuit: the network access must still go before
    // the application object does.
    qAddPostRoutine(releaseAtApplicationEnd);
    return true;
}

void KXHttpNetMgr::Release()
{
    std::vector<std::shared_ptr<IKXHttpJob>> jobs;
    {
        const std::lock_guard<std::mutex> lock(m_jobsLock);
        // Swapped under the lock, so the table is empty before any reply is touched.
        jobs.swap(m_jobs);
    }
    for (const auto& job : jobs) {
        if (QNetworkReply* reply = job->GetReply()) {
            // No slot of this manager sees this reply again.
            disconnect(reply, nullptr, this, nullptr);
            // The reply goes with the network access below; a caller that still holds the job
            // (and cancels it) must not reach it.
            job->SetReply(nullptr);
        }
    }
    // Dropped outside the lock: a job going away takes itself out of the table.
    jobs.clear();
    if (m_netAccessMgr) {
        disconnect(m_netAccessMgr.get(), nullptr, this, nullptr);
        // Destroying the network access also destroys the replies it still owns.
        m_netAccessMgr.reset();
    }
}

void KXHttpNetMgr::SetTableHook(TableHook hook)
{
    const std::shared_ptr<KXHttpNetMgr> manager = SharedNetMgr();
    const std::lock_guard<std::mutex> lock(manager->m_jobsLock);
    // Set under the same lock that AddJob holds while it calls the hook.
    manager->m_tableHook = std::move(hook);
}

void KXHttpNetMgr::SetReplyHook(ReplyHook hook)
{
    // ExecuteJob passes each new reply to this hook after its signals are connected.
    SharedNetMgr()->m_replyHook = std::move(hook);
}

void KXHttpNetMgr::AddJob(std::shared_ptr<IKXHttpJob> job)
{
    const std::lock_guard<std::mutex> lock(m_jobsLock);
    // The hook receives the add step and runs it itself; it is called with m_jobsLock held, so it
    // must not call methods that take that lock.
    const auto add = [this, &job] { m_jobs.push_back(std::move(job)); };
    if (m_tableHook)
        m_tableHook(add);
    else
        add();
}

std::shared_ptr<IKXHTTPFetch> KXHttpNetMgr::CreateFetchJob(const std::string& url,
                                                           HTTPFetchMethod method)
{
    // The table holds the job until its Finish calls RemoveJob; the caller gets a second handle.
    auto job = std::make_shared<KXHTTPFetch>(url, method);
    AddJob(job);
    return job;
}

std::shared_ptr<IKXHTTPDownload> KXHttpNetMgr::CreateDownloadJob(const std::string& url,
                                                                 const std::string& localPath)
{
    auto job = std::make_shared<KXHTTPDownload>(url, localPath);
    AddJob(job);
    return job;
}

// Turns a raw job pointer back into an owning handle, or null once the job has left the table.
std::shared_ptr<IKXHttpJob> KXHttpNetMgr::Holder(const IKXHttpJob* job) const
{
    const std::lock_guard<std::mutex> lock(m_jobsLock);
    const auto found = std::find_if(m_jobs.begin(), m_jobs.end(),
                                    [job](const auto& entry) { return entry.get() == job; });
    return found == m_jobs.end() ? nullptr : *found;
}

std::shared_ptr<IKXHttpJob> KXHttpNetMgr::FindJob(const QNetworkReply* reply) const
{
    const std::lock_guard<std::mutex> lock(m_jobsLock);
    // A job whose reply has been cleared no longer matches any reply.
    const auto found = std::find_if(m_jobs.begin(), m_jobs.end(), [reply](const auto& entry) {
        return entry->GetReply() == reply;
    });
    return found == m_jobs.end() ? nullptr : *found;
}

void KXHttpNetMgr::RemoveJob(IKXHttpJob* job)
{
    // Dropped outside the lock, as in Release.
    std::shared_ptr<IKXHttpJob> removed;
    // The guard is declared after removed, so it unlocks before removed is destroyed.
    const std::lock_guard<std::mutex> lock(m_jobsLock);
    const auto found = std::find_if(m_jobs.begin(), m_jobs.end(),
                                    [job](const auto& entry) { return entry.get() == job; });
    if (found != m_jobs.end()) {
        removed = std::move(*found);
        m_jobs.erase(found);
    }
}

void KXHttpNetMgr::StartJob(IKXHttpJob* job, int timeoutSeconds)
{
    // The lambda holds the manager alive until it runs; the raw job is checked again by ExecuteJob
    // through Holder.
    if (onApplicationThread()) {
        ExecuteJob(job, timeoutSeconds);
        return;
    }
    QMetaObject::invokeMethod(this, [manager = SharedNetMgr(), job, timeoutSeconds] {
        manager->ExecuteJob(job, timeoutSeconds);
    });
}

void KXHttpNetMgr::ExecuteJob(IKXHttpJob* rawJob, int timeoutSeconds)
{
    // The job's own calls may drop the caller's last handle; this one keeps it alive until
    // the dispatch is over. A job the table no longer holds was released: it stays silent.
    const std::shared_ptr<IKXHttpJob> job = Holder(rawJob);
    if (!job)
        return;
    if (!m_netAccessMgr) {
        // This happens before initialisation or after Release; on the application thread the
        // completion then runs inside the caller's Start.
        job->Finish(KX_FAILED("m_netAccessMgr has not create"));
        return;
    }
    const std::shared_ptr<const IKXError> ready = job->ReadyStart();
    // A null result counts as success.
    if (ready && !ready->Succeed()) {
        job->Finish(ready);
        return;
    }
    QNetworkRequest request(QUrl(QString::fromStdString(job->GetRequestURL()), QUrl::TolerantMode));
    // Zero keeps Qt's default; e.g. 30 seconds becomes a 30000 ms limit on a transfer without
    // data.
    if (timeoutSeconds != 0)
        request.setTransferTimeout(timeoutSeconds * 1000);
    QNetworkReply* reply = nullptr;
    if (job->IsPost()) {
        const std::shared_ptr<const IKXData> body = job->GetPostData();
        // A missing body, or one without bytes, is posted as an empty body.
        const QByteArray bytes = body && body->GetBytes()
                                     ? QByteArray(reinterpret_cast<const char*>(body->GetBytes()),
                                                  static_cast<qsizetype>(body->GetLength()))
                                     : QByteArray();
        reply = m_netAccessMgr->post(request, bytes);
    } else {
        reply = m_netAccessMgr->get(request);
    }
    if (!reply) {
        job->Finish(KX_FAILED("KXHttpNetMgrWin Create Replly Fiald"));
        return;
    }
    // The reply is set before the signals are connected, so every slot can find the job through
    // FindJob; finished was already connected in Initialize.
    job->SetReply(reply);
    connect(reply, &QNetworkReply::readyRead, this, &KXHttpNetMgr::ReadyRead);
    connect(reply, &QNetworkReply::downloadProgress, this, &KXHttpNetMgr::Progress);
    connect(reply, &QNetworkReply::metaDataChanged, this, &KXHttpNetMgr::MetaDataChanged);
    if (m_replyHook)
        m_replyHook(reply);
}

void KXHttpNetMgr::MetaDataChanged()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    const std::shared_ptr<IKXHttpJob> job = reply ? FindJob(reply) : nullptr;
    if (!job)
        return;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // -1 when no Content-Length was sent; a fetch never refuses on that value.
    job->HeadersReceived(length.isValid() ? length.toLongLong() : -1);
}

void KXHttpNetMgr::ReadyRead()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    // The bytes are taken off the reply whether or not a job still owns it.
    const QByteArray bytes = reply->readAll();
    if (const std::shared_ptr<IKXHttpJob> job = FindJob(reply))
        job->AppendData(bytes);
}

void KXHttpNetMgr::Progress(qlonglong bytesReceived, qlonglong bytesTotal)
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    const std::shared_ptr<IKXHttpJob> job = reply ? FindJob(reply) : nullptr;
    if (!job)
        return;
    // At its end an answer without a length reports what arrived as its total; it never had
    // one.
    if (!reply->header(QNetworkRequest::ContentLengthHeader).isValid())
        bytesTotal = -1;
    // A download ignores totals of zero or less, so an answer without a length reports no
    // progress.
    job->UpdateProgress(bytesReceived, bytesTotal);
}

void KXHttpNetMgr::Finished(QNetworkReply* reply)
{
    const std::shared_ptr<IKXHttpJob> job = FindJob(reply);
    // A reply whose job has left the table is left alone.
    if (!job)
        return;
    std::shared_ptr<const IKXError> result;
    // The checks below run in order: success, then the job's own write or size error, then a
    // cancel, then any other abort or a timeout, then every other failure.
    const QNetworkReply::NetworkError error = reply->error();
    const QUrl requested(QString::fromStdString(job->GetRequestURL()), QUrl::TolerantMode);
    const std::string reason = withoutSecrets(reply->errorString(), requested, reply->url());
    if (error == QNetworkReply::NoError) {
        // The last bytes are appended before success is reported; a fetch may still refuse them,
        // and its Finish then reports the refusal.
        job->AppendData(reply->readAll());
        result = KX_SUCCEED();
    } else if (job->GetWriteError()) {
        result = job->GetWriteError();
    } else if (error == QNetworkReply::OperationCanceledError && job->IsCancelled()) {
        result = KX_ERROR(KXErrorCodeCancelled, "Error", "%s", reason.c_str());
    } else if (error == QNetworkReply::OperationCanceledError ||
               error == QNetworkReply::TimeoutError) {
        result = KX_ERROR(KXErrorCodeTimeout, "Error", "(%s)Time out",
                          IKXURLPolicy::ForLog(requested).toStdString().c_str());
    } else {
        result = KX_FAILED("%s", reason.c_str());
    }
    // Deletion waits for the event loop, because the reply is still emitting its finished signal.
    reply->deleteLater();
    // Cleared before Finish, so a Cancel from the completion finds no running reply and the job no
    // longer matches FindJob.
    job->SetReply(nullptr);
    // Finish removes the job from the table; the local handle keeps it alive until this slot
    // returns.
    job->Finish(result);
}

} // namespace Kolvex
