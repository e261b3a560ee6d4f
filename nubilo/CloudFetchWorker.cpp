/*
 * Lists cloud folders page by page for a scan or a folder picker, blocking its own thread on local
 * event loops while each request runs. run queues the folder ids that ListingLoopGuard lets in.
 * For each folder it gets a request from pageRequest and an answer from send. send retries on
 * timeouts and errors, waits out the gate's holds and renews the token once on a 401. Each parsed
 * page is emitted as a batch; in Files mode, for providers other than Dropbox, the page's
 * subfolders join the queue. Each call to run ends with syncFilesFinished or syncFolderFinished,
 * then finished.
 */
#include "CloudFetchWorker.h"

#include "CloudEndpoints.h"
#include "CloudLog.h"
#include "CloudServiceGate.h"
#include "DropboxCloud.h"
#include "ListingLoopGuard.h"
#include "ReplySizeGuard.h"

#include <QDebug>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// Each constructor copies these timings under the lock, so setTimings affects only workers made
// afterwards.
QMutex timingsLock;
CloudFetchWorker::Timings sharedTimings;

} // namespace

void CloudFetchWorker::setTimings(const Timings& timings)
{
    QMutexLocker locker(&timingsLock);
    sharedTimings = timings;
}

CloudFetchWorker::Timings CloudFetchWorker::timings()
{
    QMutexLocker locker(&timingsLock);
    return sharedTimings;
}

CloudFetchWorker::CloudFetchWorker(QObject* parent)
    : QObject(parent), m_aborted(std::make_shared<std::atomic_bool>(false)), m_timings(timings())
{
}

void CloudFetchWorker::abort()
{
    // Only a flag: it is read between pages, on each pass of send's loop, and every 50 ms while
    // wait blocks.
    m_aborted->store(true);
}

void CloudFetchWorker::fetch(BaseCloud* cloud, QString folderId, int mode)
{
    run(cloud, {folderId}, mode);
}

void CloudFetchWorker::fetchBatch(BaseCloud* cloud, QStringList folderIds, int mode)
{
    run(cloud, folderIds, mode);
}

