/*
 * Runs the cloud duplicate scan as one process-wide facade: it holds the providers, hands sign-in
 * messages from the local web socket to them, and drives each scan through its stages. A scan
 * lists files on a fetch thread (stage 1), stores each record in listedFiles, indexed by filesById
 * under filesLock, and groups the records by groupKey in filesByMd5. When image files are found
 * their thumbnails are downloaded (stage 2); if similar images are wanted, the image worker
 * compares them as they arrive, the ORB filter may check the groups (stage 4), and the result is
 * merged into the groups. Every path ends in build_all_duplicate_groups and call_all_complate,
 * which stop the clock and report. Late signals from an earlier run's workers are told apart by
 * run numbers or by pointer checks against the current worker, and are dropped. initialization
 * must run before any sign-in or scan.
 */
#include "Nubilo.h"

#include "CloudDeleteWorker.h"
#include "CloudEndpoints.h"
#include "CloudFetchWorker.h"
#include "CloudLog.h"
#include "CloudScanSettings.h"
#include "CloudServiceGate.h"
#include "DropboxCloud.h"
#include "ImageSuffix.h"
#include "OneDriver.h"
#include "SimilarGroupMerge.h"
#include "TCloudThumbnailDownloader.h"
#include "TImageProcessorWorker.h"
#include "TSimilarGroupORBFilter.h"
#include "WNetServer.h"
#include "WebSocketServer.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStorageInfo>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// The single facade is atomic so instance(), existing() and destroyInstance() can read it from any
// thread, and facadeOnce makes creation run at most once per process.
std::atomic<Nubilo*> facade{nullptr};
std::once_flag facadeOnce;

// A token is refreshed before a scan when it runs out within this time, so that the listing
// does not stop half-way with an expired one.
constexpr int refreshMarginSeconds = 5 * 60;

// "hh:mm:ss" of a count of seconds; the hours go past 24.
QString elapsedText(int seconds)
{
    // Hours do not wrap: 3725 seconds gives "01:02:05" and 90000 gives "25:00:00", with each part
    // padded to two digits.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// A cloud id given as a JSON number or as a string of decimal digits; 0 otherwise.
int cloudIdOf(const QJsonValue& value)
{
    // A JSON number is taken as it is, so 2 gives 2. A string must parse as a base-10 int and
    // carry no sign: "2" gives 2, while "+2", "-2" and "x" all give 0. Any other JSON value yields
    // an empty string and so 0.
    if (value.isDouble())
        return value.toInt();
    const QString text = value.toString();
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    return ok && !text.startsWith(QLatin1Char('+')) && !text.startsWith(QLatin1Char('-')) ? number
                                                                                          : 0;
}

} // namespace

Nubilo* Nubilo::instance()
{
    std::call_once(facadeOnce, [] {
        // The facade is parented to the application so it goes with it; without an application it
        // lives until destroyInstance().
        auto* created = new Nubilo();
        if (QCoreApplication* app = QCoreApplication::instance())
            created->setParent(app);
        facade.store(created);
    });
    // After destroyInstance() the flag is already used up, so this returns nullptr rather than
    // creating a new facade.
    return facade.load();
}

Nubilo* Nubilo::existing()
{
    // Never creates a facade: it gives null before the first instance() and after
    // destroyInstance().
    return facade.load();
}

void Nubilo::destroyInstance()
{
    // Make sure a later instance() cannot create a second facade.
    std::call_once(facadeOnce, [] {});
    // exchange nulls the pointer before the destructor runs, so the destructor's own
    // compare-exchange finds nothing to clear.
    delete facade.exchange(nullptr);
}

Nubilo::Nubilo(QObject* parent) : QObject(parent)
{
    // These types are registered by name so they can travel through queued connections to and from
    // the worker threads.
    qRegisterMetaType<CloudFetchWorker::Mode>("CloudFetchWorker::Mode");
    qRegisterMetaType<CloudFileInfo>("CloudFileInfo");
    qRegisterMetaType<QList<CloudFileInfo>>("QList<CloudFileInfo>");
    qRegisterMetaType<CloudFolderInfo>("CloudFolderInfo");
    qRegisterMetaType<QList<CloudFolderInfo>>("QList<CloudFolderInfo>");
    qRegisterMetaType<DelParams>("DelParams");
    qRegisterMetaType<BaseCloud*>("BaseCloud*");
    qRegisterMetaType<CloudDeleteWorker::DeleteMode>("CloudDeleteWorker::DeleteMode");
    qRegisterMetaType<DownloadTask>("DownloadTask");
}

Nubilo::~Nubilo()
{
    // The socket server is deleted first, so on_received_web_message can no longer be called while
    // the workers and providers are torn down.
    delete webSocketServer;
    webSocketServer = nullptr;
    endWorkers();
    cloudLog(QStringLiteral("Nubilo destroyed"));
    delete timer;
    // Deleted with the application object: the stored pointer must not dangle.
    Nubilo* self = this;
    facade.compare_exchange_strong(self, nullptr);
}

void Nubilo::endWorkers()
{
    // Both read the file table from their threads: they end before it goes.
    delete imageWorker;
    imageWorker = nullptr;
    delete orbFilter;
    orbFilter = nullptr;
    // Every worker that uses a provider ends before the providers, children of this, go.
    end_traversal_folders();
    // Raising the abort flag before quit lets a fetch in progress stop. wait() then blocks until
    // each fetch thread has ended, and a thread that already deleted itself shows as a null
    // QPointer and is skipped.
    if (fetchAbort)
        fetchAbort->store(true);
    for (const QPointer<QThread>& thread : std::as_const(fetchThreads)) {
        if (thread) {
            thread->quit();
            thread->wait();
            delete thread.data();
        }
    }
    fetchThreads.clear();
    // endDownloadThread() joins the thumbnail thread and hands it back, and the thread is deleted
    // here at once.
    delete endDownloadThread();
    const QList<CloudDeleteWorker*> deletions =
        findChildren<CloudDeleteWorker*>(Qt::FindDirectChildrenOnly);
    // Each worker is disconnected first, so its last signals no longer reach this object while it
    // is being destroyed.
    for (CloudDeleteWorker* worker : deletions) {
        disconnect(worker, nullptr, this, nullptr);
        delete worker;
    }
}

