#pragma once

#include "DuplicateFileFinder.h"
#include "ImageCompareThread.h"
#include "TFileScanner.h"
#include "TOpenSaveThread.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

// The scan controller of a local scan: owns the four engine threads, runs the phases in order
// (walk, duplicate matching, optional similar images), weighs their progress into one figure
// and opens and saves projects. Lives on the GUI thread; every slot runs there.
class TControlUI : public QObject
{
    Q_OBJECT
public:
    enum ThreadStatus { Starting = 1, Paused = 0, Stoped = 2, Completed = 3 };
    Q_ENUM(ThreadStatus)
    enum CurrentStatus { ScaningFile = 1, DuplicateFile = 2, DuplicateFolder = 3, SimilarFile = 4 };
    Q_ENUM(CurrentStatus)

    struct PhaseWeight
    {
        double weight = 0.0;
        double progress = 0.0;
        bool enabled = false;
    };

    static TControlUI* instance();

    // Opens and saves projects. An open that is stopped, or a save that is cancelled, while it
    // waits on a disk is left to end on its own, its writes closed, and replaced, like a scan
    // task.
    TOpenSaveThread* openSaveThread = nullptr;
    // The scan tasks of the current run. A task that was stopped but is still inside a read
    // when the next scan starts is left to end on its own and replaced, so that no two runs
    // share one.
    TFileScanner* fileScanner = nullptr;
    DuplicateFileFinder* duplicateMatcher = nullptr;
    ImageCompareThread* imageCompare = nullptr;
    // How long a stopped task may take to end before its run is finished without it.
    int stopGraceMs = 2000;
    QHash<qint64, QList<DuplicateFileFinder::FileMeta>> sizeGroups;
    QStringList allPaths;
    QStringList roots;
    CurrentStatus currentStatus = CurrentStatus(0);
    ThreadStatus threadStatus = Stoped;
    QString projectPath;
    // Members the last opened project named but left out (see TOpenSaveThread::leftOut).
    int projectLeftOut = 0;
    int foundCount = 0;
    qint64 foundSize = 0;
    QElapsedTimer elapsedTimer;
    QTimer secondTimer;
    int elapsedSeconds = 0;
    bool isCloud = false;
    // The image matching of the last local scan ran out of feature-cache space; cleared when
    // other results replace it.
    bool incompleteScan = false;
    // The image matching of the last local scan lost features it had stored; cleared with
    // incompleteScan.
    bool featuresLost = false;
    QMap<int, PhaseWeight> progressWeights;

    void startScan(const QStringList& roots);
    // Never waits on a disk: the current task is told to stop and its writes into the store
    // are closed before this returns; the run ends with the task's own end or, when that does
    // not come within stopGraceMs (a read on a share that stopped answering), without it.
    // A project that is being opened is stopped the same way, without waiting for its thread; a
    // save goes on.
    bool stopScan();
    // True while a scan task or a project thread of this or an earlier run, or a thread left
    // with leaveTask, is still running, stopped or not.
    bool tasksRunning() const;
    // Puts a running thread on the left-over list; it deletes itself once it has ended, and the
    // process does not wait for it at its end. Also for threads of other parts of the program
    // that may wait on a disk (a deletion's).
    void leaveTask(QThread* task);
    // Starts reading the project; its end is onOpenProjectComplated, also when the file cannot
    // be read. An opening still under way is stopped first, a save left to finish on its own.
    bool openProject(const QString& path);
    // Starts the save, which ends with onSaveProjectComplated; false when it could not start.
    // Without `replace` a file already at path is kept, and the save ends with
    // TOpenSaveThread::saveTargetExists.
    bool saveProject(const QString& path, bool replace = true);
    // Gives up a running save at once: it writes nothing more, never replaces its target, and
    // nothing it still reports is heard.
    void cancelSave();

    // Progress types 0..4 weighed for a scan of fileCount files with the given phases on.
    static QMap<int, PhaseWeight> makeProgressWeights(qint64 fileCount, bool dupDirectory,
                                                      bool similar, bool features);
    // The overall percentage: weighted mean of the enabled types, 0 when nothing weighs.
    static double overallProgress(const QMap<int, PhaseWeight>& weights);
    // "hh:mm:ss"; the hours keep counting past a day.
    static QString elapsedText(qint64 seconds);
    // Starts a thread that is reused for every scan. It may have sent its end signal without
    // having left run() yet, and start() on a running QThread does nothing, which would leave
    // the scan waiting for a phase that never runs: so it waits for the old run first.
    static void startReused(QThread& thread);

signals:
    void onUpdateTimer(QString time);
    void filesScaningChange(int fileCount);
    void processChange(double value);
    void onDuplicateItemFound(int number, qint64 totalSize);
    void onDuplicateItemUpdate(QString value, int type, int groupCount);
    void onDuplicateItemDelete(QString value, int type, int groupCount);
    void onAllComplate();
    void onOpenProjectComplated(int flag, int files, qlonglong size, qlonglong scanFiles,
                                QString scanTime);
    void onSaveProjectComplated(int flag);
    void onOpenProjectProcess(double cur, double total);
    void onSaveProjectProcess(double cur, double total);
    // A folder of the scan could not be walked: it does not exist or is not a folder.
    void onRootUnavailable(QString root);

public slots:
    void updateTimer();
    void openProjectComplated(int flag, int files, qint64 size);
    void saveComplated(int flag);
    void openProjectProcess(double cur, double total);
    void updateScanning(int scannedCount);
    // A batch of found files from the scanner: into sizeGroups and allPaths.
    void processFiles(const QList<DuplicateFileFinder::FileMeta>& files);
    void scanComplated();
    void duplicateProcess(int progressType, double value);
    void duplicateComplated();
    void duplicateFindItem(int number, qlonglong totalSize);
    void similarProcess(int progressType, int value);
    void similarComplaged(int count, qlonglong size);

private:
    TControlUI();
    // Gives every task that is still running to the left-over list and puts a fresh one in its
    // place.
    void renewTasks();
    // Stops the opening under way: nothing it still reports is heard, and what it may already
    // have written into the store goes with it.
    void leaveProjectThread();
    // Nothing the project thread still reports is heard; a running thread goes to the left-over
    // list and a fresh one takes its place.
    void dropProjectReports();
    void connectProjectThread();
    // The stopped run's task did not end in time: the run ends without it.
    void leaveStoppedRun();
    // Connects the scan workers' signals for a new run. What an earlier run left queued (files,
    // progress, its end after a stop) is dropped with the old connections, so a scan started
    // right after a stop is driven by its own workers' reports alone.
    void beginRun();
    void allComplete();
    void updateProgress(int type, double value);
    QString elapsedSecondsText() const;

    // From an accepted opening until its end is reported.
    bool openingPending = false;
    // A project opened since the last scan: its stored file count and scan time are what a
    // later save writes, not the figures of an earlier local scan.
    bool keepProjectFigures = false;
    // Receiver of the scan workers' signals for the current run.
    QObject* runScope = nullptr;
    // Receiver of the current project thread's signals.
    QObject* projectScope = nullptr;
    // Started by a stop; when it fires before the stopped task's end, the run is left.
    QTimer stopDeadline;
    // Tasks of earlier runs that had not ended when they were replaced; each deletes itself
    // once it has.
    QList<QPointer<QThread>> leftTasks;
    qlonglong projectFileCount = 0;
    QString projectScanTime;
};
