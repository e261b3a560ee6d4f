/*
 * Deletes a batch of cloud files on the worker's own thread and answers once per deleteFiles call,
 * with the files deleted and the files kept, both grouped by the caller's keys. deleteFiles turns
 * each placeholder path into a Task that carries the provider's path and the listed version.
 * startNext then sends up to maxInFlight requests. Each reply goes through onReplyFinished, which
 * records the result, or puts the task back in the queue or in awaitingRenewal, and then calls
 * startNext again. The provider's CloudServiceGate holds requests while throttled, renews the
 * token on a 401 and refuses once sign-in is needed. finishIfDone answers when the queue, the
 * running replies and the waiting renewals are all empty.
 */
#include "CloudDeleteWorker.h"

#include "CloudEndpoints.h"
#include "CloudLog.h"
#include "CloudServiceGate.h"
#include "DropboxCloud.h"
#include "Nubilo.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// Read only by the constructor, which copies it into timeoutMs, so a change never reaches a worker
// already built. It is atomic so that setRequestTimeoutMs and a constructor may run on different
// threads.
std::atomic<int> sharedTimeoutMs{CloudDeleteWorker::defaultTimeoutMs};

// Dropbox says why a request failed in the answer's "error_summary".
QString dropboxErrorSummary(const QByteArray& body)
{
    // An answer that is not a JSON object, or that lacks the key, gives an empty text, which none
    // of the startsWith checks below matches.
    return QJsonDocument::fromJson(body).object().value(QLatin1String("error_summary")).toString();
}

} // namespace

void CloudDeleteWorker::setRequestTimeoutMs(int ms)
{
    sharedTimeoutMs.store(ms);
}

