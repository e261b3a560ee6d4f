#include "TCloudThumbnailDownloader.h"

#include "CloudEndpoints.h"
#include "CloudLog.h"
#include "CloudServiceGate.h"
#include "DropboxCloud.h"
#include "OneDriver.h"
#include "ReplySizeGuard.h"
#include "ThumbnailCache.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

namespace {

QMutex timingsLock;
TCloudThumbnailDownloader::Timings sharedTimings;

const char* const taskProperty = "fileInfo";
const char* const redirectsProperty = "redirects";
const char* const tokenProperty = "token";
const char* const timedOutProperty = "timedOut"; // moved no data for the time-out
const char* const overdueProperty = "overdue";   // took longer than its whole bound
const char* const startedProperty = "startedAt"; // when its clocks started
const char* const receivedProperty = "received"; // bytes so far, and of the whole answer
const char* const expectedProperty = "expected";
const char* const slowProperty = "slow"; // given the longer bound
const char* const hostProperty = "host";
const char* const clockName = "timeOutClock";
const char* const boundName = "totalClock";

// The client keeps its connections by scheme, host and port.
QString hostOf(const QUrl& url)
{
    return QStringLiteral("%1://%2:%3")
        .arg(url.scheme(), url.host())
        .arg(url.port(url.scheme() == QLatin1String("http") ? 80 : 443));
}

// The HTTP status of a failed reply, or the network error's number when none came.
QString statusOf(const QNetworkReply* reply)
{
    const QVariant http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return http.isValid() ? QStringLiteral("HTTP %1").arg(http.toInt())
                          : QStringLiteral("network error %1").arg(int(reply->error()));
}

// A clock of the reply's own that, run out, marks the reply with why and ends it.
QTimer* abortClock(QNetworkReply* reply, const char* name, const char* why, int ms)
{
    auto* timer = new QTimer(reply);
    timer->setObjectName(QLatin1String(name));
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, why] {
        reply->setProperty(why, true);
        reply->abort();
    });
    timer->start(ms);
    return timer;
}

} // namespace

void TCloudThumbnailDownloader::setTimings(const Timings& timings)
{
    QMutexLocker locker(&timingsLock);
    sharedTimings = timings;
}

TCloudThumbnailDownloader::Timings TCloudThumbnailDownloader::timings()
{
    QMutexLocker locker(&timingsLock);
    return sharedTimings;
}

TCloudThumbnailDownloader::TCloudThumbnailDownloader(QObject* parent)
    : QObject(parent), manager(new QNetworkAccessManager(this)),
      ownGate(new CloudServiceGate(this)), m_timings(timings())
{
    qRegisterMetaType<DownloadTask>("DownloadTask");
    connect(ownGate, &CloudServiceGate::renewalFinished, this,
            &TCloudThumbnailDownloader::onRenewalFinished);
    // The client would copy the bearer token onto a redirect to another host (a service
    // answers with its file host): redirects are followed by hand instead.
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

void TCloudThumbnailDownloader::setGate(CloudServiceGate* gate)
{
    if (sharedGate)
        disconnect(sharedGate, nullptr, this, nullptr);
    sharedGate = gate;
    if (gate)
        connect(gate, &CloudServiceGate::renewalFinished, this,
                &TCloudThumbnailDownloader::onRenewalFinished);
}

CloudServiceGate* TCloudThumbnailDownloader::gate() const
{
    return sharedGate ? sharedGate : ownGate;
}

void TCloudThumbnailDownloader::prepare(const QString& folder_, const QString& token_, int limit_,
                                        const QList<CloudFileInfo>& files, int cloudType)
{
    finished = 0;
    cancelled = finishedSent = canceledSent = false;
    total = int(files.size());
    folder = folder_;
    limit = limit_;
    ownGate->setToken(token_);
    QDir().mkpath(folder);
    pending.clear();
    retries.clear();
    awaitingRenewal.clear();
    clock.start();
    heardFrom();
    for (const CloudFileInfo& file : files) {
        if (file.thumbnail.isEmpty()) {
            ++finished; // no picture will come for it
            emit fileGivenUp(folder + QLatin1Char('/') + file.id + QStringLiteral(".jpg"));
            continue;
        }
        pending.append({file, 0, 0, cloudType});
    }
}

QByteArray TCloudThumbnailDownloader::dropboxArgument(const QString& path)
{
    const QJsonObject argument{
        {QStringLiteral("format"), QStringLiteral("jpeg")},
        {QStringLiteral("mode"), QStringLiteral("fitone_bestfit")},
        {QStringLiteral("resource"), QJsonObject{{QStringLiteral(".tag"), QStringLiteral("path")},
                                                 {QStringLiteral("path"), path}}},
        {QStringLiteral("size"), QStringLiteral("w640h480")},
    };
    // A header carries no raw UTF-8: the service wants such characters escaped.
    const QString text = QString::fromUtf8(QJsonDocument(argument).toJson(QJsonDocument::Compact));
    QByteArray escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x7f)
            escaped.append(char(c.unicode()));
        else
            escaped.append(
                QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toLatin1());
    }
    return escaped;
}

