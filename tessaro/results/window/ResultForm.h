#pragma once

#include "DelParams.h"
#include "DeleteFailures.h"
#include "ImageItem.h"
#include "LatestAnswer.h"
#include "PreviewPicture.h"
#include "TImageListView.h"
#include "TPieChart.h"

#include <QFutureWatcher>
#include <QIcon>
#include <QImage>
#include <QItemSelection>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class ResultForm;
}

class GroupLoader;
class Nubilo;
class CustomProgressDialog;
class QActionGroup;
class QButtonGroup;
class QMenu;
class QSlider;
class SelectedTotals;
class TImageModel;

// The result window: the group list, the files of the selected groups as a grid, as detail rows
// or as a table with a large preview, the selected-files figures and the overview of the found
// files by category. It loads every group of the result store in the background when it opens.
class ResultForm : public QWidget
{
    Q_OBJECT
public:
    // One selected group while the image rows are built.
    struct IndexFileGroup
    {
        int row = 0;
        QString key;
        QString name;
        // As stored: similar entries keep their score.
        QStringList files;
        int type = 0;
    };

    // `account` is empty and `cloudType` 20 for local results.
    ResultForm(const QString& account, int cloudType, QWidget* parent = nullptr);
    ~ResultForm() override;

    // A deletion is under way (the window waits for its thread, or its progress dialog lives).
    bool deletionRunning() const;

    // The image pane's group headers for a list of file rows: one per key, in order of first
    // appearance, each counting its key's rows.
    static QList<GroupHeader> rebuildGroupHeadersFromImageList(const QList<ImageItem>& images);

    // The lowest similarity a file row must have to stay shown. At the slider's minimum nothing
    // is held back, so rows below today's threshold (older scans, projects) can always return.
    static int filterThreshold(int sliderValue, int sliderMinimum);

    // Decodes the preview's picture (on the pool); tests replace it to watch the decodes.
    // A decode whose picture is no longer wanted (another file, the window closed) is told by
    // its flag to stop reading.
    std::function<PreviewPicture::Decoded(const QString& path, int type, const QSize& box,
                                          const std::atomic_bool& cancelled)>
        previewDecoder = &PreviewPicture::decode;

    // The user's words for a deletion's error code, with the system's cause when it gave one
    // (its error number).
    static QString deleteErrorText(int code, int error = 0, const QString& keptAs = {});

