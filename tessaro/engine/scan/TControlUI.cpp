/*
 * A process-wide controller runs a local scan as three worker threads in turn: file walk,
 * duplicate matching, then similar-image comparison. Each phase's completion slot starts the next
 * phase or ends the run in allComplete. Worker reports arrive queued through a per-run scope
 * object. Deleting that scope, together with its posted events, silences a worker that a new run
 * or a stop deadline has abandoned. Workers still running when a new scan starts are set aside and
 * replaced by fresh objects. Project open and save run on their own thread, whose reports pass
 * through a separate scope in the same way.
 */
#include "TControlUI.h"

#include "HandOver.h"
#include "ImageCacheManager.h"
#include "LKPreferences.h"
#include "ScanActivity.h"
#include "TFileData.h"
#include "TLogger.h"
#include "ThreadEnd.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <algorithm>
#include <type_traits>

namespace {

QString compactJson(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

// QThread::start does nothing on a thread that is still running, so the end of the previous run is
// awaited first.
void TControlUI::startReused(QThread& thread)
{
    if (thread.isRunning())
        thread.wait();
    thread.start();
}

// Built on first call and never deleted, so the controller outlives every connection and probe
// that captures it.
TControlUI* TControlUI::instance()
{
    static TControlUI* const controller = new TControlUI;
    return controller;
}

TControlUI::TControlUI()
    : fileScanner(new TFileScanner(this)), duplicateMatcher(new DuplicateFileFinder(this)),
      imageCompare(new ImageCompareThread(this))
{
    // Each worker is registered here, and again whenever renewTasks builds a replacement;
    // renewTasks pairs this with takeEnd before a reuse.
    for (QThread* task :
         {static_cast<QThread*>(fileScanner), static_cast<QThread*>(duplicateMatcher),
          static_cast<QThread*>(imageCompare)})
        ThreadEnd::markEnds(task);
    // After a stop, the timer gives the stopped worker stopGraceMs to end before leaveStoppedRun
    // closes the run without it.
    stopDeadline.setSingleShot(true);
    connect(&stopDeadline, &QTimer::timeout, this, &TControlUI::leaveStoppedRun);
    // The controller lives as long as the process, so the probe never outlives it.
    ScanActivity::setProbe([this] { return threadStatus == Starting || threadStatus == Paused; });

    // Ticks once a second; updateTimer counts only while a run is Starting, so a pause or stop
    // freezes the shown time.
    secondTimer.setInterval(1000);
    connect(&secondTimer, &QTimer::timeout, this, &TControlUI::updateTimer);

    openSaveThread = new TOpenSaveThread(this);
    connectProjectThread();
}

// Every connection uses projectScope as its context, so deleting that one object cuts all four
// reports at once. Its lambdas run on the controller's thread.
void TControlUI::connectProjectThread()
{
    projectScope = new QObject(this);
    connect(
        openSaveThread, &TOpenSaveThread::openProjectComplated, projectScope,
        [this](int flag, int files, qlonglong size) { openProjectComplated(flag, files, size); });
    connect(openSaveThread, &TOpenSaveThread::saveComplated, projectScope,
            [this](int flag) { saveComplated(flag); });
    connect(openSaveThread, &TOpenSaveThread::openProjectProcess, projectScope,
            [this](double cur, double total) { openProjectProcess(cur, total); });
    connect(openSaveThread, &TOpenSaveThread::saveProjectProcess, projectScope,
            [this](double cur, double total) { emit onSaveProjectProcess(cur, total); });
}

void TControlUI::leaveProjectThread()
{
    openingPending = false;
    // Closes its writes: once this returns the open changes nothing in the store.
    const bool wrote = openSaveThread->cancelOpen();
    // Its end may be queued already, a failure as well as a success: no one hears it.
    dropProjectReports();
    if (wrote) {
        // Results whose opening was never reported would stay without a project.
        TFileData::instance()->clear();
        splog_d(QStringLiteral("[TControlUI]: The project was stopped after it was read; its "
                               "results were removed."));
    }
}

// Pending reports are removed before the scope is deleted, so none is delivered afterwards. A
// thread that is still running is set aside rather than awaited, and a new one takes its place, so
// the next open or save never queues behind it.
void TControlUI::dropProjectReports()
{
    QCoreApplication::removePostedEvents(projectScope);
    delete projectScope;
    if (openSaveThread->isRunning()) {
        leaveTask(openSaveThread);
        openSaveThread = new TOpenSaveThread(this);
    }
    connectProjectThread();
}

// Events already posted for the previous scope are removed before it is deleted, so a report from
// an earlier run cannot reach this one.
void TControlUI::beginRun()
{
    if (runScope) {
        QCoreApplication::removePostedEvents(runScope);
        delete runScope;
    }
    runScope = new QObject(this);
    QObject* scope = runScope;
    // Workers emit from their own threads; a queued connection runs every handler on the
    // controller's thread, where the run state lives.
    const auto queued = Qt::QueuedConnection;

    connect(
        fileScanner, &TFileScanner::progressUpdated, scope,
        [this](int count) { updateScanning(count); }, queued);
    connect(
        fileScanner, &TFileScanner::filesFound, scope,
        [this](const QList<DuplicateFileFinder::FileMeta>& files) { processFiles(files); }, queued);
    connect(
        fileScanner, &TFileScanner::rootUnavailable, scope,
        [this](const QString& root) { emit onRootUnavailable(root); }, queued);
    connect(
        fileScanner, &TFileScanner::scanFinished, scope, [this] { scanComplated(); }, queued);

    connect(
        duplicateMatcher, &DuplicateFileFinder::progressUpdated, scope,
        [this](int type, double value) { duplicateProcess(type, value); }, queued);
    connect(
        duplicateMatcher, &DuplicateFileFinder::scanFinished, scope,
        [this] { duplicateComplated(); }, queued);
    connect(
        duplicateMatcher, &DuplicateFileFinder::onFindItem, scope,
        [this](int number, qlonglong size) { duplicateFindItem(number, size); }, queued);

    connect(
        imageCompare, &ImageCompareThread::progressChanged, scope,
        [this](int type, int value) { similarProcess(type, value); }, queued);
    // The comparer's own finished(int, qlonglong), never QThread::finished().
    connect(
        imageCompare, qOverload<int, qlonglong>(&ImageCompareThread::finished), scope,
        [this](int count, qlonglong size) { similarComplaged(count, size); }, queued);
}

// Ignored while a scan or project open is Starting. renewTasks comes before beginRun, so a worker
// set aside there loses its scope and stays silent.
void TControlUI::startScan(const QStringList& scanRoots)
{
    if (threadStatus == Starting) {
        splog_d(QStringLiteral("[TControlUI]: A scan or project is still running; start ignored."));
        return;
    }
    // A stop's deadline belongs to the run it stopped.
    stopDeadline.stop();
    renewTasks();
    beginRun();
    elapsedTimer.start();
    roots = scanRoots;
    // Counters and flags are reset here, so the totals, the timer and the incomplete note speak
    // only of this scan.
    TFileData::instance()->setScanFolders(roots, TFileData::FolderSource::OwnScan);
    sizeGroups.clear();
    allPaths.clear();
    secondTimer.start();
    elapsedSeconds = 0;
    foundCount = 0;
    foundSize = 0;
    currentStatus = ScaningFile;
    threadStatus = Starting;
    keepProjectFigures = false;
    incompleteScan = false;
    featuresLost = false;

    LKPreferences* preferences = LKPreferences::instance();
    const QJsonObject common = preferences->ignoreList->toJson();
    const QJsonObject duplication = preferences->selection->toJson();
    const QJsonObject similar = preferences->general->toJson();
    splog_d(QStringLiteral("[TControlUI]: Common configuration information: [%1].")
                .arg(compactJson(common)));
    splog_d(QStringLiteral("[TControlUI]: Duplication configuration information: [%1].")
                .arg(compactJson(duplication)));
    splog_d(QStringLiteral("[TControlUI]: Similar configuration information: [%1].")
                .arg(compactJson(similar)));

    fileScanner->setConfig(common);
    duplicateMatcher->setConfig(duplication);
    imageCompare->setConfig(similar);
    // The comparer receives the priority map only in priority selection mode; in other modes it
    // keeps whatever it last held.
    if (preferences->selection->selectDuplicate == LKSelectionPreferences::selectPriority)
        imageCompare->mapPriority = preferences->selection->mapPriority;

    splog_d(QStringLiteral("[TControlUI]: Start Scan: [%1]...").arg(roots.join(QLatin1Char(';'))));
    fileScanner->roots = roots;
    // The walker's stop flag is cleared before the start, so a stop left over from an earlier run
    // cannot end this one at once.
    fileScanner->stop = false;
    startReused(*fileScanner);
}

// Always returns true. Only the worker of the current phase is told to stop. For the matcher and
// the comparer, closeWrites returns only once no store write is under way.
bool TControlUI::stopScan()
{
    const bool active = threadStatus == Starting;
    threadStatus = Stoped;
    secondTimer.stop();
    QThread* task = nullptr;
    switch (currentStatus) {
    case ScaningFile:
        // The walk writes nothing into the store.
        fileScanner->stop = true;
        task = fileScanner;
        break;
    case DuplicateFile:
        duplicateMatcher->closeWrites();
        task = duplicateMatcher;
        break;
    case SimilarFile:
        imageCompare->closeWrites();
        task = imageCompare;
        break;
    default:
        break;
    }
    // The deadline is armed only when a run was active and its worker is still running. If the
    // worker ends in time, its completion slot sees Stoped and calls allComplete, which cancels
    // the deadline.
    if (active && task && task->isRunning() && runScope)
        stopDeadline.start(stopGraceMs);
    // A save is let finish; an open gives way.
    if (openingPending)
        leaveProjectThread();
    return true;
}

// Workers set aside by leaveTask also count; their QPointer turns null once deleteLater has
// destroyed them.
bool TControlUI::tasksRunning() const
{
    if (fileScanner->isRunning() || duplicateMatcher->isRunning() || imageCompare->isRunning() ||
        openSaveThread->isRunning())
        return true;
    return std::any_of(leftTasks.cbegin(), leftTasks.cend(),
                       [](const QPointer<QThread>& task) { return task && task->isRunning(); });
}

// The thread is detached from the controller so that no parent destroys it while it runs; it
// deletes itself on finished. A thread that has already finished may never emit finished again, so
// it is deleted here directly.
void TControlUI::leaveTask(QThread* task)
{
    leftTasks.removeAll(nullptr);
    leftTasks.append(task);
    connect(task, &QThread::finished, task, &QObject::deleteLater);
    task->setParent(nullptr);
    if (task->isFinished())
        task->deleteLater();
}

// The lambda takes each member pointer by reference. A running worker is closed, set aside, and
// replaced in the member by a new object of the same type, for example a DuplicateFileFinder for
// duplicateMatcher.
void TControlUI::renewTasks()
{
    const auto renew = [this](auto*& task) {
        if (!task->isRunning()) {
            // Its last run ended: the new one may reuse what that run left.
            ThreadEnd::takeEnd(task);
            return;
        }
        // Past its last write (its writes are closed), so it shares nothing with the new run.
        task->closeWrites();
        leaveTask(task);
        task = new std::remove_reference_t<decltype(*task)>(this);
        ThreadEnd::markEnds(task);
    };
    renew(fileScanner);
    renew(duplicateMatcher);
    renew(imageCompare);
}

// Does nothing if a new run has already started or the scope is gone. Otherwise it calls the
// completion slot of the current phase. Because threadStatus is Stoped, that slot ends in
// allComplete. For the comparison, 0 and 0 add nothing to the totals.
void TControlUI::leaveStoppedRun()
{
    if (threadStatus == Starting || !runScope)
        return;
    splog_d(QStringLiteral("[TControlUI]: A stopped task did not end within %1 ms; it is left to "
                           "end on its own.")
                .arg(stopGraceMs));
    // Whatever it still reports belongs to no run.
    QCoreApplication::removePostedEvents(runScope);
    delete runScope;
    runScope = nullptr;
    switch (currentStatus) {
    case ScaningFile:
        scanComplated();
        break;
    case DuplicateFile:
        duplicateComplated();
        break;
    case SimilarFile:
        similarComplaged(0, 0);
        break;
    default:
        allComplete();
        break;
    }
}

// Failure to begin the open returns false and leaves threadStatus and openingPending as they were.
bool TControlUI::openProject(const QString& path)
{
    // An open still under way gives way at once; a save is let finish on its own.
    if (openingPending)
        leaveProjectThread();
    else if (openSaveThread->isRunning())
        dropProjectReports();
    incompleteScan = false;
    featuresLost = false;
    // A project's similar groups are compared again no looser than the user's own setting.
    // One that records no basis was made by an older version: "smart" chose by a count not
    // kept, so histogram. None once the preferences are gone at exit: the built-in basis then.
    if (const LKPreferences* preferences = LKPreferences::instance()) {
        const LKGenernalPreferences* similar = preferences->general;
        // The setting is a percentage, so 85 becomes 0.85; the flag records whether the user's
        // algorithm is pHash.
        openSaveThread->defaultBasis = {double(similar->SimilarityValue) / 100,
                                        similar->algorithmHint == LKSelectionPreferences::rbPhash};
        openSaveThread->methodByScan = similar->algorithmHint == LKSelectionPreferences::rbSmart;
    }
    if (!openSaveThread->openProject(path))
        return false;
    openingPending = true;
    threadStatus = Starting;
    return true;
}

// After a project open, the saved file count and scan time are the project's own figures; after a
// scan, they are this scan's path count and elapsed time.
bool TControlUI::saveProject(const QString& path, bool replace)
{
    if (openingPending)
        leaveProjectThread();
    else if (openSaveThread->isRunning())
        dropProjectReports();
    if (keepProjectFigures)
        return openSaveThread->saveProject(path, projectFileCount, projectScanTime, replace);
    return openSaveThread->saveProject(path, allPaths.size(), elapsedText(elapsedSeconds), replace);
}

// Acts only while a save that was asked for is still running; its reports are then dropped along
// with the thread.
void TControlUI::cancelSave()
{
    if (!openSaveThread->saveRequested || !openSaveThread->isRunning())
        return;
    openSaveThread->cancelSave();
    dropProjectReports();
}

// Phase 0 takes 0.01 per thousand files, capped at 0.15, so 5000 files gives 0.05 and 20000 gives
// 0.15. The rest, 1 - w0, is shared among the enabled phases 1 to 4 in proportion to base. Example
// with 5000 files, no folder groups, similar on, features off: sum is 0.75, phase 2 gets 0.95 /
// 0.75 × 0.6 = 0.76 and phase 3 gets 0.19. Disabled phases keep PhaseWeight's default weight.
QMap<int, TControlUI::PhaseWeight>
TControlUI::makeProgressWeights(qint64 fileCount, bool dupDirectory, bool similar, bool features)
{
    static const double base[] = {0.0, 0.05, 0.6, 0.15, 0.15};
    const bool enabled[] = {true, dupDirectory, similar, similar, similar && features};

    QMap<int, PhaseWeight> weights;
    const double w0 = qMin(0.15, double(fileCount) / 1000.0 * 0.01);
    double sum = 0.0;
    for (int type = 1; type <= 4; ++type)
        if (enabled[type])
            sum += base[type];
    for (int type = 0; type <= 4; ++type) {
        PhaseWeight phase;
        phase.enabled = enabled[type];
        if (type == 0)
            phase.weight = w0;
        else if (enabled[type] && sum > 0.0)
            phase.weight = (1.0 - w0) / sum * base[type];
        weights.insert(type, phase);
    }
    return weights;
}

// A weighted mean over the enabled phases; it returns 0 when none carries weight.
double TControlUI::overallProgress(const QMap<int, PhaseWeight>& weights)
{
    double total = 0.0;
    double done = 0.0;
    for (const PhaseWeight& phase : weights) {
        if (!phase.enabled)
            continue;
        total += phase.weight;
        done += phase.weight * phase.progress;
    }
    return total > 0.0 ? done / total : 0.0;
}

// Negative input shows as 00:00:00. 3725 seconds gives 01:02:05. Hours do not wrap at 24.
QString TControlUI::elapsedText(qint64 seconds)
{
    seconds = qMax<qint64>(0, seconds);
    const QLatin1Char zero('0');
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, zero)
        .arg(seconds / 60 % 60, 2, 10, zero)
        .arg(seconds % 60, 2, 10, zero);
}

QString TControlUI::elapsedSecondsText() const
{
    // Measured from elapsedTimer.start in startScan, shown in seconds to three decimals.
    return QString::number(double(elapsedTimer.elapsed()) / 1000.0, 'f', 3);
}

// A type missing from the weights is added with a default PhaseWeight and counts only if that
// default is enabled.
void TControlUI::updateProgress(int type, double value)
{
    auto it = progressWeights.find(type);
    if (it == progressWeights.end())
        it = progressWeights.insert(type, PhaseWeight{});
    // Pool threads report out of order, and a stopped step's last word is 0: a phase never
    // moves back within a run, so that a stop shows how far the scan came.
    if (value < it->progress)
        return;
    it->progress = value;
    emit processChange(overallProgress(progressWeights));
}

void TControlUI::allComplete()
{
    splog_d(QStringLiteral("[TControlUI]: All tasks are completed. This task takes:[%1] seconds.")
                .arg(elapsedSecondsText()));
    secondTimer.stop();
    stopDeadline.stop();
    threadStatus = Stoped;
    emit onAllComplate();
}

void TControlUI::updateTimer()
{
    if (threadStatus != Starting)
        return;
    ++elapsedSeconds;
    emit onUpdateTimer(elapsedText(elapsedSeconds));
}

// Only flag 1 takes the opened project's path, file count and time, and keeps them for a later
// save. Any other flag reports zero scanned files and 00:00:00.
void TControlUI::openProjectComplated(int flag, int files, qint64 size)
{
    threadStatus = Stoped;
    openingPending = false;
    qlonglong scanFiles = 0;
    QString scanTime = QStringLiteral("00:00:00");
    const TOpenSaveThread::Opened opened = openSaveThread->opened();
    projectLeftOut = flag == 1 ? opened.leftOut : 0;
    if (flag == 1) {
        projectPath = opened.path;
        scanFiles = opened.count;
        scanTime = opened.time;
        keepProjectFigures = true;
        projectFileCount = scanFiles;
        projectScanTime = scanTime;
    }
    emit onOpenProjectComplated(flag, files, size, scanFiles, scanTime);
}

void TControlUI::saveComplated(int flag)
{
    threadStatus = Stoped;
    emit onSaveProjectComplated(flag);
}

void TControlUI::openProjectProcess(double cur, double total)
{
    emit onOpenProjectProcess(cur, total);
}

void TControlUI::updateScanning(int scannedCount)
{
    emit filesScaningChange(scannedCount);
}

// Files are grouped by size for the matcher, and every path is kept in arrival order.
void TControlUI::processFiles(const QList<DuplicateFileFinder::FileMeta>& files)
{
    HandOver::take(files.constData());
    for (const DuplicateFileFinder::FileMeta& file : files) {
        sizeGroups[file.size].append(file);
        allPaths.append(file.filePath);
    }
}

// Weights are computed even on a stop, so that progressWeights matches the settings in force when
// the walk ended.
void TControlUI::scanComplated()
{
    LKPreferences* preferences = LKPreferences::instance();
    progressWeights =
        makeProgressWeights(allPaths.size(), preferences->selection->scanDupDirectory,
                            preferences->general->hasSimilar, preferences->general->isAddFeatures);

    if (threadStatus == Stoped) {
        splog_d(QStringLiteral("[TControlUI]: The user clicks Stop during the scanning process. "
                               "This task takes:[%1] seconds.")
                    .arg(elapsedSecondsText()));
        allComplete();
        return;
    }
    splog_d(QStringLiteral("[TControlUI]: Scan is complete, start matching duplicate files. Total "
                           "number of files: [%1]. This task takes:[%2] seconds.")
                .arg(allPaths.size())
                .arg(elapsedSecondsText()));
    // The matcher receives what processFiles gathered during the walk.
    duplicateMatcher->setData(sizeGroups, allPaths);
    duplicateMatcher->stop = false;
    startReused(*duplicateMatcher);
    currentStatus = DuplicateFile;
}

void TControlUI::duplicateProcess(int progressType, double value)
{
    updateProgress(progressType, value);
}

// A stop, or a scan with similar images turned off, ends the run here. Otherwise the comparer
// receives the unique images and the image groups the store now holds.
void TControlUI::duplicateComplated()
{
    if (threadStatus == Stoped) {
        splog_d(QStringLiteral("[TControlUI]: The user clicks Stop during the matching process. "
                               "This task takes: [%1] seconds.")
                    .arg(elapsedSecondsText()));
        allComplete();
        return;
    }
    if (!LKPreferences::instance()->general->hasSimilar) {
        allComplete();
        return;
    }
    const QHash<QString, QStringList> imageGroups = TFileData::instance()->imageGroups();
    splog_d(
        QStringLiteral("[TControlUI]: Matching duplicate files ends, and the process of matching "
                       "similar images begins. Duplicate Group: [%1]; Unique Image: [%2]. This "
                       "task takes: [%3] seconds.")
            .arg(imageGroups.size())
            .arg(duplicateMatcher->uniqueImages.size())
            .arg(elapsedSecondsText()));
    imageCompare->singleImages = duplicateMatcher->uniqueImages;
    imageCompare->imageGroups = imageGroups;
    imageCompare->stopRequested = false;
    startReused(*imageCompare);
    currentStatus = SimilarFile;
}

void TControlUI::duplicateFindItem(int number, qlonglong totalSize)
{
    // The matcher reports running totals, so these replace the earlier values rather than adding
    // to them.
    foundCount = number;
    foundSize = totalSize;
    emit onDuplicateItemFound(number, totalSize);
}

void TControlUI::similarProcess(int progressType, int value)
{
    updateProgress(progressType, double(value));
}

// The incomplete flags are set even after a stop; takeIncompleteNote later reads them and clears
// them. The comparer's count and size are added to the duplicate totals.
void TControlUI::similarComplaged(int count, qlonglong size)
{
    // The cache forgets the flag when a comparison starts, so it speaks of this scan only.
    ImageCacheManager& cache = ImageCacheManager::instance();
    featuresLost = cache.featuresLost();
    incompleteScan = cache.isDiskCacheFull() || featuresLost;
    if (threadStatus != Stoped) {
        threadStatus = Stoped;
        splog_d(
            QStringLiteral("[TControlUI]: The process of matching similar images ends normally."));
    } else {
        splog_d(QStringLiteral("[TControlUI]: User clicks to stop the matching similar images "
                               "process."));
    }
    foundCount += count;
    foundSize += size;
    emit onDuplicateItemFound(foundCount, foundSize);
    allComplete();
}