int TCloudThumbnailDownloader::probeIndex(int probe, int size)
{
    // The binary digits of probe + 1, in reverse after the point: 1/2, 1/4, 3/4, 1/8, 5/8...
    double place = 0;
    double unit = 0.5;
    for (unsigned bits = unsigned(probe) + 1; bits != 0; bits >>= 1, unit /= 2)
        place += (bits & 1) * unit;
    return qBound(0, int(place * size), qMax(0, size - 1));
}

QString TCloudThumbnailDownloader::targetOf(const DownloadTask& task) const
{
    return folder + QLatin1Char('/') + task.info.id + QStringLiteral(".jpg");
}

void TCloudThumbnailDownloader::checkAllFinished()
{
    if (cancelled || !active.isEmpty() || !pending.isEmpty() || retriesWaiting > 0 ||
        !awaitingRenewal.isEmpty())
        return;
    if (retries.isEmpty()) {
        if (finishedSent)
            return;
        QTimer::singleShot(m_timings.endDelayMs, this, [this] {
            // A cancel in the meantime has ended the run already.
            if (finishedSent || cancelled)
                return;
            finishedSent = true;
            emit downloadFinished();
        });
        return;
    }
    // Failed tasks wait longer after each failure before they are tried again.
    for (DownloadTask& task : retries) {
        task.delayMs = qMin(m_timings.retryBaseMs << task.attempts, m_timings.retryCapMs);
        ++retriesWaiting;
        QTimer::singleShot(task.delayMs, this, [this, task, round = round] {
            --retriesWaiting;
            if (cancelled)
                return;
            if (round != this->round)
                giveUp(task); // the service fell silent meanwhile
            else
                pending.append(task);
            tryStartMore();
        });
    }
    retries.clear();
}

void TCloudThumbnailDownloader::tryStartMore()
{
    if (cancelled)
        return;
    // The service asked every request to wait: none leaves before then.
    if (!pending.isEmpty() &&
        gate()->deferWhileHeld(this, holdScheduled, [this] { tryStartMore(); }))
        return;
    while (active.size() < limit && !pending.isEmpty())
        startNext();
    checkAllFinished();
}

void TCloudThumbnailDownloader::scheduleMore()
{
    QTimer::singleShot(0, this, &TCloudThumbnailDownloader::tryStartMore);
}

void TCloudThumbnailDownloader::countFinished()
{
    ++finished;
    if (total > 0)
        emit progressChanged(qMin(100.0, double(finished) / double(total) * 100.0));
}