    // The files of one group the group menu checks for a rule.
    static QStringList groupRuleFiles(const QStringList& files, int rule, Nubilo* cloud);

signals:
    // The window is closing; `update` says whether files were deleted, hidden or ignored.
    void updateWindows(bool update);
    void onDeleteFileProcess(int value);
    void onLoadProgress(int progress);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void initUI();
    void on_btn_over_clicked();
    void on_btn_all_clicked();
    void on_horizontalSlider_valueChanged(int value);
    void on_btn_right_list_clicked();
    void on_btn_right_grid_clicked();
    void on_btn_right_flow_clicked();
    void onTableViewSelectChanged();
    void on_splitter_2_splitterMoved(int pos, int index);
    void on_btn_document_clicked();
    void on_btn_image_clicked();
    void on_btn_music_clicked();
    void on_btn_videos_clicked();
    void on_btn_archives_clicked();
    void on_btn_packages_clicked();
    void on_btn_others_clicked();
    void on_lineEdit_textChanged(const QString& arg1);
    void startAnalytics();
    void bulidPieChart(FileCategoryStatsMap result, int count, qlonglong totalSize,
                       bool complete = true);
    void on_btnBack_clicked();
    void setTitle();
    void on_comboBox_activated(int index);
    void groupSelectionChanged(const QItemSelection& selected, const QItemSelection& deSelection);
    void itemCheckedChanged(QString key, QString file, bool newValue, int groupIndex,
                            bool updateComplated);
    // Many rows of one group checked at once: one store update, one recount.
    void groupChecksChanged(const QString& key, const QStringList& checked,
                            const QStringList& unchecked);
    void onLoadComplated(int selectCount, qlonglong selectSize, int progress);
    void loadAllGroupsAsync();
    void showInfoDialog();
    void initMenu();
    void onTaskContextMenuEvent();
    void onTaskFilterMenuEvent();
    void onBtnHideFileClick(QModelIndex index);
    void onBtnOpenFinderClick(QModelIndex index);
    void onBtnDeletedClick(QModelIndex index);
    void onMenuIgnoreGroup(QString key, int row, int count);
    void onMenuDeleteGroup(QString key, int row, int count);
    void on_btn_delete_clicked();
    void onItemFileDeleted(int complate, int total);
    void initDelButtonMenu();
    void setActiveDeleteAction(QAction* newAction);
    void onDeletedCloudGroupComplated(QStringList deletedFiles, DelParams params);
    void onDeletedCloudOneFileComplated(QStringList deletedFiles, DelParams params);
    void onDeletedCloudError(int failedCount, QString errorMsg);

private:
    // Cloud files go to the provider's trash through the facade, one request at a time.
    void deleteCloudFile(const QString& key, const QString& path);
    void deleteCloudGroup(const QString& key, const QStringList& files);
    void deleteAllCloud(const QHash<QString, QStringList>& files,
                        const QHash<QString, QStringList>& selected, int total);
    bool confirmCloud();
    void showDeleteProgress(int total);
    // Hides the progress and ends its keep-awake lock at once.
    void closeDeleteProgress();
    // The selected files' number and size in the status line.
    void showSelected(int count, qint64 bytes);
    void showSelectedCount(int count);
    // The bytes the selection frees, or a negative figure while they are not known.
    void showFreedBytes(qint64 bytes);
    // The results changed: the statistics shown, or being counted, are of before.
    void markStatsStale();
    // Starts a rule's work on the pool its reads belong on.
    template <typename Work, typename Answer> void startRule(int rule, Work work, Answer answer);
    // The progress of a cloud deletion, whose Cancel stops the facade's deletion.
    void startCloudProgress(int total);
    // Takes deleted files out of the window and the store, shown or not.
    void removeDeletedFiles(const QString& key, const QStringList& deleted);
    QString ignoreEntryOf(const QString& path) const;
    // Of a group's selected files, those the image pane shows, in row order.
    QStringList shownSelection(const QString& key, const QStringList& selected) const;

    struct RemovalMode
    {
        int method = 0;
        QString target;
    };
    RemovalMode deleteMode() const;