void CloudFetchWorker::run(BaseCloud* cloud, const QStringList& folderIds, int mode)
{
    m_files.clear();
    m_folders.clear();
    // Set once per run, so the page size keeps growing across the run's folders instead of
    // restarting with each one.
    m_pageSize = firstPageSize;
    if (!cloud) {
        // No provider for the cloud type: every folder fails, and the run still ends.
        for (const QString& id : folderIds)
            emit syncError(QStringLiteral("Unsupported cloud type"), id);
    } else if (!aborted()) {
        QNetworkAccessManager manager;
        // The bearer token goes with every request: never to another host.
        manager.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
        const bool dropbox = cloud->cloudType() == DropboxCloud::type;
        // A folder id already entered is refused, so a duplicate in folderIds is listed only once.
        ListingLoopGuard guard;
        QStringList queue;
        for (const QString& id : folderIds) {
            if (guard.enterFolder(id))
                queue.append(id);
        }
        // A refused sign-in stops every folder still queued, not only the current one.
        while (!queue.isEmpty() && !aborted() && !cloud->gate()->refused()) {
            const QString id = queue.takeFirst();
            guard.startPaging();
            QString cursor;
            bool unreadable = false;
            bool failed = false; // said by syncError
            int leftOut = 0;
            do {
                if (aborted())
                    break;
                QByteArray body;
                const QNetworkRequest request = pageRequest(cloud, id, cursor, mode, body);
                // Doubled after each request is built, up to largestPageSize: the first request
                // asks firstPageSize, the next twice that; only the non-Dropbox file listing uses
                // it.
                m_pageSize = qMin(m_pageSize * 2, largestPageSize);
                QList<CloudFileInfo> pageFiles;
                QList<CloudFileInfo> pageFolders;
                int pageLeftOut = 0;
                const auto readPage = [&](const QByteArray& page) {
                    const bool read =
                        mode == Files
                            ? cloud->parseFilesPage(page, cursor, pageFiles, pageFolders,
                                                    pageLeftOut)
                            : cloud->parseFoldersPage(page, cursor, pageFolders, pageLeftOut);
                    // A cursor counts only if the provider says it still continues this folder;
                    // otherwise it is cleared and the folder ends after this page.
                    if (read && cloud->continuesListingOf(id, cursor))
                        return true;
                    // A false answer also makes send treat the page as unreadable and retry.
                    cursor.clear();
                    return false;
                };
                // An address the provider could not build fails without sending anything.
                const Answer answer = request.url().isValid()
                                          ? send(manager, cloud, request, body, readPage)
                                          : Answer::Failed;
                if (answer == Answer::Unreadable && !cloud->gate()->refused()) {
                    unreadable = true;
                    // A page whose way on cannot be taken still lists its own entries.
                    if (pageFiles.isEmpty() && pageFolders.isEmpty())
                        break;
                    // The entries are kept, paging stops, and the folder is reported incomplete
                    // below.
                    cursor.clear();
                } else if (answer != Answer::Read) {
                    failed = true;
                    // A refused sign-in ends the scan's run, and the facade says why; the folder
                    // picker learns it as a failure.
                    if (!cloud->gate()->refused())
                        emit syncError(QStringLiteral("Network request failed."), id);
                    else if (mode == Folders)
                        emit syncError(QStringLiteral("Sign-in needed"), id);
                    // Entries already emitted for this folder stay emitted; nothing further is
                    // read from it.
                    break;
                }
                leftOut += pageLeftOut;
                if (mode == Files) {
                    m_files += pageFiles;
                    // Dropbox lists recursively in one call, so its subfolders are not queued
                    // again.
                    if (!dropbox) {
                        for (const CloudFileInfo& folder : std::as_const(pageFolders)) {
                            // Its files are listed already: listing it again would never end.
                            if (guard.enterFolder(folder.id))
                                queue.append(folder.id);
                            else
                                cloudLog(QStringLiteral("CloudFetchWorker: a folder listed before "
                                                        "was found again, not listed again"));
                        }
                    }
                    // Emitted even for an empty page, with the folder id it belongs to.
                    emit fileBatchReady(pageFiles, id);
                } else {
                    m_folders += pageFolders;
                    emit folderBatchReady(pageFolders, id);
                }
                if (!cursor.isEmpty() && !guard.enterPage(cursor)) {
                    // The service leads back to a page it gave: the rest cannot be reached.
                    cloudLog(QStringLiteral("CloudFetchWorker: paging went round in a circle"));
                    emit syncError(QStringLiteral("Paging went round in a circle."), id);
                    failed = true;
                    break;
                }
            } while (!cursor.isEmpty());
            if (leftOut > 0)
                cloudLog(QStringLiteral("CloudFetchWorker: %1 items that are no entry were left "
                                        "out")
                             .arg(leftOut));
            // A failed folder was already reported by syncError; a stopped run reports neither
            // listed nor incomplete.
            if (!failed && (unreadable || leftOut > 0))
                emit folderIncomplete(id);
            else if (!failed && !aborted())
                emit folderListed(id);
        }
    }
    // A worker stopped before it ran still ends its run, so the scan always ends.
    const bool stopped = aborted() || (cloud && cloud->gate()->refused());
    // stopped is true when the run was aborted or the sign-in was refused, so the receiver knows
    // the lists are partial.
    if (mode == Files)
        emit syncFilesFinished(m_files, stopped);
    else
        emit syncFolderFinished(m_folders, stopped);
    emit finished();
}

QNetworkRequest CloudFetchWorker::pageRequest(BaseCloud* cloud, const QString& folderId,
                                              const QString& cursor, int mode, QByteArray& body)
{
    QNetworkRequest request;
    if (cloud->cloudType() == DropboxCloud::type) {
        const QUrl api = CloudEndpoints::current().dropboxFilesApi();
        QJsonObject object;
        if (cursor.isEmpty()) {
            request.setUrl(CloudEndpoints::at(api, QStringLiteral("list_folder")));
            // Dropbox names its root by the empty path; Files mode asks for a recursive listing.
            object = {
                {QStringLiteral("path"), folderId == QLatin1String("root") ? QString() : folderId},
                {QStringLiteral("recursive"), mode == Files},
                {QStringLiteral("include_media_info"), true},
                {QStringLiteral("include_deleted"), false},
                {QStringLiteral("include_non_downloadable_files"), true},
            };
        } else {
            request.setUrl(CloudEndpoints::at(api, QStringLiteral("list_folder/continue")));
            // Later pages name only the cursor that the last page returned.
            object = {{QStringLiteral("cursor"), cursor}};
        }
        body = QJsonDocument(object).toJson(QJsonDocument::Compact);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    } else if (mode == Files) {
        request.setUrl(cloud->filesListUrl(folderId, cursor, m_pageSize));
    } else {
        request.setUrl(cloud->foldersListUrl(folderId, cursor));
    }
    return request;
}