void TCloudThumbnailDownloader::startNext()
{
    if (cancelled || pending.isEmpty())
        return;
    // While the pictures tried last stalled and nothing answered, pictures from all over the
    // queue tell a silent service from a run of stalled pictures.
    DownloadTask task = stalledSinceHeard
                            ? pending.takeAt(probeIndex(probesTaken++, int(pending.size())))
                            : pending.takeFirst();
    task.probe = stalledSinceHeard;
    const QString target = targetOf(task);
    if (ThumbnailCache::holds(target, task.info)) {
        // Fetched before in this session for the same content: the same picture.
        emit fileDownloaded(target);
        countFinished();
        scheduleMore();
        return;
    }
    // A picture of earlier content must not stand for the file, even if this fetch fails.
    ThumbnailCache::forget(target);
    QNetworkRequest request;
    bool post = false;
    if (task.cloudType == OneDriver::type) {
        request.setUrl(QUrl(task.info.thumbnail, QUrl::StrictMode));
    } else if (task.cloudType == DropboxCloud::type) {
        request.setUrl(CloudEndpoints::at(CloudEndpoints::current().dropboxContent,
                                          QStringLiteral("2/files/get_thumbnail_v2")));
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("application/octet-stream"));
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        request.setRawHeader("Dropbox-API-Arg", dropboxArgument(task.info.thumbnail));
        post = true;
    } else {
        giveUp(task); // no provider can fetch it
        return;
    }
    if (!request.url().isValid() || !CloudEndpoints::isTransportAllowed(request.url())) {
        cloudLog(
            QStringLiteral("Download refused: %1, insecure or invalid address").arg(task.info.id));
        emit fileFailed(task.info.thumbnail, maxAttempts);
        giveUp(task);
        return;
    }
    if (gate()->refused()) {
        giveUp(task); // the account must sign in again first
        scheduleMore();
        return;
    }
    request.setRawHeader("Authorization", gate()->bearer());
    send(request, post, task, 0);
}

QNetworkReply* TCloudThumbnailDownloader::send(const QNetworkRequest& request, bool post,
                                               const DownloadTask& task, int redirects)
{
    QNetworkReply* reply = post ? manager->post(request, QByteArray()) : manager->get(request);
    reply->setProperty(taskProperty, QVariant::fromValue(task));
    reply->setProperty(redirectsProperty, redirects);
    reply->setProperty(tokenProperty, request.rawHeader("Authorization").mid(7));
    active.append(reply);
    ReplySizeGuard::watch(reply, maxReplyBytes);
    connect(reply, &QNetworkReply::finished, this, &TCloudThumbnailDownloader::onDownloadFinished);
    // Only a request on the wire can stall. The client sends at most six to one host and keeps
    // the rest queued inside, where a clock started at hand-over would run out behind six slow
    // pictures. So a request's clock starts when it is handed over while fewer than six of
    // ours are in flight to its host, else when one of those ends and the client sends the
    // next. Over HTTP/2 more may be on the wire: those are given up later, never too early.
    const QString host = hostOf(request.url());
    reply->setProperty(hostProperty, host);
    if (onWire.value(host) < connectionsPerHost)
        startClock(reply);
    else
        waitingForWire[host].append(reply);
    return reply;
}

void TCloudThumbnailDownloader::startClock(QNetworkReply* reply)
{
    ++onWire[reply->property(hostProperty).toString()];
    QTimer* stall = abortClock(reply, clockName, timedOutProperty, m_timings.timeoutMs);
    // Moving data keeps a picture from stalling and the service from counting as silent...
    connect(reply, &QNetworkReply::downloadProgress, stall, qOverload<>(&QTimer::start));
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, reply](qint64 received, qint64 expected) {
                reply->setProperty(receivedProperty, received);
                reply->setProperty(expectedProperty, expected);
                if (received > 0)
                    heardFrom();
            });
    // ...but a picture that drips gets no longer than its whole bound, or than the longer one
    // when its pace so far would end it within that.
    reply->setProperty(startedProperty, clock.elapsed());
    auto* bound = new QTimer(reply);
    bound->setObjectName(QLatin1String(boundName));
    bound->setSingleShot(true);
    connect(bound, &QTimer::timeout, this, [this, reply, bound] {
        if (!outOfTime(reply, bound))
            return;
        reply->setProperty(overdueProperty, true);
        reply->abort();
    });
    bound->start(m_timings.totalMs);
}