void Nubilo::initialization(QString& dataDir)
{
    cloudLog(QStringLiteral("initialization"));
    // The path is refused before anything is replaced, so a bad path leaves the earlier providers,
    // server and timer in place.
    if (dataDir.isEmpty() || QDir::isRelativePath(dataDir)) {
        // Folders relative to the working folder would be created, and later emptied, there.
        cloudLog(QStringLiteral("initialization: refused data folder \"%1\"").arg(dataDir));
        return;
    }
    // File names are appended to dataDir as given. For example, with "/data/" the endpoints come
    // from "/data/cloud.ini" and tokens go under "/data/account".
    CloudEndpoints::setCurrent(CloudEndpoints::fromFile(dataDir + QStringLiteral("cloud.ini")));
    // A second start (another main window in one process) replaces what the first made, so no
    // old provider still answers sign-ins and no receiver or clock is left behind.
    qDeleteAll(providers);
    delete webSocketServer;
    webSocketServer = nullptr;
    delete timer;
    timer = nullptr;
    // Both providers are children of this object; getCloudByType returns the first one whose
    // cloudType matches.
    providers = {new OneDriver(this), new DropboxCloud(this)};
    const QString accountDir = dataDir + QStringLiteral("account");
    downloadDir = dataDir + QStringLiteral("downloads");
    QDir().mkpath(downloadDir);
    for (BaseCloud* cloud : std::as_const(providers)) {
        cloud->setTokenDir(accountDir);
        const int type = cloud->cloudType();
        // Each provider's sign-in page goes through openSignInPage with the provider's type
        // captured, so the sign-in is marked pending before the page opens.
        cloud->setUrlOpener([this, type](const QUrl& url) { openSignInPage(type, url); });
        connect(cloud, &BaseCloud::authorizedSuccess, this, &Nubilo::authorizedComplated);
        connect(cloud, &BaseCloud::authorizationFailed, this, &Nubilo::authorizedFailed);
        connect(cloud->gate(), &CloudServiceGate::renewalFailed, this,
                [this, type] { onRenewalFailed(type); });
    }
    webSocketServer = new WebSocketServer(this);
    connect(webSocketServer, &WebSocketServer::onReceivedWebMessage, this,
            &Nubilo::on_received_web_message);
    // The timer has no parent, so it is deleted by hand here and in the destructor. Each
    // one-second tick adds one to elapsedSeconds.
    timer = new QTimer;
    connect(timer, &QTimer::timeout, this, &Nubilo::updateTimer);
    timer->setInterval(1000);
}

void Nubilo::setUrlOpener(BaseCloud::UrlOpener opener)
{
    urlOpener = std::move(opener);
}

void Nubilo::openSignInPage(int type, const QUrl& url)
{
    if (!CloudEndpoints::current().hasRegistration(type)) {
        // The provider would only show an error page.
        cloudLog(QStringLiteral("Sign-in for cloud type %1 not set up: registration values "
                                "missing")
                     .arg(type));
        emit signInUnavailable(type);
        return;
    }
    // Only a sign-in the user started may deliver a token.
    pendingSignIns.insert(type, QDeadlineTimer(signInWindowMs));
    // An opener set through setUrlOpener takes the place of the system browser.
    if (urlOpener)
        urlOpener(url);
    else
        QDesktopServices::openUrl(url);
}

bool Nubilo::isSignInPending(int type)
{
    const auto it = pendingSignIns.constFind(type);
    // An entry past its deadline counts as not pending. It stays in the map until a successful
    // answer removes it.
    return it != pendingSignIns.cend() && !it->hasExpired();
}

BaseCloud* Nubilo::getCloudByType(int type) const
{
    for (BaseCloud* cloud : providers) {
        if (cloud->cloudType() == type)
            return cloud;
    }
    return nullptr;
}

bool Nubilo::start_authorization(QString account, int type, int actionCode)
{
    cloudLog(QStringLiteral("start_authorization::account: %1").arg(maskedAccount(account)));
    int port = 0;
    if (webSocketServer) {
        // The server is given, as its allowed origin, the scheme, host and port of authNoticeUrl,
        // with path, query and fragment removed.
        webSocketServer->setAllowedOrigin(
            CloudEndpoints::current()
                .authNoticeUrl.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
                .toString());
        // port stays 0 when there is no server, and the provider is given that value.
        port = webSocketServer->listen();
    }
    BaseCloud* cloud = getCloudByType(type);
    if (!cloud) {
        cloudLog(QStringLiteral("start_authorization::Error: Unsupported cloud type %1").arg(type));
        return false;
    }
    // A known account loads its stored token; an empty account resets the token before
    // ensureToken() runs.
    if (!account.isEmpty())
        cloud->loadToken(account);
    else
        cloud->resetToken();
    cloud->setPort(port);
    cloud->setActionCode(actionCode);
    cloud->ensureToken();
    return true;
}

void Nubilo::on_received_web_message(QString message)
{
    // A message that is not a JSON object gives an empty object; it is still logged, then refused
    // below.
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8());
    const QJsonObject object = document.object();
    // Only these fields reach the log: never a token.
    QJsonObject shown;
    for (const char* key : {"authorize", "cloud_id", "account", "created_at"}) {
        if (object.contains(QLatin1String(key)))
            shown.insert(QLatin1String(key), object.value(QLatin1String(key)));
    }
    if (shown.contains(QLatin1String("account")))
        shown.insert(QLatin1String("account"),
                     maskedAccount(shown.value(QLatin1String("account")).toString()));
    cloudLog(QStringLiteral("on_received_web_message:message:%1 ")
                 .arg(QString::fromUtf8(QJsonDocument(shown).toJson(QJsonDocument::Compact))));
    if (!document.isObject() || object.isEmpty()) {
        emit onAuthorizedCompleted(false);
        return;
    }
    // authorize must be exactly the string "1"; a JSON number 1 reads as an empty string here and
    // fails.
    if (object.value(QLatin1String("authorize")).toString() != QLatin1String("1")) {
        emit onAuthorizedCompleted(false);
        return;
    }
    const int type = cloudIdOf(object.value(QLatin1String("cloud_id")));
    BaseCloud* cloud = type > 0 ? getCloudByType(type) : nullptr;
    if (!cloud) {
        cloudLog(QStringLiteral("on_received_web_message:Error: no provider for the cloud id"));
        emit onAuthorizedCompleted(false);
        return;
    }
    const QDateTime created =
        QDateTime::fromString(object.value(QLatin1String("created_at")).toString(), Qt::ISODate);
    const QDateTime stored = cloud->token().created_at;
    // Only a created_at later than the stored token's counts as new, and a missing or unreadable
    // created_at never does. An equal or older time is taken as a repeat of a token already held,
    // and it is reported as success without touching the token.
    const bool newer = created.isValid() && (!stored.isValid() || created > stored);
    if (!newer) {
        cloudLog(QStringLiteral("on_received_web_message:Error: Token recently authorized, "
                                "ignoring."));
        emit onAuthorizedCompleted(true);
        return;
    }
    // This check comes after the freshness test, so a repeated message still answers success even
    // when no sign-in is waiting.
    if (!isSignInPending(type)) {
        cloudLog(QStringLiteral("on_received_web_message:Error: no sign-in is waiting for cloud "
                                "type %1")
                     .arg(type));
        emit onAuthorizedCompleted(false);
        return;
    }
    // readTokenJson gets the whole message, including the token fields that were kept out of the
    // log.
    if (!cloud->readTokenJson(message, true)) {
        emit onAuthorizedCompleted(false);
        return;
    }
    // The pending entry is removed only after the token was read, so a failed read leaves the
    // sign-in waiting until its deadline.
    pendingSignIns.remove(type);
    emit onAuthorizedSuccess(cloud->account(), type);
    emit onAuthorizedCompleted(true);
}

