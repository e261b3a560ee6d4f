#pragma once

#include "CloudFileInfo.h"
#include "NubiloExport.h"
#include "ThumbnailPicture.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

class CloudServiceGate;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QTimer;

// One queued thumbnail download; a copy travels with its request.
struct DownloadTask
{
    CloudFileInfo info;
    int attempts = 0; // failed attempts so far
    int delayMs = 0;  // back-off before the next attempt
    int cloudType = 0;
    int throttled = 0;      // answers that asked it to wait
    bool renewed = false;   // a 401 was answered by a refresh already
    bool probe = false;     // asked while nothing answered after a stall: see startNext
    bool slowSpent = false; // an attempt given the longer bound failed: no other gets it
};
Q_DECLARE_METATYPE(DownloadTask)

// Downloads a small picture of each cloud image into the downloads folder, named by the cloud
// id with ".jpg", a bounded number of requests at a time, in the thread it was moved to.
// Failed requests, and answers that are no picture, are tried again, with a growing pause, once
// the queue has drained; a 401 waits for the provider's one refresh, a throttled answer holds
// every request. A picture that stalls for the time-out, or takes longer than its whole bound
// without coming at a pace that ends it within the longer one, is given up. Once one stalled
// and nothing has answered since, the next pictures are probes taken from spread places of the
// queue: stalled pictures lie together (a folder's, at either end or anywhere), so a service
// that still answers answers some of them. Only when silentProbes of them stalled with nothing
// answered in between is the service silent, and every picture still waiting given up.
class NUBILO_EXPORT TCloudThumbnailDownloader : public QObject
{
    Q_OBJECT
public:
    struct Timings
    {
        int endDelayMs = 500;  // from running out of work to downloadFinished
        int retryBaseMs = 500; // shifted left by the failed attempts
        int retryCapMs = 5000;
        int timeoutMs = 30000; // a request that moves no data for this long is given up
        int totalMs = 60000;   // and one that is not done this long after it went out,
                               // unless its pace so far ends it within slowMs
        int slowMs = 240000;
    };
    // For downloaders made afterwards; tests shorten them.
    static void setTimings(const Timings& timings);
    static Timings timings();

    static constexpr int maxAttempts = 3;
    static constexpr int maxRedirects = 5;
    // The client's connections to one host: requests beyond them wait inside the client.
    static constexpr int connectionsPerHost = 6;
    // Probes that stalled, with nothing answered since the first stall: the service is silent.
    // Two rounds of six, after the pictures on the wire before them: about four time-outs.
    static constexpr int silentProbes = 12;
    // A reply larger than this is no thumbnail: it is dropped unread.
    static constexpr qint64 maxReplyBytes = ThumbnailPicture::maxBytes;

    explicit TCloudThumbnailDownloader(QObject* parent = nullptr);

    // Where in a queue of size pictures the probe-th probe since the last answer is taken: the
    // middle, then the quarters, then the eighths, and so on.
    static int probeIndex(int probe, int size);

    // Sets up a run before its first pass, in the downloader's thread: the files with a
    // thumbnail link become tasks; the others count as finished at once.
    void prepare(const QString& folder, const QString& token, int limit,
                 const QList<CloudFileInfo>& files, int cloudType);

    // The bytes Dropbox wants in its argument header: compact JSON with every character
    // beyond ASCII written as a \u escape.
    static QByteArray dropboxArgument(const QString& path);

    // The provider's shared token and throttling state; without one, the token given to
    // prepare is used and a 401 is not renewed. Set before prepare, in the downloader's thread.
    void setGate(CloudServiceGate* gate);

signals:
    void fileDownloaded(QString filePath);
    void fileFailed(QString url, int attempts);
    // No picture will come for the file whose picture would have been filePath.
    void fileGivenUp(QString filePath);
    void progressChanged(double value);
    void downloadFinished();
    void canceled();

public slots:
    void cancel();

private slots:
    void checkAllFinished();
    void tryStartMore();
    void startNext();
    void onDownloadFinished();

private:
    QString targetOf(const DownloadTask& task) const;
    // One task reached its last outcome.
    void countFinished();
    // The task's last attempt failed, or it could not be made.
    void giveUp(const DownloadTask& task);
    // An attempt failed (why: for the log): tried again later, or given up after the last.
    void attemptFailed(DownloadTask task, int attempts, const QString& why);
    QNetworkReply* send(const QNetworkRequest& request, bool post, const DownloadTask& task,
                        int redirects);
    // Follows a redirect of reply by hand, so the token stays with its origin; false when the
    // redirect may not be followed.
    bool followRedirect(QNetworkReply* reply, const DownloadTask& task);
    void scheduleMore();
    CloudServiceGate* gate() const;
    // A 401, a throttled answer or a time-out was handled: true when the task is dealt with.
    bool handleRefusal(QNetworkReply* reply, DownloadTask& task);
    void onRenewalFinished(bool renewed);
    // Probes from all over the queue stalled: every picture still waiting is given up.
    void giveUpOutstanding();
    // The time-out clocks of a reply: see send().
    void startClock(QNetworkReply* reply);
    // Something came from a service: it is not silent.
    void heardFrom()
    {
        stalledSinceHeard = false;
        probesTaken = probesStalled = 0;
    }
    // The whole bound of a reply ran out: false when it comes at a pace that ends it within
    // the longer bound, which it then gets.
    bool outOfTime(QNetworkReply* reply, QTimer* bound) const;
    // The reply ended: the next one waiting for its host's connection goes on the wire.
    void leaveWire(QNetworkReply* reply);

    QNetworkAccessManager* manager = nullptr;
    QList<DownloadTask> pending;
    QList<DownloadTask> retries;
    QList<QNetworkReply*> active;
    int retriesWaiting = 0; // retry timers not yet fired
    int round = 0;          // changes when everything waiting is given up
    QList<DownloadTask> awaitingRenewal;
    CloudServiceGate* ownGate = nullptr;
    CloudServiceGate* sharedGate = nullptr;
    bool holdScheduled = false;
    QElapsedTimer clock;
    // A picture stalled and nothing has answered since; the probes taken and stalled since.
    bool stalledSinceHeard = false;
    int probesTaken = 0;
    int probesStalled = 0;
    QHash<QString, int> onWire;                           // by host: replies whose clock runs
    QHash<QString, QList<QNetworkReply*>> waitingForWire; // by host, oldest first
    QString folder;
    int limit = 3;
    int total = 0;
    int finished = 0;
    bool cancelled = false;
    bool finishedSent = false;
    bool canceledSent = false;
    Timings m_timings;
};
