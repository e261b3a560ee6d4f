#pragma once

#include "LKPreferencesDialog.h"
#include "ShellServices.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QModelIndexList>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

namespace Ui {
class MainWindow;
}
class CListViewDelegate;
class CloudSources;
class QMenu;
class QProgressDialog;
class QScreen;
class QStandardItem;
class QStandardItemModel;
class LatestAnswer;
class SleepInhibitor;
class SystemMenu;
class TPieChart;

// The program's main window: the source list, the scan with its progress, and the way to the
// result window.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    enum ScanState { StateIdle = 1, StateScanning = 2, StateFinished = 4, StateOpeningProject = 5 };
    enum ResultsButtonMode { ModeScan = 0, ModeShowResults = 1, ModeNoResults = 2 };

    // Figures of the running scan as last reported; the window shows them on a timer.
    struct ScanProgress
    {
        int files = 0;
        double percent = 0.0;
        int found = 0;
        qint64 foundSize = 0;
        // False while the found figures could not all be counted: their disk did not answer.
        bool foundKnown = true;
        QString elapsed;
    };

    // Makes the result window for the results in the store ("" and 20 for local results). The
    // window must delete itself when closed: the main window comes back when it is destroyed.
    using ResultWindowFactory = std::function<QWidget*(const QString& account, int cloudType)>;

    explicit MainWindow(const QStringList& arguments, QWidget* parent = nullptr);
    ~MainWindow() override;

    void setResultWindowFactory(ResultWindowFactory factory);

    void setPageState(int state);
    void setResultsButtonMode(int mode);
    void startLocalScan();
    void showResults();
    // Recounts the found files and bytes of the results, folders included, in the background.
    void updateStatistics();
    void addPath(const QString& path);
    bool isPathCovered(const QString& path) const;
    void updatePathCount();
    bool newScan();
    bool saveProject();
    bool openProject();
    bool askSaveResults();
    void send_ga4_run_log();
    void checkAbnormalExit();

    int scanState() const { return m_scanState; }
    int resultsButtonMode() const { return m_resultsButtonMode; }
    QStringList localFolders() const { return m_localFolders; }
    const ScanProgress& progress() const { return m_progress; }
    bool resultWindowOpen() const { return m_resultWindowOpen; }
    // Writes the last reported figures into the progress page.
    void showProgress();
    // Shows the result window at its stored size on the screen's available area, or at its own
    // size when there is no screen to measure.
    static void placeResultWindow(QWidget& window, const QScreen* screen, const QSize& stored);

    static constexpr int localCloudType = 20;

signals:
    void retranslateSignal();

public slots:
    void on_btn_scan_clicked();
    void on_btnAdd_clicked();
    void on_btn_pre_clicked();
    void on_btn_next_clicked();
    void on_btn_set_clicked();
    void on_listview_path_indexesMoved(const QModelIndexList& indexes);
    void on_local_menu_add_clicked();
    void filesCountChange(int fileCount);
    void onProcessChange(double value);
    void onItemFound(int number, qlonglong total);
    void onUpdateTimer(const QString& time);
    void allThreadComplate();
    void onResultWindowClose();
    void deleteSelectPath(const QModelIndex& index);
    void setPushButtonEnable();
    void retranslate();
    void onOpenProjectProcess(double cur, double total);
    void onProjectOpenComplated(int flag, int files, qlonglong size, qlonglong scanFiles,
                                QString scanTime);
    void onSaveProjectComplated(int flag);
    void onSystemMenuEvent(int id);
    // A listed folder could not be walked; the user hears of it when the scan ends.
    void onRootUnavailable(const QString& root);
    void languageSwitch(QAction* entry);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void logSystemInformation();
    void initListView();
    void initAddMenu();
    void initSystemMenu();
    void initServices();
    void initCloud();
    bool isCloudMode() const;
    bool localFoldersAllowed();
    void appendEntry(const QString& entry, QStandardItem* item);
    void setCurrentRow(int row);
    void beginOpening(const QString& path);
    void projectOpenFailed();
    // The user gave up the opening: nothing of it stays, and the window is free again at once,
    // also while the opening waits on a disk.
    void cancelOpening();
    void endOpeningProgress();
    void clearForNewScan();
    // The progress figures of no scan: zero, and no time yet.
    void clearFigures();
    QMessageBox::StandardButton askUnsavedQuestion();
    // The scan button keeps its right edge and grows to the left when its text needs the room;
    // the add button grows to the left up to the window's margin, then to the right.
    void fitButtons();
    void reportUnreachableFolders();
    void showLog();
    // The pages' texts stand at places drawn for one font: each keeps its centre there and
    // grows to what its text needs in the font actually resolved, never past its page.
    void fitPageTexts();

    std::unique_ptr<Ui::MainWindow> ui;
    QRect scanButtonGeometry;
    QRect addButtonGeometry;
    QList<std::pair<QWidget*, QRect>> pageTextGeometry; // as drawn
    bool dragging = false;
    QPoint dragOffset;
    QStringList arguments;
    LKPreferencesDialog preferencesDialog;
    QStringList m_localFolders;
    QStandardItemModel* model = nullptr;
    CListViewDelegate* delegate = nullptr;
    QMenu* addMenu = nullptr;
    SystemMenu* systemMenu = nullptr;
    ShellServices services;
    int m_resultsButtonMode = ModeScan;
    int m_scanState = StateIdle;
    bool autoShowResults = true;
    bool scanStopped = false; // the user stopped the running scan: its figures stay as they were
    bool m_resultWindowOpen = false;
    bool m_saving = false; // a project file is being written
    ResultWindowFactory resultWindowFactory;
    ScanProgress m_progress;
    // The count of the found figures under way: a newer one replaces it.
    QPointer<TPieChart> statsChart;
    QStringList unreachableFolders; // of the running or last local scan
    QTimer progressTimer;
    QPointer<QProgressDialog> openingProgress; // while a project opens
    CloudSources* cloudSources = nullptr;
    // Held while a scan runs.
    std::unique_ptr<SleepInhibitor> sleepInhibitor;
    // Gives back at start what earlier runs left under a private name on its way out.
    std::unique_ptr<LatestAnswer> givingBack;

public:
    CloudSources* cloudSide() const { return cloudSources; }
};