void Nubilo::authorizedComplated(QString account, int cloud_type)
{
    emit onAuthorizedSuccess(account, cloud_type);
}

void Nubilo::authorizedFailed(QString) {}

void Nubilo::set_common_config(const QJsonObject& obj)
{
    CloudScanSettings::instance().setCommonConfig(obj);
}

void Nubilo::set_similar_config(const QJsonObject& obj)
{
    CloudScanSettings::instance().setSimilarConfig(obj);
}

QString Nubilo::get_download_dir()
{
    return downloadDir;
}

void Nubilo::clear_all_data()
{
    {
        // filesById and listedFiles are read by getCFP and fileRecord from other threads, so they
        // are cleared under the exclusive lock.
        std::unique_lock locker(filesLock);
        filesById.clear();
        listedFiles.clear();
    }
    filesByMd5.clear();
    grouped.clear();
    imageFiles.clear();
    duplicateCount = 0;
    duplicateSize = 0;
    failedFolders = 0;
    partlyListedFolders = 0;
    foldersWithPages.clear();
    signInLost = false;
    picturesGivenUp = 0;
    stage = 0;
}

void Nubilo::start_traversal_files(const QStringList& folders, int cloud_type)
{
    // Every scan starts from empty tables and counters, whatever the earlier scan left behind.
    clear_all_data();
    cloudType = cloud_type;
    diskSpaceWarned = 0;
    lastCheckedProgress = -1;
    elapsedSeconds = 0;
    if (timer)
        timer->start();
    cloudLog(QStringLiteral("start_traversal_files:[%1]").arg(folders.join(QLatin1Char(','))));
    // Stage 1 tells stop_all_tasks to stop the listing through fetchAbort.
    stage = 1;

    BaseCloud* cloud = getCloudByType(cloud_type);
    if (!cloud) {
        cloudLog(
            QStringLiteral("start_traversal_files: Unsupported cloud type %1").arg(cloud_type));
        // An unknown type still ends the scan the usual way: an error report, empty groups and an
        // aborted completion.
        fetch_error(QStringLiteral("Unsupported cloud type"), folders.join(QLatin1Char(',')));
        build_all_duplicate_groups();
        call_all_complate(true);
        return;
    }
    scanRunning = true;
    // Renewal happens early only for a token that has both a refresh token and an access token and
    // runs out within refreshMarginSeconds; any other token goes straight to the listing.
    if (!cloud->token().refresh_token.isEmpty() && !cloud->accessToken().isEmpty() &&
        cloud->expiresWithin(refreshMarginSeconds)) {
        // Refreshed before the listing, so that it does not meet a token running out. No page
        // opens here: a refused renewal ends the scan asking for a new sign-in.
        cloudLog(QStringLiteral("start_traversal_files: refreshing the token first"));
        // A failed renewal alone does not stop the scan: the scan goes on while the old token is
        // still valid.
        if (!cloud->renewAccessToken() && !cloud->isTokenValid()) {
            endForSignIn();
            return;
        }
    }

    auto* thread = new QThread;
    auto* worker = new CloudFetchWorker;
    worker->moveToThread(thread);
    // fetchRun numbers the runs. Each handler below captures its own run and drops signals once a
    // newer scan has raised fetchRun.
    const int run = ++fetchRun;
    // A run still listing for an earlier scan stops: nobody takes its answers any more.
    if (fetchAbort)
        fetchAbort->store(true);
    // Threads that already ended have deleted themselves and left null QPointers; only live
    // threads are kept, so endWorkers can join them.
    fetchThreads.removeAll(nullptr);
    fetchThreads.append(thread);
    fetchAbort = worker->abortFlag();
    // The worker and the thread delete themselves once the thread's event loop ends, and the
    // finished handler further down is what ends that loop.
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, &Nubilo::onCloudWorkerFinished);
    connect(thread, &QThread::finished, this, [thread] {
        cloudLog(QStringLiteral("CloudFetchWorker Thread object is being deleted."));
        thread->deleteLater();
    });
    connect(this, &Nubilo::requestFetchBatch, worker, &CloudFetchWorker::fetchBatch);
    // A stopped run may still deliver a page and its end after the next scan began: only
    // this run's answers reach this scan.
    connect(worker, &CloudFetchWorker::fileBatchReady, this,
            [this, run](const QList<CloudFileInfo>& files, const QString& folderId) {
                if (run == fetchRun) {
                    foldersWithPages.insert(folderId);
                    add_batch_files(files, folderId);
                } else {
                    cloudLog(QStringLiteral("add_batch_files: page of an earlier scan dropped"));
                }
            });
    connect(worker, &CloudFetchWorker::syncFilesFinished, this,
            [this, run](const QList<CloudFileInfo>& files, bool isAbort) {
                if (run == fetchRun)
                    fetch_files_complated(files, isAbort);
                else
                    cloudLog(QStringLiteral("fetch_files_complated: end of an earlier scan "
                                            "dropped"));
            });
    connect(worker, &CloudFetchWorker::syncError, this,
            [this, run](const QString& error, const QString& folderId) {
                if (run != fetchRun)
                    return;
                // Only the scan's own folders make its listing incomplete; what a folder gave
                // before it failed is in the results.
                ++(foldersWithPages.contains(folderId) ? partlyListedFolders : failedFolders);
                fetch_error(error, folderId);
            });
    connect(worker, &CloudFetchWorker::folderIncomplete, this, [this, run](const QString& folder) {
        if (run != fetchRun)
            return;
        // This is the same count as for a listing error: a folder that delivered a page before
        // counts as partly listed, otherwise as not listed at all.
        ++(foldersWithPages.contains(folder) ? partlyListedFolders : failedFolders);
        cloudLog(QStringLiteral("Listing of folder %1 incomplete: answers that could not be read")
                     .arg(folder));
    });
    // The thread object lives on this side, so quit and wait run here; wait returns once the
    // thread's loop has stopped.
    connect(worker, &CloudFetchWorker::finished, thread, [thread] {
        cloudLog(QStringLiteral("CloudFetchWorker Thread finished."));
        thread->quit();
        thread->wait();
    });
    thread->start(QThread::InheritPriority);
    // The request crosses threads, so it is queued and taken up in the worker's thread.
    emit requestFetchBatch(cloud, folders, CloudFetchWorker::Files);
    // Only this scan's worker takes the request.
    disconnect(this, &Nubilo::requestFetchBatch, worker, &CloudFetchWorker::fetchBatch);
}