bool TCloudThumbnailDownloader::outOfTime(QNetworkReply* reply, QTimer* bound) const
{
    if (reply->property(slowProperty).isValid() ||
        reply->property(taskProperty).value<DownloadTask>().slowSpent)
        return true;
    const qint64 received = reply->property(receivedProperty).toLongLong();
    const qint64 expected = reply->property(expectedProperty).toLongLong();
    const qint64 elapsedMs =
        qMax<qint64>(1, clock.elapsed() - reply->property(startedProperty).toLongLong());
    // Without its length, or nothing yet, a reply's end cannot be foreseen.
    if (received <= 0 || expected <= received || elapsedMs >= m_timings.slowMs)
        return true;
    const double endMs = double(elapsedMs) * double(expected) / double(received);
    if (endMs > double(m_timings.slowMs))
        return true;
    reply->setProperty(slowProperty, true);
    bound->start(int(m_timings.slowMs - elapsedMs));
    return false;
}

void TCloudThumbnailDownloader::leaveWire(QNetworkReply* reply)
{
    const QString host = reply->property(hostProperty).toString();
    auto* timer = reply->findChild<QTimer*>(QLatin1String(clockName));
    if (!timer) {
        waitingForWire[host].removeOne(reply);
        return;
    }
    timer->stop();
    if (auto* bound = reply->findChild<QTimer*>(QLatin1String(boundName)))
        bound->stop();
    --onWire[host];
    if (!waitingForWire.value(host).isEmpty())
        startClock(waitingForWire[host].takeFirst());
}

bool TCloudThumbnailDownloader::followRedirect(QNetworkReply* reply, const DownloadTask& task)
{
    const QUrl next = reply->url().resolved(
        reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
    const int redirects = reply->property(redirectsProperty).toInt() + 1;
    if (redirects > maxRedirects || !next.isValid() || !CloudEndpoints::isTransportAllowed(next) ||
        (reply->url().scheme() == QLatin1String("https") &&
         next.scheme() != QLatin1String("https"))) {
        cloudLog(QStringLiteral("Download redirect refused: %1").arg(task.info.id));
        return false;
    }
    // Every header was made for the service (the token, the file's path): another host gets
    // a bare request.
    QNetworkRequest request =
        CloudEndpoints::sameOrigin(next, reply->url()) ? reply->request() : QNetworkRequest();
    request.setUrl(next);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // 307 and 308 repeat the request as it was; the others continue with a GET.
    const bool post = reply->operation() == QNetworkAccessManager::PostOperation &&
                      (status == 307 || status == 308);
    send(request, post, task, redirects);
    return true;
}

void TCloudThumbnailDownloader::giveUp(const DownloadTask& task)
{
    emit fileGivenUp(targetOf(task));
    countFinished();
}

void TCloudThumbnailDownloader::onDownloadFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply || !active.removeOne(reply))
        return;
    reply->deleteLater();
    leaveWire(reply);
    DownloadTask task = reply->property(taskProperty).value<DownloadTask>();
    if (cancelled)
        return;
    // The longer bound is earned once: if the attempt that had it fails, later ones do not.
    task.slowSpent = task.slowSpent || reply->property(slowProperty).isValid();
    if (handleRefusal(reply, task)) {
        scheduleMore();
        return;
    }
    if (reply->error() == QNetworkReply::NoError &&
        reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid()) {
        if (followRedirect(reply, task))
            return;
        emit fileFailed(task.info.thumbnail, maxAttempts);
        giveUp(task);
        scheduleMore();
        return;
    }
    const bool oversized = ReplySizeGuard::exceeded(reply, maxReplyBytes);
    const bool failed = reply->error() != QNetworkReply::NoError || oversized;
    const QByteArray picture = failed ? QByteArray() : reply->readAll();
    if (failed) {
        // Qt's error text quotes the address, which may be a signed link: the status only.
        attemptFailed(task, oversized ? maxAttempts : task.attempts + 1,
                      oversized ? QStringLiteral("reply too large") : statusOf(reply));
    } else if (!ThumbnailPicture::decodes(picture)) {
        // Kept, it would stand for the file in every later scan.
        attemptFailed(task, task.attempts + 1,
                      QStringLiteral("no picture, %1 bytes").arg(picture.size()));
    } else {
        // Written whole or not at all, under the id's own name, so that the picture always
        // maps back to its file; a file of that name is the same picture and is replaced.
        const QString target = targetOf(task);
        QSaveFile file(target);
        if (file.open(QIODevice::WriteOnly) && file.write(picture) >= 0 && file.commit()) {
            ThumbnailCache::remember(target, task.info);
            emit fileDownloaded(target);
            countFinished();
        } else {
            cloudLog(QStringLiteral("Failed to open file for writing: %1, error=%2")
                         .arg(target, file.errorString()));
            giveUp(task);
        }
    }
    scheduleMore();
}

