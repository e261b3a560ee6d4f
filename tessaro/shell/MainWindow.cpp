/*
 * Drives the main window through its page states: idle with a source list, scanning, finished, and
 * opening a project. Sources come from the add menu, from drops or from CloudSources. The scan
 * button starts either the local scan through TControlUI or the cloud traversal through the
 * facade, and both report figures into m_progress, which a 200 ms timer paints. Completion ends in
 * allThreadComplate or onProjectOpenComplated, which pick the finished page and may open the
 * result window, hiding this window until that one is destroyed. Saving, opening, new scans and
 * closing all use askSaveResults or CloseDecision to decide whether unsaved results may go.
 */
#include "MainWindow.h"

#include "AbnormalExitNotice.h"
#include "AppGlobals.h"
#include "CListViewDelegate.h"
#include "CloseDecision.h"
#include "CloudSources.h"
#include "CpuInfo.h"
#include "DesktopFileManager.h"
#include "FolderLook.h"
#include "LKPreferences.h"
#include "LanguageTable.h"
#include "LatestAnswer.h"
#include "LeftAsides.h"
#include "MenuItemHeightStyle.h"
#include "Nubilo.h"
#include "ProjectFiles.h"
#include "QAbout.h"
#include "ResultForm.h"
#include "RwLocker.h"
#include "SleepInhibitor.h"
#include "SourceFolders.h"
#include "SystemMemory.h"
#include "SystemMenu.h"
#include "TAddButton.h"
#include "TControlUI.h"
#include "TDialogs.h"
#include "TFileData.h"
#include "TLogger.h"
#include "TPieChart.h"
#include "TUtils.h"
#include "TaskPools.h"
#include "UsageAnalytics.h"
#include "WindowPlacement.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardItemModel>
#include <QSysInfo>
#include <QThread>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>

namespace {

QString glanguage(const char* text)
{
    // Looks the text up in the GLanguage context rather than in this class's context.
    return QCoreApplication::translate("GLanguage", text);
}

// Drops never move: the program only reads the paths, and a move answer lets the source delete
// its originals.
Qt::DropAction readOnlyDropAction(Qt::DropActions possible)
{
    // Copy and Link offered gives Link; Copy and Move offered gives Copy.
    return (possible & Qt::LinkAction) ? Qt::LinkAction : Qt::CopyAction;
}

QStringList droppedPaths(const QMimeData* data)
{
    QStringList paths;
    // A URL that is not a local file, such as an http one, gives an empty path and is left out.
    for (const QUrl& url : data->urls())
        if (const QString local = url.toLocalFile(); !local.isEmpty())
            paths.append(local);
    return paths;
}

// The dropped paths that may be folders: files are left out, and so is nothing that did not
// answer a look from a worker in time (it is listed as named, like a folder chosen).
QStringList droppedFolders(const QStringList& paths)
{
    // Entry i of seen answers paths[i]; the look waits no longer than the read bound.
    const QList<FolderLook::Seen> seen = FolderLook::look(paths, TaskPools::readBoundMs());
    QStringList folders;
    for (qsizetype i = 0; i < paths.size(); ++i)
        if (!seen[i].answered || seen[i].isDir)
            folders.append(paths[i]);
    return folders;
}

// With the decimal sign of the language shown, like the sizes beside it.
QString percentText(double percent)
{
    return QLocale().toString(percent, 'f', 2) + QLatin1Char('%');
}

} // namespace

MainWindow::MainWindow(const QStringList& args, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>()), arguments(args)
{
    ui->setupUi(this);
    // The drawn geometries of both buttons are kept, so fitButtons always widens from them and
    // never from an earlier widening.
    scanButtonGeometry = ui->btn_scan->geometry();
    addButtonGeometry = ui->btnAdd->geometry();
    // The labels and rows of labels placed by hand on the pages; pictures keep their size.
    for (int page = 0; page < ui->stackedWidget->count(); ++page)
        for (QWidget* child :
             ui->stackedWidget->widget(page)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            auto* label = qobject_cast<QLabel*>(child);
            // A label with a pixmap is a picture and keeps its place; any other label, and any
            // other widget that has a layout, is refitted by fitPageTexts.
            if (label ? label->pixmap().isNull() : child->layout() != nullptr)
                pageTextGeometry.append({child, child->geometry()});
        }
    // The default factory builds a ResultForm for the account and type; setResultWindowFactory can
    // replace it.
    resultWindowFactory = [this](const QString& account, int cloudType) {
        auto* form = new ResultForm(account, cloudType);
        // Results changed in the window: the found figures are counted again.
        connect(form, &ResultForm::updateWindows, this, [this](bool update) {
            if (update)
                updateStatistics();
        });
        return form;
    };
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/resource/tessaro128.png")));
    logSystemInformation();
    // Frameless: the title frame stands in for the title bar, and the mouse handlers below drag
    // the window by it.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    initListView();

    TControlUI* controller = TControlUI::instance();
    connect(controller, &TControlUI::filesScaningChange, this, &MainWindow::filesCountChange);
    connect(controller, &TControlUI::processChange, this, &MainWindow::onProcessChange);
    connect(controller, &TControlUI::onAllComplate, this, &MainWindow::allThreadComplate);
    connect(controller, &TControlUI::onDuplicateItemFound, this, &MainWindow::onItemFound);
    connect(controller, &TControlUI::onUpdateTimer, this, &MainWindow::onUpdateTimer);
    connect(controller, &TControlUI::onRootUnavailable, this, &MainWindow::onRootUnavailable);
    connect(controller, &TControlUI::onOpenProjectComplated, this,
            &MainWindow::onProjectOpenComplated);
    connect(controller, &TControlUI::onOpenProjectProcess, this, &MainWindow::onOpenProjectProcess);
    connect(controller, &TControlUI::onSaveProjectComplated, this,
            &MainWindow::onSaveProjectComplated);
    // Creates cloudSources, which initAddMenu below and the aboutToQuit connection need.
    initCloud();

    connect(ui->btn_close, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->btn_minimize, &QPushButton::clicked, this, &QWidget::showMinimized);

    QRect listGeometry = ui->listview_path->geometry();
    // The list starts 150 pixels from the left, where appendEntry places a single entry.
    listGeometry.moveLeft(150);
    ui->listview_path->setGeometry(listGeometry);
    // The no-duplicates picture is set again by retranslate.
    ui->lab_scanImgbg_3->setPixmap(QPixmap(QStringLiteral(":/resource/") + noDuplicatesBgImage));

    ui->stackedWidget->setCurrentIndex(0);
    // The window starts on the source page with an empty list and zeroed figures; updatePathCount
    // hides the count and arrows of the empty list.
    updatePathCount();
    clearFigures();
    setAcceptDrops(true);
    // Each language switch reloads the preferences dialog's texts through retranslateSignal.
    connect(this, &MainWindow::retranslateSignal, &preferencesDialog,
            &LKPreferencesDialog::retranslate);

    ui->progressBar->setOuterWidth(2.0f);
    ui->progressBar->setArcWidth(12.0f);
    ui->progressBar->setStyleFlags(-1);

    // The figures arrive far more often than anyone can read them.
    progressTimer.setInterval(200);
    connect(&progressTimer, &QTimer::timeout, this, &MainWindow::showProgress);

    // The system menu is built before the opening below, whose setPageState applies the state to
    // it.
    initSystemMenu();
    initServices();
    initAddMenu();

    // Only the opening's own thread looks at the file: one that is missing, or on a share that
    // does not answer, is said by the opening, with no wait here.
    if (arguments.size() >= 2 && !arguments.at(1).isEmpty()) {
        // A project named on the command line is opened at start, and its results show once it
        // completes.
        ProjectFiles::rememberPath(arguments.at(1));
        autoShowResults = true;
        beginOpening(arguments.at(1));
    }
    // Deferred to the event loop, so these notices come after the constructor has returned.
    QTimer::singleShot(0, this, &MainWindow::checkAbnormalExit);
    // The cleaning at quit runs on cloudSources, so it can only be connected after initCloud.
    connect(qApp, &QCoreApplication::aboutToQuit, cloudSources, &CloudSources::onAboutToQuit);
}