void Nubilo::onCloudWorkerFinished()
{
    cloudLog(QStringLiteral("CloudFetchWorker object is being deleted."));
}

void Nubilo::add_batch_files(QList<CloudFileInfo> files, QString)
{
    cloudLog(QStringLiteral("add_batch_files:files number:%1 ").arg(files.size()));
    const CloudScanSettings& settings = CloudScanSettings::instance();
    // positions[i] is where files[i] sits in listedFiles, which lets the grouping below run after
    // the lock is released.
    QList<qsizetype> positions;
    positions.reserve(files.size());
    int listed = 0;
    {
        std::unique_lock locker(filesLock);
        for (const CloudFileInfo& file : std::as_const(files))
            positions.append(storeFile(file));
        // This is the count of distinct ids so far, which onFilesFetchCount reports. A file listed
        // again under the same id replaces its record and does not raise the count.
        listed = int(filesById.size());
    }
    // grouped holds one flag per listedFiles entry; growing it with false covers the records this
    // batch appended.
    grouped.resize(size_t(listedFiles.size()), false);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const CloudFileInfo& file = files.at(i);
        const qsizetype position = positions.at(i);
        // Ignored or filtered files stay in the table, so getCFP still finds them, but they join
        // no group.
        if (settings.isIgnored(file) || !settings.passesFilters(file))
            continue;
        if (grouped[size_t(position)])
            continue; // listed twice through overlapping folders: counts once
        grouped[size_t(position)] = true;
        QList<qsizetype>& group = filesByMd5[file.groupKey()];
        group.append(position);
        // A group's first member is counted only when a second one joins. For example, three
        // 10-byte files with one key give count 2 and size 20 after the second file, then count 3
        // and size 30 after the third.
        if (group.size() == 2) {
            duplicateCount += 2;
            duplicateSize += listedFiles.at(group.at(0)).size + file.size;
        } else if (group.size() > 2) {
            duplicateCount += 1;
            duplicateSize += file.size;
        }
    }
    // These are running totals; build_all_duplicate_groups recomputes them at the end.
    emit onFilesFetchCount(listed);
    emit onDuplicateItemFound(duplicateCount, duplicateSize);
}

void Nubilo::fetch_files_complated(QList<CloudFileInfo> files, bool isAbort)
{
    cloudLog(QStringLiteral("fetch_files_complated. files count=%1").arg(files.size()));
    // The incomplete listing is reported before the result, whether or not the scan goes on to
    // thumbnails.
    if (failedFolders > 0 || partlyListedFolders > 0) {
        cloudLog(QStringLiteral("fetch_files_complated. listing incomplete: %1 folders not "
                                "listed, %2 listed in part")
                     .arg(failedFolders)
                     .arg(partlyListedFolders));
        emit listingIncomplete(failedFolders, partlyListedFolders);
    }
    // If images are found, the thumbnail stage takes over and ends the scan later; an empty or
    // aborted listing skips that stage.
    if (!files.isEmpty() && !isAbort) {
        collect_unImages();
        if (!imageFiles.isEmpty()) {
            start_download_thumbnails(imageFiles);
            return;
        }
        cloudLog(QStringLiteral("fetch_files_complated. No image files found."));
    }
    if (files.isEmpty())
        cloudLog(QStringLiteral("fetch_files_complated. No files found."));
    if (isAbort)
        cloudLog(QStringLiteral("fetch_files_complated. isAbort=true"));
    build_all_duplicate_groups();
    call_all_complate(isAbort);
}

void Nubilo::collect_unImages()
{
    imageFiles.clear();
    cloudLog(QStringLiteral("collect_unImages. filesByMd5 count=%1").arg(filesByMd5.size()));
    const bool similar = CloudScanSettings::instance().hasSimilar;
    for (auto it = filesByMd5.begin(); it != filesByMd5.end();) {
        const QList<qsizetype>& group = it.value();
        // Groups of two or more stay, whatever their suffix. A lone file stays only when similar
        // images are wanted and it is an image: a lone "a.png" stays, a lone "a.txt" is erased.
        const bool lone = group.size() < 2;
        if (lone && (!similar || !ImageSuffix::isImageSuffix(listedFiles.at(group.at(0)).name))) {
            // Without similar images a lone file can join nothing; with them, only an image can.
            it = filesByMd5.erase(it);
            continue;
        }
        // imageFiles gets every image of every kept group, so images that are exact duplicates are
        // fetched as well as lone ones.
        for (const qsizetype position : group) {
            if (ImageSuffix::isImageSuffix(listedFiles.at(position).name))
                imageFiles.append(listedFiles.at(position));
        }
        ++it;
    }
}

QString Nubilo::placeholderPath(const CloudFileInfo& file) const
{
    // Images map to "<downloadDir>/<id>.jpg" whatever their own suffix. Other files take the id
    // plus a dot and mimeType, so id "x1" with mimeType "pdf" gives ".../x1.pdf".
    return downloadDir + QLatin1Char('/') + file.id +
           (ImageSuffix::isImageSuffix(file.name) ? QStringLiteral(".jpg")
                                                  : QLatin1Char('.') + file.mimeType);
}

void Nubilo::build_all_duplicate_groups()
{
    QHash<QString, QStringList> result;
    int count = 0;
    qint64 total = 0;
    for (auto it = filesByMd5.begin(); it != filesByMd5.end();) {
        // Groups that never got a second member are dropped for good, so afterwards filesByMd5
        // holds only groups of two or more.
        if (it->size() < 2) {
            it = filesByMd5.erase(it);
            continue;
        }
        count += int(it->size());
        QStringList paths;
        for (const qsizetype position : std::as_const(*it)) {
            const CloudFileInfo& file = listedFiles.at(position);
            paths.append(placeholderPath(file));
            total += file.size;
        }
        // The result is keyed by the group key, and each value lists the members' placeholder
        // paths in their order within the group.
        result.insert(it.key(), paths);
        ++it;
    }
    // The totals are recomputed from the kept groups and replace the running counts kept by
    // add_batch_files.
    duplicateCount = count;
    duplicateSize = total;
    emit onDuplicateItemFound(count, total);
    emit onFindedDuplicateItem(result);
}