CloudDeleteWorker::CloudDeleteWorker(QObject* parent)
    : QObject(parent), manager(new QNetworkAccessManager(this)), timeoutMs(sharedTimeoutMs.load())
{
    // The bearer token goes with every request: never to another host.
    manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

void CloudDeleteWorker::deleteFiles(BaseCloud* cloud_, QHash<QString, QStringList> allFiles,
                                    DeleteMode mode_)
{
    // A stop that came before this call is taken up here: exchange clears the flag for this run
    // and remembers it, so the files are failed as canceled below instead of being sent.
    const bool stoppedBefore = aborted.exchange(false);
    cloud = cloud_;
    mode = mode_;
    // One worker may run several deletions one after another, so every result of the last run is
    // reset; answered set to false lets finishIfDone answer again.
    done = total = 0;
    success.clear();
    failed.clear();
    failedMsg.clear();
    queue.clear();
    awaitingRenewal.clear();
    answered = false;
    // UniqueConnection keeps repeated deleteFiles calls on the same gate from connecting
    // onRenewalFinished twice, which would run it twice per renewal.
    if (cloud)
        connect(cloud->gate(), &CloudServiceGate::renewalFinished, this,
                &CloudDeleteWorker::onRenewalFinished, Qt::UniqueConnection);

    const Nubilo* facade = Nubilo::existing();
    for (auto it = allFiles.cbegin(); it != allFiles.cend(); ++it) {
        for (const QString& file : it.value()) {
            // The file's id is its base name, which stops at the first dot: "/x/abc.ext" gives
            // "abc".
            const QString id = QFileInfo(file).baseName();
            // With no facade every record is empty, so every file stays unnamed and send fails it
            // as unknown.
            const CloudFileInfo record = facade ? facade->fileRecord(id) : CloudFileInfo();
            // A file this scan has no record of is never named by a guess from its placeholder:
            // the request could hit another file, and a 404 would pass for a deletion.
            QString providerPath;
            QString version;
            if (!record.id.isEmpty()) {
                version = record.version;
                // Dropbox builds its own request path from the record; other providers are named
                // by the raw id when the listing gave one, else by the record id.
                if (cloud && cloud->cloudType() == DropboxCloud::type)
                    providerPath = DropboxCloud::requestPath(record);
                else
                    providerPath = record.rawId.isEmpty() ? record.id : record.rawId;
            }
            // Fields in Task order: group key, placeholder, provider path, version, no token yet,
            // not throttled, not renewed.
            queue.append({it.key(), file, providerPath, version, {}, 0, false});
        }
    }
    // Counts every file, named or not; done later counts only deletions.
    total = int(queue.size());
    if (stoppedBefore || !cloud) {
        // Stopped before it began, or nothing to send the requests to: nothing is deleted, and
        // the caller still gets its answer.
        const QString reason = stoppedBefore ? QStringLiteral("Operation canceled")
                                             : QStringLiteral("Unsupported cloud type");
        // Puts back the stop that exchange cleared, so later calls see this run as aborted.
        aborted = stoppedBefore;
        // The queue is emptied first because finishIfDone answers only when the queue is empty.
        const QList<Task> tasks = std::exchange(queue, {});
        for (const Task& task : tasks)
            fail(task, reason);
        finishIfDone();
        return;
    }
    // An empty batch is answered at once with empty hashes.
    if (total == 0) {
        finishIfDone();
        return;
    }
    startNext();
}

void CloudDeleteWorker::startNext()
{
    CloudServiceGate* gate = cloud ? cloud->gate() : nullptr;
    if (gate && gate->refused() && !aborted) {
        // The account must sign in again: no request can delete anything.
        const QList<Task> unsent = std::exchange(queue, {});
        for (const Task& task : unsent)
            fail(task, signInNeeded());
        emit progressChanged(done, total);
    }
    // The service asked every request to wait: none leaves before then.
    if (gate && !aborted && !queue.isEmpty() &&
        gate->deferWhileHeld(this, holdScheduled, [this] { startNext(); }))
        return;
    // With 12 files and a limit of 5, this loop sends five, and each finished reply sends one more
    // through onReplyFinished.
    while (!aborted && !queue.isEmpty() && running.size() < maxInFlight) {
        const Task task = queue.takeFirst();
        // A refused task never enters running, so it is failed here and progress is told at once.
        const QString refused = send(task);
        if (!refused.isEmpty()) {
            fail(task, refused);
            emit progressChanged(done, total);
        }
    }
    // Runs on every pass, so a batch whose last task failed unsent is still answered.
    finishIfDone();
}

QString CloudDeleteWorker::send(Task task)
{
    if (task.providerPath.isEmpty()) // never listed in this scan: nothing safe to name
        return QStringLiteral("Unknown cloud file");
    QNetworkRequest request(cloud->itemUrl(task.providerPath));
    if (!CloudEndpoints::isTransportAllowed(request.url()))
        return QStringLiteral("Insecure address refused");
    // Kept in the task so that a 401 tells the gate which token was refused.
    task.sentToken = cloud->gate()->token();
    request.setRawHeader("Authorization", "Bearer " + task.sentToken.toUtf8());
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = nullptr;
    // Dropbox deletes by a POST with a JSON body; parent_rev lets the service refuse a file that
    // changed since the listing, which isChangedSinceListed then recognizes.
    if (cloud->cloudType() == DropboxCloud::type) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QJsonObject body{{QStringLiteral("path"), task.providerPath}};
        if (!task.version.isEmpty())
            body.insert(QStringLiteral("parent_rev"), task.version);
        reply = manager->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    } else {
        // Other providers take a DELETE; If-Match makes a changed file answer 412 instead of being
        // deleted.
        if (!task.version.isEmpty())
            request.setRawHeader("If-Match", task.version.toUtf8());
        reply = manager->deleteResource(request);
    }
    // The reply stays in running until onReplyFinished takes it out; abort also walks this map to
    // reach the live requests.
    running.insert(reply, task);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onReplyFinished(reply); });
    return {};
}

void CloudDeleteWorker::onReplyFinished(QNetworkReply* reply)
{
    const auto it = running.find(reply);
    if (it == running.end())
        return; // answered already (an abort finishes replies as it goes)
    Task task = it.value();
    running.erase(it);
    // Status is 0 when no HTTP answer came, as after a timeout or an abort, so it matches neither
    // the 401 case nor the status checks below.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Once aborted, no retry is tried, so a reply ended by abort is failed below.
    if (reply->error() != QNetworkReply::NoError && !aborted &&
        sendAgainLater(task, status, reply->rawHeader("Retry-After"))) {
        reply->deleteLater();
        startNext();
        return;
    }
    const QByteArray answer = reply->readAll();
    // success and failed use the caller's group key and its placeholder path, not the provider
    // path.
    if (reply->error() == QNetworkReply::NoError ||
        isGoneAlready(cloud->cloudType(), status, answer)) {
        // A file that is gone already is as good as deleted.
        success[task.groupKey].append(task.file);
        ++done;
    } else if (isChangedSinceListed(cloud->cloudType(), status, answer)) {
        cloudLog(QStringLiteral("Delete refused: %1 changed since the scan, kept").arg(task.file));
        fail(task, changedSinceScan());
    } else {
        cloudLog(QStringLiteral("Delete failed: %1, HTTP %2, error: %3")
                     .arg(task.file)
                     .arg(status)
                     .arg(reply->errorString()));
        // The first failure's text becomes failedMsg; later texts only add their files.
        fail(task, reply->errorString());
    }
    reply->deleteLater();
    emit progressChanged(done, total);
    startNext();
}