void MainWindow::send_ga4_run_log()
{
    (new UsageAnalytics(ServiceSettings::current(), this))->send();
}

void MainWindow::checkAbnormalExit()
{
    send_ga4_run_log();
    AbnormalExitNotice::showIfMarked(this);
    // Their disks may be slow or gone: looked at on the reading pool, told when done.
    givingBack = std::make_unique<LatestAnswer>();
    // The work runs away from the window and its text comes back to it; only a non-empty text
    // gives a warning, and the last callback does nothing.
    givingBack->startReading(
        this,
        [](const LatestAnswer::Stale&) {
            return LeftAsides::text(LeftAsides::giveBack(LeftAsides::Occasion::Start));
        },
        [this](const QString& left) {
            if (!left.isEmpty())
                TDialogs::warning(this, LeftAsides::title(), left);
        },
        [] {});
}

void MainWindow::initCloud()
{
    Nubilo* cloud = Nubilo::instance();
    CloudSources::Host host;
    // In cloud mode m_localFolders holds cloud folder ids, since appendEntry stores whatever
    // addPath lists, so no local folders are reported then.
    host.localFolders = [this] { return isCloudMode() ? QStringList() : m_localFolders; };
    // The picker's folders replace the whole list: rows and entries are cleared, then each id goes
    // through addPath, which in cloud mode builds the row from cloudSources. An empty choice only
    // refreshes the count.
    host.takeFolders = [this](const QMap<QString, QString>& folders) {
        model->removeRows(0, model->rowCount());
        m_localFolders.clear();
        if (folders.isEmpty())
            updatePathCount();
        for (auto it = folders.cbegin(); it != folders.cend(); ++it)
            addPath(it.key());
    };
    // The facade's end of scan runs the same ending as a local scan, after CloudSources has
    // pre-selected the groups.
    host.finishScan = [this] { allThreadComplate(); };
    cloudSources = new CloudSources(this, cloud, appDataFolder(), std::move(host));
    // The facade's figures feed the same handlers as the local scan's, so showProgress paints
    // either.
    connect(cloud, &Nubilo::onFilesFetchCount, this, &MainWindow::filesCountChange);
    connect(cloud, &Nubilo::processChange, this, &MainWindow::onProcessChange);
    connect(cloud, &Nubilo::onDuplicateItemFound, this, &MainWindow::onItemFound);
    connect(cloud, &Nubilo::onUpdateTimer, this, &MainWindow::onUpdateTimer);
    cloudSources->initCloud();
}

bool MainWindow::isCloudMode() const
{
    return TControlUI::instance()->isCloud;
}

MainWindow::~MainWindow()
{
    splog_d(QStringLiteral("[MainWindows]: Program is exit") + QString(57, QLatin1Char('.')));
    // Every other visible top-level window, such as a result window, is closed before the
    // preferences singleton is destroyed.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (window != this && window->isVisible())
            window->close();
    LKPreferences::destroyInstance();
}

void MainWindow::setResultWindowFactory(ResultWindowFactory factory)
{
    resultWindowFactory = std::move(factory);
}

void MainWindow::logSystemInformation()
{
    const auto log = [](const char* label, const QString& value) {
        splog_d(QStringLiteral("[MainWindows]: %1: %2").arg(QLatin1String(label), value));
    };
    log("Work Thread Pool Max Thread Count", QString::number(TaskPools::work()->maxThreadCount()));
    log("buildAbi", QSysInfo::buildAbi());
    log("kernelType", QSysInfo::kernelType());
    log("kernelVersion", QSysInfo::kernelVersion());
    log("prettyProductName", QSysInfo::prettyProductName());
    const CpuInfo cpu = CpuInfo::current();
    log("CPU Info", cpu.modelName);
    log("CPU Count", QString::number(QThread::idealThreadCount()));
    log("CPU Type", QSysInfo::currentCpuArchitecture());
    log("CPU Level", QString::number(cpu.family));
    log("CPU Version", QString::number(cpu.revision()));
    const qint64 total = SystemMemory::totalBytes();
    const qint64 available = SystemMemory::availableBytes();
    // Load as a whole percentage: 16 GiB in total with 4 GiB free logs 75, and a total of zero
    // logs 0.
    const qint64 load = total > 0 ? (total - available) * 100 / total : 0;
    log("Memory used (%%)", QString::number(load));
    // Shifting by 20 turns bytes into MiB, rounding down.
    log("Memory (MB)", QString::number(total >> 20));
    log("Available memory (MB)", QString::number(available >> 20));
}