void Nubilo::call_all_complate(bool isAbort)
{
    if (timer)
        timer->stop();
    scanRunning = false;
    // A lost sign-in outranks everything else. It asks for a new sign-in for this scan's provider
    // account, reports the scan as aborted, and gives no count of uncompared pictures.
    if (signInLost) {
        const BaseCloud* cloud = getCloudByType(cloudType);
        emit signInNeeded(cloud ? cloud->account() : QString(), cloudType);
        isAbort = true;
    } else if (picturesGivenUp > 0 && !isAbort) {
        cloudLog(QStringLiteral("Similar stage: %1 pictures not compared").arg(picturesGivenUp));
        emit picturesNotCompared(picturesGivenUp);
    }
    emit onAllComplate(isAbort);
}

void Nubilo::onRenewalFailed(int type)
{
    // This acts once per scan: only while a scan of this provider is running, and not again after
    // the first refusal.
    if (!scanRunning || type != cloudType || signInLost)
        return;
    cloudLog(QStringLiteral("The token was refused and not renewed: the scan stops"));
    signInLost = true;
    // The running stage then stops. Its end reaches call_all_complate, which sees signInLost.
    stop_all_tasks();
}

void Nubilo::endForSignIn()
{
    cloudLog(QStringLiteral("start_traversal_files: the token cannot be renewed, no scan"));
    signInLost = true;
    // The scan ends as one that found nothing, and call_all_complate sends signInNeeded because
    // signInLost is set.
    build_all_duplicate_groups();
    call_all_complate(true);
}

void Nubilo::fetch_error(QString err, QString folderId)
{
    cloudLog(QStringLiteral("fetch_error. err=%1 folder=%2").arg(err, folderId));
    // Each listing error, whether from a scan or from folder browsing, reaches the caller the same
    // way, as an empty message; the details stay in the log.
    emit onAuthorizedFailed(QString());
}

void Nubilo::updateTimer()
{
    ++elapsedSeconds;
    emit onUpdateTimer(elapsedText(elapsedSeconds));
}

void Nubilo::stop_all_tasks()
{
    // Only the current stage is stopped. At stage 2 a live downloader is cancelled, and its cancel
    // in turn stops the image worker through endThumbnailStage; the image worker is cancelled
    // directly only when no downloader is left. Both stage-2 requests are queued into the workers'
    // threads.
    if (stage == 1 && fetchAbort)
        fetchAbort->store(true);
    else if (stage == 2 && downloader)
        QMetaObject::invokeMethod(downloader, "cancel", Qt::QueuedConnection);
    else if (stage == 2 && imageWorker)
        QMetaObject::invokeMethod(
            imageWorker, "stopProcessing", Qt::QueuedConnection,
            Q_ARG(TImageProcessorWorker::StopMode, TImageProcessorWorker::Cancel));
    else if (stage == 4 && orbFilter)
        orbFilter->cancel();
}

void Nubilo::init_traversal_folder()
{
    // At most one browsing worker lives at a time, so the earlier one is ended first.
    end_traversal_folders();
    auto* thread = new QThread;
    auto* worker = new CloudFetchWorker;
    worker->moveToThread(thread);
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(this, &Nubilo::requestFetch, worker, &CloudFetchWorker::fetch);
    connect(worker, &CloudFetchWorker::folderBatchReady, this, &Nubilo::add_batch_folder);
    connect(worker, &CloudFetchWorker::syncFolderFinished, this, &Nubilo::fetch_folder_complated);
    connect(worker, &CloudFetchWorker::syncError, this, &Nubilo::fetch_error);
    connect(worker, &CloudFetchWorker::folderIncomplete, this, &Nubilo::folderListingIncomplete);
    connect(worker, &CloudFetchWorker::folderListed, this, &Nubilo::folderListingComplete);
    folderThread = thread;
    // This thread stays up between requests until end_traversal_folders, and each
    // start_traversal_folders sends it one requestFetch.
    folderAbort = worker->abortFlag();
    thread->start(QThread::InheritPriority);
}

void Nubilo::start_traversal_folders(int cloud_type, const QString& parentId)
{
    BaseCloud* cloud = getCloudByType(cloud_type);
    // Folder browsing needs init_traversal_folder first; without it, or with an unknown type, only
    // the error is reported.
    if (!cloud || !folderThread) {
        fetch_error(cloud ? QStringLiteral("Folder browsing not started")
                          : QStringLiteral("Unsupported cloud type"),
                    parentId);
        return;
    }
    emit requestFetch(cloud, parentId, CloudFetchWorker::Folders);
}

void Nubilo::add_batch_folder(QList<CloudFileInfo> files, QString folderId)
{
    cloudLog(QStringLiteral("add_batch_folder:files number:%1 ").arg(files.size()));
    QList<CloudFolderInfo> folders;
    folders.reserve(files.size());
    // Only the id, name and parent id of each folder are passed on to the caller.
    for (const CloudFileInfo& file : std::as_const(files))
        folders.append({file.id, file.name, file.parentId});
    emit onFindedFolders(folders, folderId);
}

void Nubilo::fetch_folder_complated(QList<CloudFileInfo>, bool) {}

void Nubilo::end_traversal_folders()
{
    if (!folderThread)
        return;
    // The abort flag is raised before quit so a listing in progress can stop. folderThread was
    // cleared just before, so a second call returns at once. The worker is deleted as the thread
    // ends, and the thread object after that.
    folderAbort->store(true);
    QThread* thread = folderThread;
    folderThread = nullptr;
    thread->quit();
    thread->wait();
    thread->deleteLater();
}

QVariant Nubilo::getCFP(const QString& id, const QString& propertyName) const
{
    // The shared lock lets readers on several threads run together, while add_batch_files,
    // putFileRecord and the merge take it exclusively. An unknown id gives an invalid QVariant.
    std::shared_lock locker(filesLock);
    const auto it = filesById.constFind(id);
    if (it == filesById.cend())
        return {};
    return listedFiles.at(*it).property(propertyName);
}

