#pragma once

#include "BaseCloud.h"
#include "CloudFileInfo.h"
#include "CloudFolderInfo.h"
#include "DelParams.h"
#include "NubiloExport.h"
#include "SimilarStageProgress.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <vector>

class CloudDeleteWorker;
class CloudFetchWorker;
class QThread;
class TCloudThumbnailDownloader;
class TImageProcessorWorker;
class TSimilarGroupORBFilter;
struct SimilarGroup;
class QTimer;
class WebSocketServer;

// The one class through which the program uses cloud storage: sign-in, folder browsing, the
// cloud scan from listing to duplicate groups, and the properties of the listed files.
class NUBILO_EXPORT Nubilo : public QObject
{
    Q_OBJECT
public:
    // The process-wide facade, created on the first call; null after destroyInstance().
    static Nubilo* instance();
    static void destroyInstance();
    // The facade if it exists; never creates it (safe from worker threads).
    static Nubilo* existing();

    ~Nubilo() override;

    // Ends every thread of the cloud's work and waits for it. The program calls it once its
    // window is gone, before the application object's clean-ups (the shared network access
    // among them) run; the facade stays for what still reads the listed files.
    void endWorkers();

    // Creates the providers, the "account" and "downloads" folders under dataDir (which ends
    // with a separator), the sign-in receiver and the scan clock. Refuses an empty or relative
    // folder.
    void initialization(QString& dataDir);
    Q_INVOKABLE bool start_authorization(QString account, int cloudType, int actionCode);
    Q_INVOKABLE void init_traversal_folder();
    Q_INVOKABLE void start_traversal_folders(int cloud_type, const QString& parentId);
    Q_INVOKABLE void end_traversal_folders();
    Q_INVOKABLE void start_traversal_files(const QStringList& folders, int cloud_type);
    Q_INVOKABLE void stop_all_tasks();
    Q_INVOKABLE QString get_download_dir();
    Q_INVOKABLE void set_common_config(const QJsonObject& obj);
    Q_INVOKABLE void set_similar_config(const QJsonObject& obj);

    // One property of a file listed in the current scan; invalid for an unknown id or name.
    // Safe on any thread.
    Q_INVOKABLE QVariant getCFP(const QString& id, const QString& propertyName) const;

    // Adds or replaces the record of one listed file, given by field name (the names getCFP
    // answers to, and "rawId"; "id" required).
    void putFileRecord(const QVariantMap& fields);
    // The whole record of a listed file; an empty one for an unknown id. Safe on any thread.
    CloudFileInfo fileRecord(const QString& id) const;

    // Deletion of listed files, named by their placeholder paths; each call answers once with
    // its own result signals, followed by ondeletedFailed.
    Q_INVOKABLE void start_delete_all_files(const QHash<QString, QStringList>& allFiles,
                                            const QHash<QString, QStringList>& selectedItems,
                                            int cloudType);
    Q_INVOKABLE void start_delete_group_files(const QHash<QString, QStringList>& selectedItems,
                                              DelParams params, int cloudType);
    Q_INVOKABLE void start_delete_one_file(const QString& file, DelParams params, int cloudType);
    Q_INVOKABLE void stop_deleted();

    // Downloads a thumbnail of each file into the downloads folder; its end ends the scan.
    Q_INVOKABLE void start_download_thumbnails(const QList<CloudFileInfo>& files);

    // A short-lived direct link to a listed Dropbox file, or empty. The file's sharing stays
    // as it was. Blocks the caller, without taking user input, for at most the link time-out.
    QString getDropboxTemporaryLink(const QString& id);
    void setTemporaryLinkTimeoutMs(int ms) { temporaryLinkTimeoutMs = ms; }

    // Free bytes of the volume that holds a folder; negative when unknown. The system's
    // answer unless set (tests simulate a full disk).
    using FreeSpaceProbe = std::function<qint64(const QString& folder)>;
    void setFreeSpaceProbe(FreeSpaceProbe probe) { freeSpaceProbe = std::move(probe); }
    // Below this many free bytes in the downloads folder, the cloud scan stops.
    static constexpr qint64 lowDiskBytes = 314572800;