void MainWindow::initListView()
{
    delegate = new CListViewDelegate(this);
    model = new QStandardItemModel(this);
    QListView* view = ui->listview_path;
    view->setViewMode(QListView::IconMode);
    view->setIconSize(QSize(80, 80));
    view->setGridSize(QSize(100, 100));
    view->setSpacing(5);
    view->setItemDelegate(delegate);
    view->setModel(model);
    // No selection while there are three entries or fewer; appendEntry switches the mode once
    // there are more.
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setTextElideMode(Qt::ElideMiddle);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setDragEnabled(false);
    view->setWrapping(false);
    view->setFlow(QListView::LeftToRight);
    view->setResizeMode(QListView::Adjust);
    // The clear icon is drawn under the mouse, which the view only knows with hover events.
    view->viewport()->setAttribute(Qt::WA_Hover);
    // A press on an entry's clear square removes that row.
    connect(delegate, &CListViewDelegate::deleteItem, this, &MainWindow::deleteSelectPath);
    // The arrow buttons follow the current row.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::setPushButtonEnable);
}

void MainWindow::initAddMenu()
{
    addMenu = new QMenu(this);
    // btn_add is hidden; the menu hangs on btnAdd.
    ui->btn_add->hide();
    auto* local =
        new QAction(QIcon(QStringLiteral(":/resource/local.png")), tr("Local Computer"), addMenu);
    // The local entry must stay first, because retranslate renames the menu's first action as
    // "Local Computer".
    local->setObjectName(QStringLiteral("localMenuAction"));
    connect(local, &QAction::triggered, this, &MainWindow::on_local_menu_add_clicked);
    addMenu->addAction(local);
    cloudSources->addCloudEntries(addMenu, ui->btnAdd);
    // Rows 36 pixels high; the style is owned by the menu.
    auto* style = new MenuItemHeightStyle(36);
    style->setParent(addMenu);
    addMenu->setStyle(style);
    ui->btnAdd->setPopupMenu(addMenu);
}

void MainWindow::initSystemMenu()
{
    systemMenu = new SystemMenu(this);
    connect(systemMenu, &SystemMenu::commandTriggered, this, &MainWindow::onSystemMenuEvent);
    connect(systemMenu, &SystemMenu::languageChosen, this, &MainWindow::languageSwitch);
    ui->btn_menu->setMenu(systemMenu->menu());
}

void MainWindow::initServices()
{
    services.start();
}

void MainWindow::onSystemMenuEvent(int id)
{
    switch (id) {
    case SystemMenu::About: {
        auto* about = new QAbout(this);
        // WA_DeleteOnClose frees the dialog once it is closed.
        about->setAttribute(Qt::WA_DeleteOnClose);
        about->exec();
        break;
    }
    case SystemMenu::CheckForUpdates:
        services.checkForUpdates();
        break;
    case SystemMenu::OpenProject:
        openProject();
        break;
    case SystemMenu::SaveProject:
        saveProject();
        break;
    case SystemMenu::NewProject:
        newScan();
        break;
    case SystemMenu::LogFolder:
        showLog();
        break;
    default:
        // Any other id is a link the system menu knows; an id without an address does nothing.
        if (const QUrl address = SystemMenu::address(id); !address.isEmpty())
            TDialogs::openUrl(address);
        break;
    }
}

void MainWindow::showLog()
{
    // The day's log selected in the file manager, as a result's file is shown; the folder
    // itself before anything was logged today.
    const QString today = dailyLogFile(appDataFolder(), QDate::currentDate());
    const QString shown =
        QFileInfo::exists(today) ? today : SystemMenu::address(SystemMenu::LogFolder).toLocalFile();
    // The callback runs once a file manager has answered or none did; a failure names the path
    // with control characters escaped.
    DesktopFileManager::showItem(shown, this, [this, shown](bool ok) {
        if (!ok)
            TDialogs::warning(this, tr("Note"),
                              tr("No file manager or folder opener answered: %1 could not be "
                                 "shown.")
                                  .arg(escapeControls(QDir::toNativeSeparators(shown))));
    });
}

void MainWindow::languageSwitch(QAction* entry)
{
    systemMenu->setLanguageChecked(entry);
    qDebug() << entry->text();
    // The entry's display text picks the language, which is loaded, stored in the user settings,
    // applied to this window and finally passed to the services.
    const LanguageTable::Entry language = LanguageTable::forDisplayName(entry->text());
    loadTranslations(language.language);
    makeUserSettings()->setValue(QStringLiteral("Language"), language.language);
    retranslate();
    services.setLanguage(language.managerCode);
}

void MainWindow::setPageState(int state)
{
    m_scanState = state;
    // A new scan or the idle page clears the stopped mark; finishing keeps it, so the finished
    // page still says the scan was stopped.
    if (state == StateScanning || state == StateIdle)
        scanStopped = false;
    // The computer stays awake for the length of a scan, whichever way it ends.
    if (state != StateScanning)
        sleepInhibitor.reset();
    else if (!sleepInhibitor)
        sleepInhibitor = std::make_unique<SleepInhibitor>(SleepInhibitor::Scanning);
    if (systemMenu)
        systemMenu->applyPageState(state);
    // Every state but the opening closes an opening's progress dialog.
    if (state != StateOpeningProject)
        endOpeningProgress();
    // Nothing may start or stop while a project is read in.
    ui->btnAdd->setEnabled(state != StateOpeningProject);
    switch (state) {
    case StateIdle:
        // Idle leaves the scan button off; updatePathCount enables it when folders are listed.
        ui->btnAdd->setButtonState(TAddButton::AddState);
        ui->btn_scan->setText(tr("Scan"));
        ui->btn_scan->setEnabled(false);
        clearFigures();
        break;
    case StateScanning:
        ui->btnAdd->setButtonState(TAddButton::StopState);
        break;
    case StateFinished:
        ui->btnAdd->setButtonState(TAddButton::NewScanState);
        // The label is never told to rotate again here, so its picture stays blank from now on.
        ui->lag_imgAnimation->setRotating(false);
        if (m_resultsButtonMode == ModeShowResults) {
            ui->btn_scan->setText(tr("Show results"));
            ui->btn_scan->setEnabled(true);
        } else {
            // Still the scan button of the scan that found nothing, in the language now shown.
            ui->btn_scan->setText(tr("Scan"));
        }
        break;
    case StateOpeningProject:
        ui->stackedWidget->setCurrentIndex(1);
        // The figures of what showed before are not those of the project.
        clearFigures();
        // Nothing to show or scan until the project is in: its end enables the button again.
        ui->btn_scan->setEnabled(false);
        break;
    default:
        break;
    }
    // The texts set above may be wider than the buttons were drawn.
    fitButtons();
}