qsizetype Nubilo::storeFile(const CloudFileInfo& file)
{
    // Callers hold filesLock exclusively. A known id overwrites its record in place and keeps its
    // position, so positions held in filesByMd5 stay valid; a new id is appended at the end.
    const auto it = filesById.constFind(file.id);
    if (it != filesById.cend()) {
        listedFiles[*it] = file;
        return *it;
    }
    listedFiles.append(file);
    filesById.insert(file.id, listedFiles.size() - 1);
    return listedFiles.size() - 1;
}

CloudFileInfo Nubilo::fileRecord(const QString& id) const
{
    std::shared_lock locker(filesLock);
    const auto it = filesById.constFind(id);
    // An unknown id gives a default-constructed CloudFileInfo.
    return it == filesById.cend() ? CloudFileInfo() : listedFiles.at(*it);
}

void Nubilo::putFileRecord(const QVariantMap& fields)
{
    // The record is built before the lock is taken, so the conversion does not hold up readers.
    const CloudFileInfo info = CloudFileInfo::fromVariantMap(fields);
    std::unique_lock locker(filesLock);
    storeFile(info);
}

void Nubilo::start_delete_all_files(const QHash<QString, QStringList>& allFiles,
                                    const QHash<QString, QStringList>& selectedItems, int cloudType)
{
    // Each call answers with its own inputs, whatever calls follow it.
    startDeletion(selectedItems, cloudType,
                  [this, allFiles, selectedItems](const auto& success, const auto& failed,
                                                  const QString& failedMsg) {
                      // The answer rebuilds allFiles and selectedItems without the deleted files,
                      // and the failures are reported separately.
                      onDelAllFilesFinish(success, allFiles, selectedItems);
                      emit ondeletedFailed(int(failed.size()), failedMsg);
                  });
}

void Nubilo::start_delete_group_files(const QHash<QString, QStringList>& selectedItems,
                                      DelParams params, int cloudType)
{
    startDeletion(
        selectedItems, cloudType,
        [this, params](const auto& success, const auto& failed, const QString& failedMsg) {
            // Only the first entry of the success hash is passed on, or an empty list when nothing
            // was deleted.
            emit onDLLDeletedGroupComplated(
                success.isEmpty() ? QStringList() : success.cbegin().value(), params);
            emit ondeletedFailed(int(failed.size()), failedMsg);
        });
}

void Nubilo::start_delete_one_file(const QString& file, DelParams params, int cloudType)
{
    // The file is named by its placeholder path, whose base name is the record id: "<dir>/x1.jpg"
    // gives "x1", and that record's md5 property becomes the request key. An unknown id gives an
    // empty key.
    const QString key = getCFP(QFileInfo(file).baseName(), QStringLiteral("md5")).toString();
    startDeletion(
        {{key, {file}}}, cloudType,
        [this, params](const auto& success, const auto& failed, const QString& failedMsg) {
            emit onDLLDeletedOneComplated(
                success.isEmpty() ? QStringList() : success.cbegin().value(), params);
            emit ondeletedFailed(int(failed.size()), failedMsg);
        });
}

void Nubilo::startDeletion(const QHash<QString, QStringList>& files, int type, DeleteAnswer finish)
{
    BaseCloud* cloud = getCloudByType(type);
    // An unknown type is only logged; the worker still runs, with a null provider.
    if (!cloud)
        cloudLog(QStringLiteral("start_delete: Unsupported cloud type %1").arg(type));
    auto* worker = new CloudDeleteWorker(this);
    // Only the latest worker can be stopped by stop_deleted, so earlier ones run to their end.
    deleteWorker = worker;
    connect(worker, &CloudDeleteWorker::progressChanged, this, &Nubilo::onDeletedProcess);
    connect(worker, &CloudDeleteWorker::deleteFinished, this,
            [worker, finish](const QHash<QString, QStringList>& success,
                             const QHash<QString, QStringList>& failed, const QString& failedMsg) {
                // deleteLater is used because the worker is still inside its own signal; finish
                // runs before the worker goes.
                worker->deleteLater();
                finish(success, failed, failedMsg);
            });
    // Begins on a later turn of the event loop, so the caller has connected to the answer
    // and may stop it before the first request leaves.
    QMetaObject::invokeMethod(
        worker,
        [worker, cloud, files] { worker->deleteFiles(cloud, files, CloudDeleteWorker::Trash); },
        Qt::QueuedConnection);
}

void Nubilo::onDelAllFilesFinish(const QHash<QString, QStringList>& success,
                                 QHash<QString, QStringList> allFiles,
                                 QHash<QString, QStringList> selectedItems)
{
    for (auto it = success.cbegin(); it != success.cend(); ++it) {
        const QStringList& deleted = it.value();
        auto without = [&deleted](QStringList list) {
            list.removeIf([&deleted](const QString& file) { return deleted.contains(file); });
            return list;
        };
        // A group stays in allFiles only if two or more members are left. For example, a,b,c with
        // b deleted keeps a,c, while deleting b and c drops the group. A selection stays as long
        // as any selected file is left.
        const QStringList left = without(allFiles.value(it.key()));
        if (left.size() >= 2)
            allFiles.insert(it.key(), left);
        else
            allFiles.remove(it.key());
        const QStringList stillSelected = without(selectedItems.value(it.key()));
        if (!stillSelected.isEmpty())
            selectedItems.insert(it.key(), stillSelected);
        else
            selectedItems.remove(it.key());
    }
    // The second argument is always empty here.
    emit onDLLDeletedComplated(allFiles, {}, selectedItems);
}

void Nubilo::stop_deleted()
{
    if (deleteWorker)
        QMetaObject::invokeMethod(deleteWorker, "abort", Qt::QueuedConnection);
}