    // How sign-in pages are opened: the browser unless set (tests capture the address).
    void setUrlOpener(BaseCloud::UrlOpener opener);
    // How long a browser sign-in waits for its result.
    void setSignInWindowMs(int ms) { signInWindowMs = ms; }

signals:
    void logMessage(QString msg);
    void onAuthorizedCompleted(bool updatelocal = true);
    void onAuthorizedSuccess(QString account, int cloud_type);
    void onAuthorizedFailed(QString message);
    void onFilesFetchCount(int count);
    void processChange(double progress);
    void diskSpaceLow();
    void onDuplicateItemFound(int count, qlonglong size);
    void onAllComplate(bool isAbort = false);
    void onFindedDuplicateItem(QHash<QString, QStringList> groups);
    void onFindedFolders(QList<CloudFolderInfo> groups, QString parentId);
    void requestFetch(BaseCloud* cloud, QString folderId, int mode);
    void requestFetchBatch(BaseCloud* cloud, QStringList folderIds, int mode);
    void onDeletedProcess(int value);
    void onDLLDeletedComplated(QHash<QString, QStringList> files, QHash<QString, QStringList> dirs,
                               QHash<QString, QStringList> selected);
    void onDLLDeletedGroupComplated(QStringList deletedFiles, DelParams params);
    void onDLLDeletedOneComplated(QStringList deletedFiles, DelParams params);
    void ondeletedFailed(int failedCount, QString errorMessage);
    void onUpdateTimer(QString time);
    // Some folders could not be listed at all, others only in part (a page or entries that
    // could not be read): the groups are built from what was listed.
    void listingIncomplete(int unlistedFolders, int partlyListedFolders);
    // Folder browsing: the service answered for the folder, but not every page or entry could
    // be read; the folders found came with onFindedFolders, others may be missing.
    void folderListingIncomplete(QString folderId);
    // Folder browsing: every page and entry of the folder's listing was read.
    void folderListingComplete(QString folderId);
    // The account's token was refused and could not be renewed: the scan stopped, and the
    // account must be signed in again. Comes before the scan's end.
    void signInNeeded(QString account, int cloudType);
    // The similar stage compared the pictures without these, whose thumbnails never came or
    // were no pictures.
    // Comes before the scan's end.
    void picturesNotCompared(int count);
    // A sign-in page was wanted, but the registration values of the provider are not set up:
    // no page was opened.
    void signInUnavailable(int cloudType);

private slots:
    void add_batch_files(QList<CloudFileInfo> files, QString folderId);
    void add_batch_folder(QList<CloudFileInfo> files, QString folderId);
    void fetch_files_complated(QList<CloudFileInfo> files, bool isAbort);
    void fetch_folder_complated(QList<CloudFileInfo> files, bool isAbort);
    void fetch_error(QString err, QString folderId);
    void onCloudWorkerFinished();
    void on_received_web_message(QString message);
    void authorizedComplated(QString account, int cloud_type);
    void authorizedFailed(QString message);
    void updateTimer();
    void onStartDownload();
    void onFileDownloaded(const QString& filePath);
    void onProcessorDownloaded(double value);
    void onAllFilesDownloaded();
    void onCancelDownload();

private:
    friend void cloudLog(const QString& text);

    explicit Nubilo(QObject* parent = nullptr);

    QList<BaseCloud*> clouds() const { return providers; }
    BaseCloud* getCloudByType(int type) const;
    void clear_all_data();
    void collect_unImages();
    void build_all_duplicate_groups();
    void call_all_complate(bool isAbort);
    QString placeholderPath(const CloudFileInfo& file) const;