void MainWindow::clearFigures()
{
    // The figures go back to the struct's defaults and the time to zero, and they are painted at
    // once rather than on the next tick.
    m_progress = ScanProgress();
    m_progress.elapsed = QStringLiteral("00:00:00");
    showProgress();
}

void MainWindow::fitPageTexts()
{
    for (const auto& [widget, drawn] : std::as_const(pageTextGeometry)) {
        // The page size bounds each widget, so no text widget is placed past the page's edges.
        const QSize page = ui->stackedWidget->size();
        // Each widget gets its drawn size grown to its size hint, no bigger than the page, centred
        // where it was drawn and pushed back inside the page. For example, drawn 100x20 centred at
        // x 300 with a hint of 160 wide gives left 220 and width 160.
        QRect fitted(QPoint(), widget->sizeHint().expandedTo(drawn.size()).boundedTo(page));
        fitted.moveCenter(drawn.center());
        fitted.moveLeft(std::clamp(fitted.left(), 0, page.width() - fitted.width()));
        fitted.moveTop(std::clamp(fitted.top(), 0, page.height() - fitted.height()));
        widget->setGeometry(fitted);
    }
}

void MainWindow::fitButtons()
{
    // Words longer than the form was drawn for widen a button towards the picture: the scan
    // button to the left; the add button first to the left, up to the window's margin, then to
    // the right.
    constexpr int buttonMargin = 8;
    QRect scan = scanButtonGeometry;
    // The right edge stays put: a hint of 140 on a button drawn 120 wide with its right at 500
    // moves the left edge from 381 to 361.
    scan.setLeft(scan.right() + 1 - std::max(scan.width(), ui->btn_scan->sizeHint().width()));
    ui->btn_scan->setGeometry(scan);
    QRect add = addButtonGeometry;
    const int addWidth = std::max(add.width(), ui->btnAdd->sizeHint().width());
    // The left edge never goes below 8 and the width is kept, so past the margin the button grows
    // to the right. For example, drawn at left 20 and 100 wide with a hint of 130, it gets left 8
    // and right 137.
    add.setLeft(std::max(buttonMargin, add.right() + 1 - addWidth));
    add.setWidth(addWidth);
    ui->btnAdd->setGeometry(add);
}

void MainWindow::setResultsButtonMode(int mode)
{
    m_resultsButtonMode = mode;
    switch (mode) {
    case ModeScan:
        ui->btn_scan->setText(tr("Scan"));
        ui->btn_scan->setEnabled(false);
        break;
    case ModeShowResults:
        ui->btn_scan->setText(tr("Show results"));
        ui->btn_scan->setEnabled(true);
        break;
    case ModeNoResults:
        // No results also switches to the no-duplicates page.
        ui->stackedWidget->setCurrentIndex(2);
        ui->btn_scan->setEnabled(false);
        break;
    default:
        break;
    }
    fitButtons();
}

void MainWindow::on_btn_scan_clicked()
{
    // Nothing starts or shows while a project is read in.
    if (m_scanState == StateOpeningProject)
        return;
    // Outside the idle page the button is the results button.
    if (m_scanState != StateIdle) {
        showResults();
        return;
    }
    if (isCloudMode()) {
        // Cloud: the ignore list and the general settings go to the facade first, then the
        // traversal starts over the chosen folder ids with the account's type.
        if (cloudSources->folders().isEmpty())
            return;
        LKPreferences* preferences = LKPreferences::instance();
        // Without preferences the scan does not start and the page does not change.
        if (!preferences)
            return;
        Nubilo* cloud = cloudSources->facade();
        cloud->set_common_config(preferences->ignoreList->toJson());
        cloud->set_similar_config(preferences->general->toJson());
        cloud->start_traversal_files(cloudSources->folders().keys(), cloudSources->type());
    } else if (m_localFolders.isEmpty()) {
        return;
    } else {
        startLocalScan();
    }
    // The page changes only after a scan was started; an empty list has returned above.
    ui->stackedWidget->setCurrentIndex(1);
    setPageState(StateScanning);
    setResultsButtonMode(ModeScan);
    // From here until the end, the figures are painted every 200 ms.
    progressTimer.start();
}

void MainWindow::startLocalScan()
{
    // Unreachable roots reported by an earlier scan are dropped.
    unreachableFolders.clear();
    // The scan's own thread leaves out folders nested in others, and those that do not answer.
    TControlUI::instance()->startScan(m_localFolders);
}

void MainWindow::filesCountChange(int fileCount)
{
    // The figure handlers only store values; the timer's showProgress paints them.
    m_progress.files = fileCount;
}

void MainWindow::onProcessChange(double value)
{
    m_progress.percent = value;
}

void MainWindow::onItemFound(int number, qlonglong total)
{
    m_progress.found = number;
    m_progress.foundSize = total;
    m_progress.foundKnown = true;
}

void MainWindow::onUpdateTimer(const QString& time)
{
    m_progress.elapsed = time;
}

void MainWindow::showProgress()
{
    ui->lab_fileNumber->setText(QStringLiteral("%1").arg(m_progress.files));
    // A stopped scan says so beside the share it reached; stopped while the folders were still
    // walked, it has no share to show.
    const QString percent = percentText(m_progress.percent);
    // In an English locale, a scan stopped at 42.5 reads "Stopped at 42.50%", and one stopped at 0
    // reads "Stopped".
    ui->lab_progress->setText(!scanStopped                ? percent
                              : m_progress.percent <= 0.0 ? tr("Stopped")
                                                          : tr("Stopped at %1").arg(percent));
    ui->progressBar->setValue(float(m_progress.percent));
    // While foundKnown is false, the found count and size both read "unknown".
    ui->lab_findNumber->setText(m_progress.foundKnown ? QStringLiteral("%1").arg(m_progress.found)
                                                      : tr("unknown"));
    ui->lab_findSize->setText(m_progress.foundKnown ? formatSize(m_progress.foundSize)
                                                    : tr("unknown"));
    // An empty time keeps the time already shown.
    if (!m_progress.elapsed.isEmpty())
        ui->lab_findTime->setText(m_progress.elapsed);
    fitPageTexts();
}

void MainWindow::onRootUnavailable(const QString& root)
{
    // Each root is kept once, in order of arrival.
    if (!unreachableFolders.contains(root))
        unreachableFolders.append(root);
}