void Nubilo::start_download_thumbnails(const QList<CloudFileInfo>& files)
{
    cloudLog(QStringLiteral("start_download_thumbnails. files count=%1").arg(files.size()));
    // From stage 2 on, stop_all_tasks cancels the downloader.
    stage = 2;
    // Fetched in the order they are compared in, so that the comparison goes on as they come.
    imageFiles = files;
    std::sort(imageFiles.begin(), imageFiles.end(),
              [](const CloudFileInfo& a, const CloudFileInfo& b) { return a.id < b.id; });
    similarProgress.reset();
    // An earlier run still downloading ends first; its answers are no longer awaited.
    endDownloadThread();
    auto* worker = new TCloudThumbnailDownloader;
    auto* thread = new QThread;
    worker->moveToThread(thread);
    downloader = worker;
    downloadThread = thread;
    connect(thread, &QThread::started, this, &Nubilo::onStartDownload);
    connect(worker, &TCloudThumbnailDownloader::fileDownloaded, this, &Nubilo::onFileDownloaded,
            Qt::QueuedConnection);
    connect(worker, &TCloudThumbnailDownloader::progressChanged, this,
            &Nubilo::onProcessorDownloaded);
    connect(worker, &TCloudThumbnailDownloader::downloadFinished, this,
            &Nubilo::onAllFilesDownloaded);
    connect(worker, &TCloudThumbnailDownloader::canceled, this, &Nubilo::onCancelDownload);
    // Deleted in its own thread as the thread ends.
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [thread] {
        cloudLog(QStringLiteral("TCloudThumbnailDownloader Thread finished, deleting thread"));
        thread->deleteLater();
    });
    connect(worker, &TCloudThumbnailDownloader::fileGivenUp, this,
            [this, worker](const QString& path) {
                // A give-up from a replaced downloader, or one that arrives with no image worker,
                // is ignored. Otherwise the path is handed to skipPath and counted.
                if (worker == downloader && imageWorker) {
                    imageWorker->skipPath(path);
                    ++picturesGivenUp;
                }
            });
    // The pictures are grouped while they arrive, in the order of their ids whatever the order
    // they arrive in, so that one drive gives one result.
    if (CloudScanSettings::instance().hasSimilar) {
        // A file without a thumbnail link is no picture the service can show: only the
        // pictures whose thumbnails did not come count as not compared.
        picturesGivenUp =
            -int(std::count_if(files.begin(), files.end(),
                               [](const CloudFileInfo& f) { return f.thumbnail.isEmpty(); }));
        // order lists "<downloadDir>/<id>.jpg" for each file that has a thumbnail link, in id
        // order, while expectedTotal counts all image files.
        QStringList order;
        order.reserve(imageFiles.size());
        for (const CloudFileInfo& file : std::as_const(imageFiles)) {
            if (!file.thumbnail.isEmpty())
                order.append(downloadDir + QLatin1Char('/') + file.id + QStringLiteral(".jpg"));
        }
        // The image worker is started before the download thread, so each thumbnail can be handed
        // to it as soon as it arrives.
        start_image_worker(int(files.size()), order);
    }
    thread->start(QThread::InheritPriority);
}

void Nubilo::onStartDownload()
{
    // Only the start of the current download thread is acted on; a started signal from an ended
    // thread is ignored.
    if (!downloader || sender() != downloadThread)
        return;
    BaseCloud* cloud = getCloudByType(cloudType);
    // The token is read here, on this object's thread, as it is when the download starts. A
    // missing provider gives an empty token and no gate.
    const QString token = cloud ? cloud->accessToken() : QString();
    TCloudThumbnailDownloader* worker = downloader;
    const QString folder = downloadDir;
    const QList<CloudFileInfo> files = imageFiles;
    const int type = cloudType;
    // The lambda runs queued in the worker's thread. The values are copied in so the worker does
    // not read this object's members, and tryStartMore is called right after prepare.
    QMetaObject::invokeMethod(
        worker,
        [worker, folder, token, files, type, gate = cloud ? cloud->gate() : nullptr] {
            worker->setGate(gate);
            worker->prepare(folder, token, 10, files, type);
            QMetaObject::invokeMethod(worker, "tryStartMore");
        },
        Qt::QueuedConnection);
}

void Nubilo::onFileDownloaded(const QString& filePath)
{
    // Without an image worker (no similar images wanted), nothing more is done with the path.
    if (imageWorker)
        imageWorker->addPath(filePath);
}

bool Nubilo::similarStageActive() const
{
    // The similar-image stage, when it runs, reports the progress and ends the scan itself.
    return imageWorker != nullptr;
}

void Nubilo::onProcessorDownloaded(double value)
{
    // The free-space check runs once per change of the whole percentage, not on every report, so
    // 41.2 followed by 41.9 checks only once.
    const int percent = int(value);
    if (percent != lastCheckedProgress) {
        lastCheckedProgress = percent;
        // freeSpaceProbe, when set, replaces the volume query. A result of -1 means unknown, and
        // any negative value never triggers the warning.
        const qint64 free = freeSpaceProbe ? freeSpaceProbe(downloadDir) : [this] {
            const QStorageInfo volume(downloadDir);
            return volume.isValid() && volume.isReady() ? volume.bytesAvailable() : qint64(-1);
        }();
        // diskSpaceWarned is reset at each scan start, which limits this to one stop and one
        // warning per scan.
        if (free >= 0 && free < lowDiskBytes && !diskSpaceWarned) {
            diskSpaceWarned = 1;
            cloudLog(
                QStringLiteral("Low disk space in the downloads folder: %1 bytes free").arg(free));
            stop_all_tasks();
            emit diskSpaceLow();
        }
    }
    // While the similar stage runs, the download value is folded into similarProgress's combined
    // figure; otherwise it is sent as given.
    emit processChange(similarStageActive() ? similarProgress.downloaded(value) : value);
}

void Nubilo::onAllFilesDownloaded()
{
    // Only the current downloader may end the stage, so answers from a replaced one are dropped.
    if (!downloader || sender() != downloader)
        return;
    cloudLog(QStringLiteral("TCloudThumbnailDownloader Worker finished, deleted."));
    endThumbnailStage(false);
}

void Nubilo::onCancelDownload()
{
    if (!downloader || sender() != downloader)
        return;
    cloudLog(QStringLiteral("TCloudThumbnailDownloader Worker Cancel, deleted."));
    endThumbnailStage(true);
}

QThread* Nubilo::endDownloadThread()
{
    // The pointers are cleared before the wait, so signals from this downloader that are still
    // queued fail the sender checks. The ended thread is returned, or nullptr when none was
    // running.
    QThread* thread = std::exchange(downloadThread, nullptr);
    downloader = nullptr;
    if (thread) {
        // The downloader is deleted in its thread as the thread ends.
        thread->quit();
        thread->wait();
    }
    return thread;
}

void Nubilo::endThumbnailStage(bool cancelled)
{
    // On cancel, the image worker is stopped before waiting for the download thread, so it drops
    // what is queued rather than working through it.
    if (imageWorker && cancelled)
        imageWorker->stopProcessing(TImageProcessorWorker::Cancel);
    endDownloadThread();
    // With an image worker, the scan ends through that worker's finished signal in
    // onProcessorWorkerComplated, not here.
    if (imageWorker) {
        // The worker works off what is queued (or drops it), then ends the scan.
        if (!cancelled)
            imageWorker->stopProcessing(TImageProcessorWorker::Finish);
        return;
    }
    build_all_duplicate_groups();
    call_all_complate(cancelled);
}