void TCloudThumbnailDownloader::attemptFailed(DownloadTask task, int attempts, const QString& why)
{
    task.attempts = attempts;
    cloudLog(QStringLiteral("Download failed: %1, attempts=%2, status=%3")
                 .arg(task.info.id)
                 .arg(task.attempts)
                 .arg(why));
    emit fileFailed(task.info.thumbnail, task.attempts);
    if (task.attempts < maxAttempts)
        retries.append(task);
    else
        giveUp(task);
}

bool TCloudThumbnailDownloader::handleRefusal(QNetworkReply* reply, DownloadTask& task)
{
    if (ReplySizeGuard::exceeded(reply, maxReplyBytes))
        return false;
    // A stalled picture had its time, and one that drips would hold the scan for as long as
    // it drips: neither is tried again.
    const bool overdue = reply->property(overdueProperty).isValid();
    if (overdue || reply->property(timedOutProperty).isValid()) {
        cloudLog((overdue ? QStringLiteral("Download took too long: %1")
                          : QStringLiteral("Download timed out: %1"))
                     .arg(task.info.id));
        emit fileFailed(task.info.thumbnail, maxAttempts);
        giveUp(task);
        if (overdue)
            return true;
        stalledSinceHeard = true;
        // Only the service's silence gives up the others: stalled pictures may hold every
        // connection to the host for a while, with the pictures behind them still to come.
        // Those asked before the first stall may all be of one folder; probes are not.
        if (task.probe && ++probesStalled >= silentProbes)
            giveUpOutstanding();
        return true;
    }
    heardFrom();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 401 && !task.renewed) {
        task.renewed = true;
        switch (gate()->renew(QString::fromUtf8(reply->property(tokenProperty).toByteArray()))) {
        case CloudServiceGate::Renewal::Renewed:
            pending.prepend(task);
            break;
        case CloudServiceGate::Renewal::Refused:
            giveUp(task);
            break;
        case CloudServiceGate::Renewal::Pending:
            awaitingRenewal.append(task);
            break;
        }
        return true;
    }
    if (!gate()->throttle(status, reply->rawHeader("Retry-After"), task.throttled))
        return false;
    pending.append(task);
    return true;
}

void TCloudThumbnailDownloader::onRenewalFinished(bool renewed)
{
    const QList<DownloadTask> waiting = std::exchange(awaitingRenewal, {});
    if (cancelled)
        return;
    for (const DownloadTask& task : waiting) {
        if (renewed)
            pending.prepend(task);
        else
            giveUp(task);
    }
    scheduleMore();
}

void TCloudThumbnailDownloader::giveUpOutstanding()
{
    const QList<QNetworkReply*> replies = std::exchange(active, {});
    const QList<DownloadTask> waiting = std::exchange(pending, {}) + std::exchange(retries, {});
    onWire.clear();
    waitingForWire.clear();
    ++round;
    cloudLog(QStringLiteral("Thumbnail service silent: %1 pictures given up")
                 .arg(replies.size() + waiting.size()));
    for (QNetworkReply* reply : replies) {
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
        giveUp(reply->property(taskProperty).value<DownloadTask>());
    }
    for (const DownloadTask& task : waiting)
        giveUp(task);
}

void TCloudThumbnailDownloader::cancel()
{
    if (cancelled)
        return;
    cancelled = true;
    cloudLog(QStringLiteral("TCloudThumbnailDownloader Cancel requested."));
    const QList<QNetworkReply*> replies = std::exchange(active, {});
    for (QNetworkReply* reply : replies) {
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    pending.clear();
    retries.clear();
    onWire.clear();
    waitingForWire.clear();
    if (!canceledSent) {
        canceledSent = true;
        cloudLog(QStringLiteral("TCloudThumbnailDownloader Emit finished signal due to cancel."));
        emit canceled();
    }
}