void MainWindow::reportUnreachableFolders()
{
    if (unreachableFolders.isEmpty())
        return;
    QStringList shown;
    for (const QString& folder : std::as_const(unreachableFolders))
        shown << escapeControls(folder);
    const QString list = shown.join(QLatin1Char('\n'));
    // The list is cleared before the modal warning, so a second call meanwhile does not show the
    // roots again.
    unreachableFolders.clear();
    TDialogs::warning(this, tr("Note"),
                      tr("These folders could not be reached and were not scanned. They may have "
                         "been moved, deleted or unmounted.") +
                          QStringLiteral("\n\n") + list);
}

void MainWindow::allThreadComplate()
{
    progressTimer.stop();
    // The finished state comes first; an unstopped scan is then shown at 100, as its last report
    // may be lower.
    setPageState(StateFinished);
    if (!scanStopped)
        onProcessChange(100.0);
    showProgress();
    const bool results = TFileData::instance()->hasResults();
    if (results) {
        setResultsButtonMode(ModeShowResults);
        bool folderGroups = false;
        {
            // Only with folder groups are the found figures counted again by the chart; the store
            // is read under its read lock.
            TFileData* store = TFileData::instance();
            RwLocker locker(store->lock, RwLocker::Read);
            folderGroups = !store->dirGroups.isEmpty();
        }
        if (folderGroups)
            updateStatistics();
    } else if (scanStopped) {
        // Nothing was found before the stop: the scan's own page stays, saying it was stopped,
        // never that there are no duplicates.
        ui->btn_scan->setEnabled(false);
    } else {
        // Set directly rather than through setResultsButtonMode, which would not leave the scan
        // button's text as it is.
        m_resultsButtonMode = ModeNoResults;
        ui->stackedWidget->setCurrentIndex(2);
        ui->btn_scan->setEnabled(false);
    }
    // Told over the finished page, before any results: "nothing found" must not read as if
    // every folder had been looked at.
    reportUnreachableFolders();
    // autoShowResults is set by a new scan and by an opening; it is cleared once used, so the
    // results open by themselves only once.
    if (autoShowResults && results) {
        autoShowResults = false;
        showResults();
    }
}

void MainWindow::updateStatistics()
{
    // The chart object releases itself once it has answered; one of before answers no more.
    delete statsChart;
    // Only the newest chart answers; its figures overwrite the found ones and count as known only
    // when it says they are complete.
    auto* chart = new TPieChart(this);
    statsChart = chart;
    connect(chart, &TPieChart::statsReady, this,
            [this](const FileCategoryStatsMap&, int count, qlonglong totalSize, bool complete) {
                onItemFound(count, totalSize);
                m_progress.foundKnown = complete;
                showProgress();
            });
    chart->start(TPieChart::statisticsInput(), Nubilo::instance(), TControlUI::instance()->isCloud);
}

void MainWindow::showResults()
{
    // Only one result window at a time.
    if (m_resultWindowOpen)
        return;
    if (!resultWindowFactory) {
        splog_d(QStringLiteral("[MainWindows]: No result window to show."));
        return;
    }
    // Cloud results need the account and type; local results get localCloudType in their place.
    QWidget* window = isCloudMode()
                          ? resultWindowFactory(cloudSources->account(), cloudSources->type())
                          : resultWindowFactory(QString(), localCloudType);
    if (!window)
        return;
    // This window is hidden while the result window shows, so quitting on the last close stays off
    // until the result window is gone.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    window->setParent(nullptr);
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowCloseButtonHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Destruction after a close with WA_DeleteOnClose brings this window back through
    // onResultWindowClose.
    connect(window, &QObject::destroyed, this, &MainWindow::onResultWindowClose);
    hide();

    // The stored size falls back to the window's own size hint.
    const QSize stored =
        makeUserSettings()->value(QStringLiteral("ResultForm.size"), window->sizeHint()).toSize();
    placeResultWindow(*window, QGuiApplication::primaryScreen(), stored);
    m_resultWindowOpen = true;
}

void MainWindow::placeResultWindow(QWidget& window, const QScreen* screen, const QSize& stored)
{
    if (!screen) {
        // Without a screen to measure, the window keeps its own size rather than staying hidden.
        window.show();
        return;
    }
    const WindowPlacement::Result placement =
        WindowPlacement::resultWindow(screen->availableGeometry(), stored);
    if (placement.maximised) {
        window.showMaximized();
    } else {
        window.resize(placement.geometry.size());
        window.move(placement.geometry.topLeft());
        window.show();
    }
}

void MainWindow::onResultWindowClose()
{
    show();
    // Both steps are undone here: this window shows again and the last close quits again.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    m_resultWindowOpen = false;
}

void MainWindow::on_btnAdd_clicked()
{
    // During a scan the button stops it; after a finished scan it starts over, asking about
    // unsaved results first.
    if (m_scanState == StateScanning) {
        if (isCloudMode())
            cloudSources->facade()->stop_all_tasks();
        else
            TControlUI::instance()->stopScan();
        progressTimer.stop();
        // The stop is marked before the paint, so the share reads "Stopped" rather than a bare
        // percentage.
        scanStopped = true;
        showProgress();
        setPageState(StateFinished);
    } else if (m_scanState == StateFinished) {
        newScan();
    }
}

bool MainWindow::newScan()
{
    // False when the user keeps the results; the page then stays as it is.
    if (!askSaveResults())
        return false;
    clearForNewScan();
    return true;
}

void MainWindow::clearForNewScan()
{
    // The project path is emptied, so closing no longer treats the results as saved.
    TControlUI::instance()->projectPath.clear();
    autoShowResults = true;
    ui->stackedWidget->setCurrentIndex(0);
    // Idle is set before the list is emptied, so updatePathCount leaves the scan button off.
    setPageState(StateIdle);
    m_localFolders.clear();
    cloudSources->clear();
    ui->lab_findTime->setText(QStringLiteral("00:00:00"));
    fitPageTexts();
    model->removeRows(0, model->rowCount());
    updatePathCount();
}