bool CloudDeleteWorker::sendAgainLater(Task& task, int status, const QByteArray& retryAfter)
{
    CloudServiceGate* gate = cloud->gate();
    // One renewal per task: a second 401 goes on to the throttle check and, if the gate declines
    // it, fails.
    if (status == 401 && !task.renewed) {
        task.renewed = true;
        switch (gate->renew(task.sentToken)) {
        case CloudServiceGate::Renewal::Renewed:
            // The token is already fresh, so the task goes to the front and is sent next with the
            // new token.
            queue.prepend(task);
            return true;
        case CloudServiceGate::Renewal::Refused:
            return false;
        case CloudServiceGate::Renewal::Pending:
            // The task is outside both queue and running here; finishIfDone waits for it, and
            // onRenewalFinished sends it again or fails it.
            awaitingRenewal.append(task);
            return true;
        }
    }
    if (!gate->throttle(status, retryAfter, task.throttled))
        return false;
    // The gate accepted the answer as throttling: the task goes first and leaves once startNext
    // gets past the gate's hold.
    queue.prepend(task);
    return true;
}

void CloudDeleteWorker::onRenewalFinished(bool renewed)
{
    // Emptied before startNext runs, so finishIfDone there is not held back by tasks just handled.
    const QList<Task> waiting = std::exchange(awaitingRenewal, {});
    for (const Task& task : waiting) {
        if (renewed && !aborted)
            queue.prepend(task);
        else
            fail(task, aborted ? QStringLiteral("Operation canceled") : signInNeeded());
    }
    if (!waiting.isEmpty())
        startNext();
}

bool CloudDeleteWorker::isGoneAlready(int cloudType, int status, const QByteArray& body)
{
    // OneDrive: a 404 means gone. Dropbox: only a 409 whose summary starts with
    // "path_lookup/not_found" counts.
    if (cloudType != DropboxCloud::type)
        return status == 404;
    // Dropbox names a missing path in a 409 answer; a 404 there is a wrong address.
    return status == 409 &&
           dropboxErrorSummary(body).startsWith(QLatin1String("path_lookup/not_found"));
}

bool CloudDeleteWorker::isChangedSinceListed(int cloudType, int status, const QByteArray& body)
{
    // OneDrive answers an If-Match mismatch with 412; Dropbox answers a parent_rev mismatch with a
    // 409 whose summary starts with "path_write/conflict".
    if (cloudType != DropboxCloud::type)
        return status == 412;
    return status == 409 &&
           dropboxErrorSummary(body).startsWith(QLatin1String("path_write/conflict"));
}

void CloudDeleteWorker::fail(const Task& task, const QString& error)
{
    // Only the first reason is kept: if an unknown file fails before a canceled one, the caller
    // reads "Unknown cloud file".
    if (failedMsg.isEmpty())
        failedMsg = error;
    failed[task.groupKey].append(task.file);
}

void CloudDeleteWorker::finishIfDone()
{
    // answered keeps a run from emitting twice, for example when abort and a last reply both reach
    // this point.
    if (answered || !queue.isEmpty() || !running.isEmpty() || !awaitingRenewal.isEmpty())
        return;
    answered = true;
    emit deleteFinished(success, failed, failedMsg);
}

void CloudDeleteWorker::abort()
{
    // Set first, so any reply that finishes during the aborts below skips the retry path and is
    // failed.
    aborted = true;
    // Files never sent are not deleted.
    const QList<Task> unsent = std::exchange(queue, {}) + std::exchange(awaitingRenewal, {});
    for (const Task& task : unsent)
        fail(task, QStringLiteral("Operation canceled"));
    // Keys are copied first because aborting a reply may run onReplyFinished at once, which erases
    // it from running.
    const QList<QNetworkReply*> replies = running.keys();
    for (QNetworkReply* reply : replies) {
        // Replies already finished are left to their own finished signal.
        if (reply->isRunning())
            reply->abort();
    }
    // Nothing was in flight: the answer cannot come from a finished request.
    if (replies.isEmpty() && total > 0)
        finishIfDone();
}