    // A local deletion: its checks and removals run on a thread of its own behind the modal
    // progress, so the window never waits on a disk for it. The road it came by says what
    // becomes of its outcome.
    enum class Road { Single, Group, Bulk };
    struct LocalRun;
    // Starts one: `selected` (key -> members as stored) of the groups `files` and `dirs`. The
    // worker first gathers what the every-copy question needs, the window asks it, then the
    // worker checks and removes.
    void startLocalDeletion(Road road, const QHash<QString, QStringList>& files,
                            const QHash<QString, QStringList>& dirs,
                            const QHash<QString, QStringList>& selected, int total);
    // The same for `chosen` of the one group `key`, by the single or the group road.
    void deleteFromGroup(Road road, const QString& key, const QStringList& chosen);
    // The progress of the running one, whose Cancel stops it.
    void showLocalProgress();
    LocalRun* currentRun(int id) const;
    void localCopiesChecked(int lost);
    void localDeletionFinished(const QHash<QString, QStringList>& files,
                               const QHash<QString, QStringList>& dirs,
                               const QHash<QString, QStringList>& selected);
    void cancelLocalDeletion();
    // Lets the running one go: its thread ends, and deletes itself, on its own, and nothing it
    // still reports reaches the window.
    std::unique_ptr<LocalRun> releaseLocalRun();
    // Stops waiting for it: what it did so far is applied, to the store only when `closing`,
    // and its progress closes. A removal it finishes later is taken out of the store by the
    // worker.
    void leaveLocalDeletion(bool closing);
    // What it left, applied to the store, and to the window unless it is closing; how many of
    // the chosen files stayed.
    int applyLocalOutcome(const LocalRun& run, const QHash<QString, QStringList>& files,
                          const QHash<QString, QStringList>& dirs,
                          const QHash<QString, QStringList>& selected, bool closing);
    // Takes a file row out of the results (the file itself stays where it is).
    void removeFileRow(const QModelIndex& index);
    void afterRemovalSelection(int previousRow);
    void refreshAfterChange();
    void setDeletionMarker(int value);
    // True when the user agrees to a permanent deletion.
    bool confirmPermanent();
    // Refuses, and says why, any local deletion while a deletion that was left before its end
    // may still remove an entry; true when it refused.
    bool refuseUnended();
    // Asks before a cloud deletion that leaves some group without any copy; true to go on.
    bool confirmEveryCopy(const QHash<QString, QStringList>& selected, const QStringList& keys);
    // The same question, `lost` groups losing every copy; true to go on.
    bool askEveryCopy(int lost);
    // Applies the tables a bulk deletion left to the store.
    static void applyBulkResult(const QHash<QString, QStringList>& files,
                                const QHash<QString, QStringList>& dirs,
                                const QHash<QString, QStringList>& selected);
    // Closing: the deletion is cancelled and left at once, what it did kept in the store.
    void leaveDeletionOnClose();
    // Takes the files the show filter hides out of a bulk deletion's selection and keeps them in
    // `heldBack`; withHeldBack puts them back into what the deletion left.
    void holdBackFilteredOut(QHash<QString, QStringList>& selected);
    QHash<QString, QStringList> withHeldBack(QHash<QString, QStringList> selected,
                                             const QHash<QString, QStringList>& files);
    void onTaskFilter(int value, int mode);
    // Every group of the store again, in the chosen order, the first one shown.
    void reloadGroups();
    // The image pane's headers again after its rows changed, in either view.
    void refreshGridHeaders();
    void loadAllData(int type);
    void initTableView();
    void updateSelectedAndSize();
    void showNoSelection();
    bool warnIfLoading();
    bool isCloud() const;
    // Current and selected: the group list selects several rows, and only a selection change
    // rebuilds the image pane.
    void selectGroupRow(int row);
    void showPreview(const QImage& image);
    // The preview of the table's current file. A new file is decoded at once; a change of
    // size only rescales what is held, and decodes again (once the size settles) when the
    // preview has outgrown a reduced read.
    void refreshPreview(bool decodeNow);

    QMenu* selectMenu = nullptr;
    QMenu* filterMenu = nullptr;
    QButtonGroup* categoryButtons = nullptr;
    bool stopLoading = false;
    bool loaded = false;
    Ui::ResultForm* ui;
    bool statsStale = true;
    // Counts the changes that made the statistics stale, so that a count started before one
    // never passes for fresh.
    quint64 statsChanges = 0;
    QPointer<TPieChart> runningChart;
    bool resultsChanged = false;
    Qt::SortOrder sortOrder = Qt::DescendingOrder;
    TImageModel* groupModel = nullptr;
    TImageModel* imageModel = nullptr;
    bool tableViewReady = false;
    QFutureWatcher<PreviewPicture::Decoded>* previewWatcher = nullptr;
    PreviewPicture previewPicture;
    // The decode running, and the box it was asked for.
    QString previewPendingPath;
    QSize previewPendingBox;
    std::shared_ptr<std::atomic_bool> previewCancelled;
    QTimer* previewTimer = nullptr;
    Nubilo* cloud = nullptr;
    int cloudType = 20;
    QString account;
    QSlider* similaritySlider = nullptr;
    QPointer<CustomProgressDialog> progressDialog;
    std::unique_ptr<LocalRun> localRun;
    int localRuns = 0;
    // Started by a Cancel: when it fires before the deletion's end, the window leaves it.
    QTimer* cancelGrace = nullptr;
    QAction* moveToTrashAction = nullptr;
    QAction* removePermanentlyAction = nullptr;
    QAction* moveToFolderAction = nullptr;
    QAction* activeDeleteAction = nullptr;
    QIcon checkIcon;
    QActionGroup* deleteActionGroup = nullptr;
    bool bulkCancelled = false;
    DeleteFailures bulkFailures; // what the running bulk deletion left, and why
    QHash<QString, QStringList> heldBack;
    bool cloudDeleting = false;

    GroupLoader* loader = nullptr;
    SelectedTotals* selectedTotals = nullptr;
    // The Select menu's and the group menu's rules: a newer choice supersedes an older one.
    LatestAnswer ruleAnswers;
};