QMessageBox::StandardButton MainWindow::askUnsavedQuestion()
{
    // Cloud results cannot be saved: the only choice is to let them go (answered as the save
    // question's No) or keep them (its Cancel).
    if (TControlUI::instance()->isCloud)
        return TDialogs::question(nullptr, tr("Note"),
                                  tr("The cloud drive scan results cannot be saved. Do you want "
                                     "to discard them?"),
                                  QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) == QMessageBox::Yes
                   ? QMessageBox::No
                   : QMessageBox::Cancel;
    // Local results: Yes saves, No discards and Cancel keeps them.
    return TDialogs::question(
        nullptr, tr("Note"),
        tr("The current scan results have not been saved. Do you want to save the file?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

bool MainWindow::askSaveResults()
{
    TControlUI* controller = TControlUI::instance();
    // Cloud results are asked about too: they cannot be saved, but the user may keep them.
    if (ProjectFiles::resultsUnsaved()) {
        // Stay keeps everything; a save that fails or is cancelled keeps everything too.
        switch (CloseDecision::afterQuestion(askUnsavedQuestion())) {
        case CloseDecision::Answer::Stay:
            return false;
        case CloseDecision::Answer::SaveThenClose:
            if (!saveProject())
                return false;
            break;
        case CloseDecision::Answer::Close:
            break;
        }
    }
    // Past the question the scan is stopped and the store emptied, so the caller starts from
    // nothing.
    controller->stopScan();
    TFileData::instance()->clear();
    return true;
}

bool MainWindow::saveProject()
{
    if (TControlUI::instance()->isCloud) {
        TDialogs::information(this, tr("Note"),
                              tr("The cloud drive scan results cannot be saved."));
        return false;
    }
    const QString chosen = TDialogs::saveFileName(nullptr, tr("Save File"),
                                                  ProjectFiles::lastPath(), ProjectFiles::filter());
    // withSuffix adds the project suffix where it is missing; an empty result returns false.
    const QString path = ProjectFiles::withSuffix(chosen);
    if (path.isEmpty())
        return false;
    ProjectFiles::rememberPath(path);
    // m_saving makes closeEvent refuse to close while the save runs; the scope guard clears it on
    // every return.
    m_saving = true;
    const auto saved = qScopeGuard([this] { m_saving = false; });
    // The dialog asked about replacing the name typed, not the one with the suffix added: a file
    // found there by the save is replaced only when the user says so.
    ProjectFiles::Saved outcome = ProjectFiles::save(path, path == chosen, this);
    if (outcome == ProjectFiles::Saved::TargetExists) {
        if (TDialogs::question(this, tr("Note"),
                               tr("%1 already exists. Do you want to replace it?")
                                   .arg(escapeControls(QDir::toNativeSeparators(path))),
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) != QMessageBox::Yes)
            return false;
        // The second save may replace the file, since the user agreed.
        outcome = ProjectFiles::save(path, true, this);
    }
    switch (outcome) {
    case ProjectFiles::Saved::Written:
        return true;
    case ProjectFiles::Saved::Cancelled:
        return false;
    case ProjectFiles::Saved::Failed:
    case ProjectFiles::Saved::TargetExists:
        break;
    }
    // A failure, or a file found there even after the agreement, ends in this warning.
    TDialogs::warning(this, tr("Note"), tr("The project file could not be saved."));
    return false;
}

bool MainWindow::openProject()
{
    const QString path = TDialogs::openFileName(nullptr, tr("Open File"), ProjectFiles::lastPath(),
                                                ProjectFiles::filter());
    // A cancelled file dialog counts as done and leaves the current results alone.
    if (path.isEmpty())
        return true;
    // The current results are asked about only once a file has been chosen; declining keeps them
    // and returns false.
    if (!askSaveResults())
        return false;
    ProjectFiles::rememberPath(path);
    autoShowResults = true;
    beginOpening(path);
    return true;
}

void MainWindow::beginOpening(const QString& path)
{
    // The opening state is set before the start, so its progress and completion are heard.
    setPageState(StateOpeningProject);
    // A refused file sends no completion; the note comes once the window is up.
    if (!TControlUI::instance()->openProject(path)) {
        QMetaObject::invokeMethod(this, &MainWindow::projectOpenFailed, Qt::QueuedConnection);
        return;
    }
    // Any earlier progress dialog is closed before the new one; cancelling the new one runs
    // cancelOpening.
    endOpeningProgress();
    openingProgress = ProjectFiles::openingProgress(this);
    connect(openingProgress, &QProgressDialog::canceled, this, &MainWindow::cancelOpening);
}

void MainWindow::cancelOpening()
{
    // Ignored once the opening has ended, because the dialog may report a cancel late.
    if (m_scanState != StateOpeningProject)
        return;
    splog_d(QStringLiteral("[MainWindows]: Opening the project was cancelled."));
    // The opening is left to end on its own; what it may have written into the store goes.
    TControlUI::instance()->stopScan();
    TFileData::instance()->clear();
    clearForNewScan();
}

void MainWindow::endOpeningProgress()
{
    if (!openingProgress)
        return;
    // Disconnected first, so nothing the dialog emits afterwards reaches this window; it is
    // deleted later because this can run inside its own canceled signal.
    openingProgress->disconnect(this);
    openingProgress->hide();
    openingProgress->deleteLater();
    openingProgress = nullptr;
}

void MainWindow::projectOpenFailed()
{
    // The page is emptied first, so that nothing of an earlier project shows behind the note.
    TControlUI::instance()->stopScan();
    TFileData::instance()->clear();
    clearForNewScan();
    TDialogs::warning(this, tr("Note"), tr("The project file could not be opened."));
}

void MainWindow::onOpenProjectProcess(double cur, double total)
{
    // The page shows the share at cur, while the dialog shows it one step further, at cur + 1.
    const double percent = ProjectFiles::openingPercent(cur, total);
    if (openingProgress)
        openingProgress->setValue(int(ProjectFiles::openingPercent(cur + 1, total)));
    ui->lab_progress->setText(percentText(percent));
    ui->progressBar->setValue(float(percent));
    fitPageTexts();
}

void MainWindow::onProjectOpenComplated(int flag, int files, qlonglong size, qlonglong scanFiles,
                                        QString scanTime)
{
    // Only the opening this window waits for.
    if (m_scanState != StateOpeningProject)
        return;
    // A flag of 0 means the opening failed.
    if (flag == 0) {
        projectOpenFailed();
        return;
    }
    TControlUI* controller = TControlUI::instance();
    // A project always holds local results.
    controller->isCloud = false;
    ui->stackedWidget->setCurrentIndex(1);
    m_progress.files = int(scanFiles);
    m_progress.elapsed = scanTime;
    onItemFound(files, size);
    onProcessChange(100.0);
    showProgress();
    // A project without a scanned-file count shows its file name in place of the count.
    if (scanFiles < 1)
        ui->lab_fileNumber->setText(QFileInfo(controller->projectPath).baseName());
    fitPageTexts();
    setPageState(StateFinished);
    if (TFileData::instance()->hasResults()) {
        setResultsButtonMode(ModeShowResults);
        // A project's results show at once, whatever autoShowResults was set to.
        autoShowResults = false;
        showResults();
    } else {
        m_resultsButtonMode = ModeNoResults;
        ui->stackedWidget->setCurrentIndex(2);
        ui->btn_scan->setEnabled(false);
    }
    // Said once the results are up, so that the user knows the project showed less than it named.
    if (controller->projectLeftOut > 0)
        TDialogs::information(this, tr("Note"),
                              tr("%n item(s) of the project were left out: they lie outside the "
                                 "scanned folders or in system folders.",
                                 nullptr, controller->projectLeftOut));
}

// Nothing follows the save's completion here.
void MainWindow::onSaveProjectComplated(int) {}

void MainWindow::closeEvent(QCloseEvent* event)
{
    TControlUI* controller = TControlUI::instance();
    CloseDecision::Situation situation;
    situation.hasResults = TFileData::instance()->hasResults();
    situation.saved = !controller->projectPath.isEmpty();
    situation.cloud = controller->isCloud;
    situation.scanning = m_scanState == StateScanning;
    situation.opening = m_scanState == StateOpeningProject;
    situation.saving = m_saving;
    // A result window that is still deleting files makes the close refused.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<ResultForm*>(window); form && form->deletionRunning())
            situation.deleting = true;

    const CloseDecision::Plan plan = CloseDecision::decide(situation);
    switch (plan.step) {
    case CloseDecision::Step::KeepOpen:
        event->ignore();
        return;
    case CloseDecision::Step::AskToSave: {
        const CloseDecision::Answer answer = CloseDecision::afterQuestion(askUnsavedQuestion());
        if (answer == CloseDecision::Answer::Stay) {
            event->ignore();
            return;
        }
        // No result window may open from a completion during the close.
        autoShowResults = false;
        controller->stopScan();
        // A failed or cancelled save restores the automatic showing and keeps the window open.
        if (answer == CloseDecision::Answer::SaveThenClose && !saveProject()) {
            autoShowResults = true;
            event->ignore();
            return;
        }
        break;
    }
    case CloseDecision::Step::StopOpeningThenClose:
    case CloseDecision::Step::Close:
        autoShowResults = false;
        // In cloud mode the facade's tasks are stopped as well as the local scan.
        if (plan.stopCloud)
            Nubilo::instance()->stop_all_tasks();
        // Also stops a project that is being opened; what it still reports is heard by nobody.
        controller->stopScan();
        endOpeningProgress();
        break;
    }
    // The figures stop being painted only once the close has been accepted.
    progressTimer.stop();
    event->accept();
}

void MainWindow::addPath(const QString& path)
{
    if (isCloudMode()) {
        // In cloud mode the path is a folder id: the icon and caption come from cloudSources, and
        // the id is kept under Qt::UserRole + 1.
        auto* item =
            new QStandardItem(QIcon(cloudSources->iconOf(path)), cloudSources->captionOf(path));
        item->setData(path, Qt::UserRole + 1);
        appendEntry(path, item);
        return;
    }
    // Looked at from a worker: a share that stopped answering holds that look, never the window.
    // A folder that does not answer is listed as named; the scan says if it still does not.
    const FolderLook::Seen seen = FolderLook::look(path, TaskPools::readBoundMs());
    if (!seen.answered)
        splog_d(QStringLiteral("[MainWindows]: The folder does not answer: %1").arg(path));
    // The canonical form is what is compared, listed and remembered.
    const QString folder = seen.canonical;
    // Refused when SourceFolders finds the folders already listed cover it.
    if (isPathCovered(folder)) {
        TDialogs::information(
            nullptr, glanguage(QT_TRANSLATE_NOOP("GLanguage", "info")),
            glanguage(QT_TRANSLATE_NOOP("GLanguage", "The folder has been added.")));
        return;
    }
    if (SourceFolders::isSystemFolder(folder)) {
        TDialogs::information(
            nullptr, glanguage(QT_TRANSLATE_NOOP("GLanguage", "info")),
            glanguage(QT_TRANSLATE_NOOP(
                "GLanguage",
                "To avoid deleting system files, the whole file system or a system folder "
                "cannot be scanned. Please add the folders that hold your own files instead.")));
        return;
    }
    splog_d(QStringLiteral("[MainWindows]: Add a directory :%1").arg(folder));
    if (LKPreferences* preferences = LKPreferences::instance())
        preferences->ignoreList->OpenFolder = folder;

    // The provider's icon of a given path looks at it on this thread.
    const QIcon icon = QFileIconProvider().icon(QAbstractFileIconProvider::Folder);
    // A root such as "/" has no file name and is shown by its path.
    const QString name = QFileInfo(folder).fileName();
    appendEntry(folder, new QStandardItem(icon, name.isEmpty() ? folder : name));
}

void MainWindow::appendEntry(const QString& entry, QStandardItem* item)
{
    // m_localFolders and the model rows grow together and keep the same indices; deleteSelectPath
    // relies on this.
    m_localFolders.append(entry);
    model->appendRow(item);

    const int n = model->rowCount();
    QRect geometry = ui->listview_path->geometry();
    // One entry sits at 150, two at 100 and more at 50 pixels from the left.
    geometry.moveLeft(n == 1 ? 150 : n == 2 ? 100 : 50);
    ui->listview_path->setGeometry(geometry);
    // Selection is on only for more than three entries.
    ui->listview_path->setSelectionMode(n > 3 ? QAbstractItemView::SingleSelection
                                              : QAbstractItemView::NoSelection);
    // The newest entry becomes the current one.
    setCurrentRow(n - 1);
    updatePathCount();
}

bool MainWindow::isPathCovered(const QString& path) const
{
    return SourceFolders::isCovered(path, m_localFolders);
}

void MainWindow::updatePathCount()
{
    const int n = model->rowCount();
    // Listed folders start a scan only from the idle page; otherwise the button belongs to the
    // results of the scan or project at hand.
    const bool idle = m_scanState == StateIdle;
    if (n > 0) {
        if (idle)
            ui->btn_scan->setEnabled(true);
        ui->lab_imgDrag->hide();
        ui->lab_number->setText(
            isCloudMode()
                ? QStringLiteral("%1 %2").arg(n).arg(cloudSources->account())
                : QCoreApplication::translate("GLanguage", "%n folder(s) added", nullptr, n));
        ui->lab_number->show();
        // The arrows show from four entries on.
        ui->btn_pre->setVisible(n >= 4);
        ui->btn_next->setVisible(n >= 4);
        setPushButtonEnable();
    } else {
        ui->lab_imgDrag->show();
        ui->btn_pre->hide();
        ui->btn_next->hide();
        ui->lab_number->hide();
        if (idle)
            ui->btn_scan->setEnabled(false);
    }
    fitPageTexts();
}

void MainWindow::deleteSelectPath(const QModelIndex& index)
{
    const int row = index.row();
    if (row < 0 || row >= model->rowCount())
        return;
    // In cloud mode the removed entry's id also leaves the cloud folder map, so the scan no longer
    // includes it.
    model->removeRow(row);
    if (row < m_localFolders.size()) {
        if (isCloudMode())
            cloudSources->removeFolder(m_localFolders.at(row));
        m_localFolders.removeAt(row);
    }
    updatePathCount();
}

void MainWindow::setPushButtonEnable()
{
    const QModelIndex current = ui->listview_path->currentIndex();
    // With no current row in a list of 3, both arrows are on; row 0 turns the back arrow off and
    // row 2 the next arrow.
    const int c = current.isValid() ? current.row() : -1;
    const int n = model->rowCount();
    ui->btn_next->setEnabled(c != n - 1);
    ui->btn_pre->setEnabled(c != 0);
}

void MainWindow::on_listview_path_indexesMoved(const QModelIndexList&)
{
    setPushButtonEnable();
}

void MainWindow::setCurrentRow(int row)
{
    ui->listview_path->setCurrentIndex(model->index(row, 0));
    setPushButtonEnable();
}

void MainWindow::on_btn_pre_clicked()
{
    const QModelIndex current = ui->listview_path->currentIndex();
    int c = current.isValid() ? current.row() : -1;
    // At row 0 the row stays 0; with no current row the row stays -1 and an invalid index is set.
    if (c >= 1)
        --c;
    setCurrentRow(c);
}

void MainWindow::on_btn_next_clicked()
{
    const QModelIndex current = ui->listview_path->currentIndex();
    int c = current.isValid() ? current.row() : -1;
    // The last row stays last.
    if (c < model->rowCount() - 1)
        ++c;
    setCurrentRow(c);
}

void MainWindow::on_local_menu_add_clicked()
{
    // Refused while cloud folders are listed; otherwise the dialog opens at the last added folder,
    // or at home.
    if (!localFoldersAllowed())
        return;
    LKPreferences* preferences = LKPreferences::instance();
    QString start = preferences ? preferences->ignoreList->OpenFolder : QString();
    if (start.isEmpty())
        start = QDir::homePath();
    const QString folder = TDialogs::existingDirectory(
        this, glanguage(QT_TRANSLATE_NOOP("GLanguage", "Select Folder")), start);
    if (!folder.isEmpty())
        addPath(folder);
}

bool MainWindow::localFoldersAllowed()
{
    if (!cloudSources->folders().isEmpty()) {
        TDialogs::information(nullptr, glanguage(QT_TRANSLATE_NOOP("GLanguage", "info")),
                              tr("After adding cloud accounts and directories, local directories "
                                 "can no longer be added."));
        return false;
    }
    // Choosing local turns cloud mode off before any folder has been picked.
    TControlUI::instance()->isCloud = false;
    return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    event->setDropAction(readOnlyDropAction(event->possibleActions()));
    // Accepted only on the idle page and only when at least one URL is a local file.
    if (m_scanState != StateIdle || !event->mimeData()->hasUrls() ||
        droppedPaths(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->accept();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    event->setDropAction(readOnlyDropAction(event->possibleActions()));
    // Once the enter was accepted, each move is accepted too, and the action stays copy or link.
    event->accept();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->setDropAction(readOnlyDropAction(event->possibleActions()));
    // The drop is accepted as copy or link before the cloud check; droppedFolders then leaves out
    // the plain files.
    event->accept();
    if (!localFoldersAllowed())
        return;
    for (const QString& folder : droppedFolders(droppedPaths(event->mimeData())))
        addPath(folder);
}

void MainWindow::on_btn_set_clicked()
{
    LKPreferences* live = LKPreferences::instance();
    if (!live)
        return;
    // The dialog edits copies loaded from the live preferences, so each opening shows the current
    // values.
    preferencesDialog.generalWidget.preferences.assignFrom(live->general);
    preferencesDialog.generalWidget.loadPreferences();
    preferencesDialog.ignoreListWidget.preferences.copyFrom(live->ignoreList);
    preferencesDialog.ignoreListWidget.loadPreferences();
    preferencesDialog.selectionWidget.preferences.copyFrom(live->selection);
    preferencesDialog.selectionWidget.loadPreferences();
    // The dialog is placed on the primary screen's free area when there is a screen; otherwise it
    // keeps its position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        preferencesDialog.move(WindowPlacement::preferencesWindow(screen->availableGeometry(),
                                                                  preferencesDialog.size()));
    preferencesDialog.showNormal();
}

void MainWindow::retranslate()
{
    ui->lab_scanImgbg_3->setPixmap(QPixmap(QStringLiteral(":/resource/") + noDuplicatesBgImage));
    ui->lab_scanImgbg_3->repaint();
    ui->lab_progress_info->setText(tr("Files Scanned"));
    ui->lab_info_4->setText(tr("Duplicates Found"));
    ui->lab_info_6->setText(tr("Found"));
    fitPageTexts();
    // Applying the current state again rewrites the texts it sets, now in the new language.
    setPageState(m_scanState);
    if (m_resultsButtonMode == ModeNoResults)
        ui->btn_scan->setEnabled(false);
    // Going back to the idle state disables the scan button; the listed folders still count, and
    // their count is said in the new language whatever the page.
    updatePathCount();
    // Sizes are written in the language's own number form.
    showProgress();
    // Relies on the local entry being the menu's first action.
    if (const auto actions = addMenu->actions(); !actions.isEmpty())
        actions.first()->setText(tr("Local Computer"));
    cloudSources->retranslate();
    systemMenu->retranslate();
    emit retranslateSignal();
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint global = event->globalPosition().toPoint();
    // dragOffset is the press point relative to the frame's top-left; a drag starts only when that
    // point lies inside a rectangle the size of the title frame at the window's corner.
    dragOffset = global - frameGeometry().topLeft();
    const QRect title(0, 0, ui->frame_title->frameGeometry().width(),
                      ui->frame_title->frameGeometry().height());
    if (title.contains(dragOffset))
        dragging = true;
}

void MainWindow::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
    // The frame's top-left follows the mouse, less the offset taken at the press.
    if (dragging)
        move(event->globalPosition().toPoint() - dragOffset);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
    // Only the left button's release ends a drag.
    if (event->button() == Qt::LeftButton)
        dragging = false;
}