CloudFetchWorker::Answer
CloudFetchWorker::send(QNetworkAccessManager& manager, BaseCloud* cloud, QNetworkRequest request,
                       const QByteArray& body,
                       const std::function<bool(const QByteArray&)>& readPage)
{
    // Checked before the loop, so no token is ever attached to a refused address.
    if (!CloudEndpoints::isTransportAllowed(request.url())) {
        cloudLog(QStringLiteral("CloudFetchWorker: refused insecure address"));
        return Answer::Failed;
    }
    CloudServiceGate* gate = cloud->gate();
    int failures = 0;
    int throttled = 0;
    bool renewed = false;
    while (!aborted() && !gate->refused()) {
        bool unreadable = false;
        // The service may have asked every request to wait.
        if (const int wait = gate->waitMs(); wait > 0) {
            pause(wait);
            continue;
        }
        const QString token = gate->token();
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        QNetworkReply* answer = body.isEmpty() ? manager.get(request) : manager.post(request, body);
        ReplySizeGuard::watch(answer, maxPageBytes);
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(answer, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        timer.start(m_timings.timeoutMs);
        // A reply may already be finished here; exec would then wait for the timer for nothing.
        if (!answer->isFinished())
            loop.exec();
        int status = 0;
        QByteArray retryAfter;
        // On a timeout the reply is aborted and status stays 0, so the attempt counts as an
        // ordinary failure.
        if (!answer->isFinished()) {
            answer->abort();
            qDebug() << "Network request timeout after" << m_timings.timeoutMs / 1000 << "seconds";
        } else if (ReplySizeGuard::exceeded(answer, maxPageBytes)) {
            unreadable = true;
            cloudLog(QStringLiteral("CloudFetchWorker: a page larger than %1 bytes was dropped")
                         .arg(maxPageBytes));
        } else if (answer->error() == QNetworkReply::NoError) {
            const QByteArray page = answer->readAll();
            if (readPage(page)) {
                answer->deleteLater();
                return Answer::Read;
            }
            unreadable = true;
            // A proxy's or portal's page, or one cut short: taken for the last page, it would
            // end the folder's listing as if complete.
            cloudLog(QStringLiteral("CloudFetchWorker: a page that is no listing was dropped "
                                    "(%1 bytes)")
                         .arg(page.size()));
        } else {
            status = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            retryAfter = answer->rawHeader("Retry-After");
            qDebug() << "Network request error:" << answer->error() << "HTTP" << status;
        }
        answer->deleteLater();
        if (status == 401 && !renewed) {
            // Once per request: a second 401 after a refresh is an ordinary failure.
            renewed = true;
            // A refused or interrupted renewal ends the request at once, without using up the
            // attempts.
            if (!renew(cloud, token))
                return Answer::Failed;
            continue;
        }
        // A throttled answer is sent again without counting against attempts.
        if (gate->throttle(status, retryAfter, throttled))
            continue;
        // With attempts at 3, three failures end the request after two pauses. The answer is
        // Unreadable only if the last attempt returned an unreadable page.
        if (++failures >= m_timings.attempts)
            return unreadable ? Answer::Unreadable : Answer::Failed;
        pause(m_timings.pauseMs);
    }
    // Reached only on a stop or a refused sign-in.
    return Answer::Failed;
}

bool CloudFetchWorker::renew(BaseCloud* cloud, const QString& staleToken)
{
    CloudServiceGate* gate = cloud->gate();
    QEventLoop loop;
    bool renewed = false;
    // Connected before asking, so that the answer cannot pass unseen.
    connect(gate, &CloudServiceGate::renewalFinished, &loop, [&loop, &renewed](bool ok) {
        renewed = ok;
        loop.quit();
    });
    switch (gate->renew(staleToken)) {
    case CloudServiceGate::Renewal::Renewed:
        // The token is already fresh, so there is no signal to wait for.
        return true;
    case CloudServiceGate::Renewal::Refused:
        return false;
    case CloudServiceGate::Renewal::Pending:
        break;
    }
    wait(loop);
    // An abort quits the wait early, and even a successful renewal then counts as failed so that
    // the request stops.
    return renewed && !aborted();
}

void CloudFetchWorker::pause(int ms) const
{
    QEventLoop loop;
    // The loop's timer quits it at the end of the pause; wait may quit it earlier on an abort.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    wait(loop);
}

// A stop is a flag, not an event: it is looked at while the loop waits, so that a long pause
// (a service's Retry-After) or a refresh never holds a stop, or the facade's end, for long.
void CloudFetchWorker::wait(QEventLoop& loop) const
{
    // The timer repeats, so a stop is noticed within about 50 ms, however long the loop would
    // otherwise wait.
    QTimer watch;
    connect(&watch, &QTimer::timeout, &loop, [this, &loop] {
        if (aborted())
            loop.quit();
    });
    watch.start(50);
    loop.exec();
}