QString Nubilo::getDropboxTemporaryLink(const QString& id)
{
    // The record is looked up by id in the scan's table; if no path comes back, or there is no
    // Dropbox provider, the result is empty and no request is sent.
    const QString path = DropboxCloud::requestPath(fileRecord(id));
    BaseCloud* cloud = getCloudByType(DropboxCloud::type);
    if (path.isEmpty() || !cloud)
        return {};
    // A link that runs out on its own: the file's sharing settings are never touched. The
    // wait takes no user input, so the window cannot be closed under the caller.
    QJsonObject answer;
    // This is a blocking call limited by temporaryLinkTimeoutMs, and it uses the provider's
    // current access token.
    const int status = WNetServer::instance()->sendRequest(
        CloudEndpoints::at(CloudEndpoints::current().dropboxApi,
                           QStringLiteral("2/files/get_temporary_link")),
        QJsonDocument(QJsonObject{{QStringLiteral("path"), path}}).toJson(QJsonDocument::Compact),
        answer, QStringLiteral("POST"), QStringLiteral("application/json"),
        QStringLiteral("Bearer ") + cloud->accessToken(), temporaryLinkTimeoutMs);
    // Any status other than 200 gives an empty string, with the status and the error field logged.
    if (status != 200) {
        cloudLog(QStringLiteral("getDropboxTemporaryLink: HTTP %1, error: %2")
                     .arg(status)
                     .arg(answer.value(QLatin1String("error")).toString()));
        return {};
    }
    return answer.value(QLatin1String("link")).toString();
}

void Nubilo::start_image_worker(int expectedTotal, const QStringList& order)
{
    // A worker left from an earlier run is deleted first; its queued signals then fail the worker
    // == imageWorker checks.
    if (imageWorker) {
        cloudLog(QStringLiteral("Deleting existing TImageProcessorWorker."));
        delete imageWorker;
    }
    const CloudScanSettings& settings = CloudScanSettings::instance();
    auto* worker = new TImageProcessorWorker(this);
    imageWorker = worker;
    worker->expectedTotal = expectedTotal;
    worker->setOrder(order);
    worker->threshold = settings.similarity;
    // useHash is set only when algorithmHint is 2; any other value leaves it false.
    worker->useHash = settings.algorithmHint == 2;
    worker->checkType = settings.isImageType;
    worker->checkAspect = settings.isImageSize;
    worker->aspectLimit = settings.imageMinSize;
    // The worker reads record properties through getCFP, which takes the shared lock.
    worker->setPropertyReader(
        [this](const QString& id, const QString& name) { return getCFP(id, name); });
    // A worker deleted before its signals arrive must not end a later scan's stage.
    connect(worker, &TImageProcessorWorker::finished, this,
            [this, worker](const QList<SimilarGroup>& groups, bool isAbort) {
                if (worker == imageWorker)
                    onProcessorWorkerComplated(groups, isAbort);
            });
    connect(worker, &TImageProcessorWorker::pictureUnreadable, this, [this, worker] {
        if (worker == imageWorker)
            ++picturesGivenUp;
    });
    connect(worker, &TImageProcessorWorker::progressUpdated, this, [this, worker](double value) {
        if (worker == imageWorker)
            onProcessorWorkerProcess(value);
    });
    worker->startProcessing();
}

void Nubilo::onProcessorWorkerProcess(double value)
{
    emit processChange(similarProgress.compared(value));
}

void Nubilo::onProcessorWorkerComplated(const QList<SimilarGroup>& groups, bool isAbort)
{
    // The worker has emitted its last signal: its thread is ending, the join is short.
    delete imageWorker;
    imageWorker = nullptr;
    // An abort keeps the exact duplicates found so far, merges no similar groups and ends the scan
    // as aborted.
    if (isAbort) {
        cloudLog(QStringLiteral("onProcessorWorkerComplated. isAbort=true"));
        build_all_duplicate_groups();
        call_all_complate(true);
        return;
    }
    cloudLog(QStringLiteral("onProcessorWorkerComplated. groups count=%1").arg(groups.size()));
    // isAddFeatures adds the ORB check as stage 4; without it, the groups are merged straight
    // away.
    if (CloudScanSettings::instance().isAddFeatures)
        start_obr_filter(groups);
    else
        merge_similar_to_duplicate_groups(groups);
}

void Nubilo::start_obr_filter(const QList<SimilarGroup>& groups)
{
    stage = 4;
    // A filter left from before is deleted, and its late signals fail the filter == orbFilter
    // checks.
    delete orbFilter;
    auto* filter = new TSimilarGroupORBFilter;
    orbFilter = filter;
    filter->minMatchScore = CloudScanSettings::instance().features;
    connect(filter, &TSimilarGroupORBFilter::progressChanged, this,
            [this, filter](double progress) {
                if (filter == orbFilter)
                    onORBFilterProgress(progress);
            });
    connect(filter, &TSimilarGroupORBFilter::finished, this,
            [this, filter](const QList<SimilarGroup>& checked, bool isAbort) {
                if (filter == orbFilter)
                    onORBFilterCompleted(checked, isAbort);
            });
    filter->runAsync(groups);
}

void Nubilo::onORBFilterProgress(double progress)
{
    // Filter progress fills the last fifth of the bar, rounded to two decimals: 0 gives 80, 50
    // gives 90 and 100 gives 100.
    emit processChange(std::round((progress * 20 / 100 + 80) * 100) / 100);
}

void Nubilo::onORBFilterCompleted(const QList<SimilarGroup>& groups, bool isAbort)
{
    cloudLog(QStringLiteral("onORBFilterCompleted.isAbort=%1, groups count=%2")
                 .arg(isAbort ? QStringLiteral("true") : QStringLiteral("false"))
                 .arg(groups.size()));
    // deleteLater is used because this runs inside the filter's own signal.
    orbFilter->deleteLater();
    orbFilter = nullptr;
    // Also after a stop: the groups confirmed so far are kept.
    merge_similar_to_duplicate_groups(groups);
}

void Nubilo::merge_similar_to_duplicate_groups(const QList<SimilarGroup>& groups)
{
    {
        std::unique_lock locker(filesLock);
        // The merge is done under the exclusive lock because listedFiles and filesById go into it
        // while readers on other threads may take the shared lock.
        SimilarGroupMerge::merge(listedFiles, filesById, filesByMd5, groups);
    }
    build_all_duplicate_groups();
    // The similar path always ends as not aborted, including when the ORB filter was stopped.
    call_all_complate(false);
}