    // The similar-image stage: the worker is fed while the thumbnails download, the optional
    // feature-point re-check follows, and the merge ends the scan.
    void start_image_worker(int expectedTotal, const QStringList& order);
    void onProcessorWorkerComplated(const QList<SimilarGroup>& groups, bool isAbort);
    void onProcessorWorkerProcess(double value);
    void start_obr_filter(const QList<SimilarGroup>& groups);
    void onORBFilterProgress(double progress);
    void onORBFilterCompleted(const QList<SimilarGroup>& groups, bool isAbort);
    void merge_similar_to_duplicate_groups(const QList<SimilarGroup>& groups);
    void openSignInPage(int cloudType, const QUrl& url);
    // Starts one deletion on a later turn of the event loop; finish takes its answer.
    using DeleteAnswer =
        std::function<void(const QHash<QString, QStringList>& success,
                           const QHash<QString, QStringList>& failed, const QString& failedMsg)>;
    void startDeletion(const QHash<QString, QStringList>& files, int cloudType,
                       DeleteAnswer finish);
    void onDelAllFilesFinish(const QHash<QString, QStringList>& success,
                             QHash<QString, QStringList> allFiles,
                             QHash<QString, QStringList> selectedItems);
    // Stops the download thread, if any, and forgets its downloader; the stopped thread, which
    // deletes itself later unless the facade is going away.
    QThread* endDownloadThread();
    // Ends the thumbnail stage: the next stage starts from here, or the scan ends.
    void endThumbnailStage(bool cancelled);
    // True while the similar-image stage takes the downloads over (progress and the end).
    bool similarStageActive() const;
    bool isSignInPending(int cloudType);
    // A provider's refresh failed: a scan of it stops and ends asking for a new sign-in.
    void onRenewalFailed(int cloudType);
    // Ends a scan that cannot start: its account must be signed in again.
    void endForSignIn();

    QList<BaseCloud*> providers;
    QTimer* timer = nullptr;
    int elapsedSeconds = 0;
    WebSocketServer* webSocketServer = nullptr;
    int stage = 0; // 0 idle, 1 listing, 2 thumbnails and images, 4 feature re-check
    // The scan's listing run: what an earlier, stopped run still sends is dropped.
    int fetchRun = 0;
    // The listing threads still running (a stopped run may outlast its scan), waited for
    // before the providers they use go.
    QList<QPointer<QThread>> fetchThreads;
    std::shared_ptr<std::atomic_bool> fetchAbort;
    std::shared_ptr<std::atomic_bool> folderAbort;
    QThread* folderThread = nullptr;
    int failedFolders = 0;
    int partlyListedFolders = 0;
    // Folders of the scan that gave at least one page: a later failure lists them in part.
    QSet<QString> foldersWithPages;
    bool scanRunning = false;
    bool signInLost = false;
    // Pictures with a thumbnail link that the similar stage lacks: never came, or came as no
    // picture (it starts below 0 by the pictures without one, which are given up too).
    int picturesGivenUp = 0;

    // Every file listed in the current scan, by cloud id; readers run on pool threads.
    mutable std::shared_mutex filesLock;
    // Every file listed in this scan in one array (a file listed again replaces its record),
    // found by id; groups hold positions in it. Small hash nodes keep a page cheap.
    QList<CloudFileInfo> listedFiles;
    QHash<QString, qsizetype> filesById;
    QHash<QString, QList<qsizetype>> filesByMd5;
    std::vector<bool> grouped; // by position: a file listed twice counts once
    // Stores or replaces the record; its position. Caller holds filesLock for writing.
    qsizetype storeFile(const CloudFileInfo& file);
    QList<CloudFileInfo> imageFiles;
    int duplicateCount = 0;
    qint64 duplicateSize = 0;
    QString downloadDir;
    int diskSpaceWarned = 0;
    int lastCheckedProgress = -1; // the percentage the free space was last checked at
    SimilarStageProgress similarProgress;
    int cloudType = 0;
    TImageProcessorWorker* imageWorker = nullptr;
    TSimilarGroupORBFilter* orbFilter = nullptr;
    FreeSpaceProbe freeSpaceProbe;

    // The latest deletion, for stop_deleted; each deletes itself once it answered.
    QPointer<CloudDeleteWorker> deleteWorker;
    TCloudThumbnailDownloader* downloader = nullptr;
    QThread* downloadThread = nullptr;
    int temporaryLinkTimeoutMs = 10000;

    BaseCloud::UrlOpener urlOpener;
    QHash<int, QDeadlineTimer> pendingSignIns;
    int signInWindowMs = 15 * 60 * 1000;
};
