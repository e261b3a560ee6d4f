/*
 * Runs the results window for one scan. A GroupLoader fills the group list in chunks, and
 * selecting groups builds their file rows on the work pool for the grid, detail and table views.
 * Checks go from the image model into the TFileData store, which is shared and guarded by its
 * read-write lock, and come back as per-group counts and as totals from SelectedTotals. The user
 * can check files by rule, filter, hide and delete them. A local deletion runs as a LocalRun: its
 * worker first checks that some copy stays, the window asks when one would not, and only then
 * queues the removal; either the finished report or leaving the run releases it and applies the
 * outcome to the store and views. Cloud deletions go through the Nubilo object with single-shot
 * connections, and its failure report always ends the request.
 */
#include "ResultForm.h"
#include "ui_ResultForm.h"

#include "AppGlobals.h"
#include "CategoryDonut.h"
#include "CloudDeleteWorker.h"
#include "CloudFileLinks.h"
#include "CustomProgressDialog.h"
#include "DeletionCheck.h"
#include "DeletionMarker.h"
#include "DesktopFileManager.h"
#include "FlatUI.h"
#include "FolderLook.h"
#include "GroupItemAutoSelector.h"
#include "GroupLoader.h"
#include "ImageHelpers.h"
#include "ImageItemBuilder.h"
#include "LKPreferences.h"
#include "LeftAsides.h"
#include "LeftRemovals.h"
#include "Nubilo.h"
#include "PoolTasks.h"
#include "RwLocker.h"
#include "ScanOutcome.h"
#include "SelectedTotals.h"
#include "SleepInhibitor.h"
#include "SystemErrorText.h"
#include "TConstants.h"
#include "TControlUI.h"
#include "TDialogs.h"
#include "TFileData.h"
#include "TFileDeleter.h"
#include "TImageDeleteWorker.h"
#include "TImageModel.h"
#include "TImageRead.h"
#include "TLogger.h"
#include "TTableViewDelegate.h"
#include "TUtils.h"
#include "TaskPools.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QChart>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QSlider>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <optional>
#include <vector>

namespace {
// Puts the window's tag in front of every message before it goes to the debug log.
void log(const QString& text)
{
    splog_d(QStringLiteral("[TResultForm]: ") + text);
}
} // namespace

// The state of one local deletion. It exists only while localRun holds it, and every report from
// the worker is matched by id, so a report that arrives after the run was released is dropped.
struct ResultForm::LocalRun
{
    // From ++localRuns; currentRun compares it, so two runs never share an id within one window.
    int id = 0;
    // Bulk comes from the delete button, Single from one file's delete, Group from a group's menu.
    // applyLocalOutcome and localDeletionFinished choose how to record and report the result by
    // it.
    Road road = Road::Bulk;
    // The count of files handed over; it becomes the progress dialog's range.
    int total = 0;
    // Of the single and group roads: the group and the members handed over.
    QString key;
    // Taken from the only entry of the selection handed over; applyLocalOutcome compares it with
    // what is still selected afterwards to find what went.
    QStringList chosen;
    // Why the single road's file stayed.
    QString reason;
    // Started last in startLocalDeletion, after every connection exists; releaseLocalRun quits it
    // and hands it to TControlUI::leaveTask.
    QThread* thread = nullptr;
    // Lives as long as its thread runs; the window reaches it only before letting it go.
    TImageDeleteWorker* worker = nullptr;
    // A copy of the worker's shared pointer, so cancelling and TImageDeleteWorker::leave still
    // reach the ledger after the worker itself is deleted.
    std::shared_ptr<TImageDeleteWorker::Ledger> ledger;
    // Receives the worker's reports: gone with the run, and what it still had queued with it.
    QObject* scope = nullptr;
    // The checks and removals were started (after the every-copy question).
    bool removing = false;
    // What earlier steps left under a private name and could not be given back, for the user.
    QString notGivenBack;
};

// The order matters: the UI exists before initUI styles it, the models exist before the views get
// them, and every signal is connected before loadAllGroupsAsync starts loading. The info dialog is
// put off to a zero-time timer, so it runs from the event loop once the constructor has returned.
ResultForm::ResultForm(const QString& account, int cloudType, QWidget* parent)
    : QWidget(parent), ui(new Ui::ResultForm), cloudType(cloudType), account(account)
{
    ui->setupUi(this);
    // The sentence about the selection is made of four labels; its frame never gets narrower
    // than they are, in any language (a fixed label is as wide as its text once it has no
    // floor of its own).
    ui->label_4->setMinimumWidth(0);
    // Nor a ceiling: the sentence for a size not known yet is longer than the usual ending.
    ui->label_4->setMaximumWidth(QWIDGETSIZE_MAX);
    // With this constraint the frame's layout keeps the frame at least at its minimum size hint,
    // so the four labels never get clipped.
    ui->horizontalLayout_8->setSizeConstraint(QLayout::SetMinimumSize);
    initUI();
    // Kept for the calls below and later ones; isCloud decides whether it is passed on or replaced
    // by null.
    cloud = Nubilo::instance();

    ui->progressBar->hide();
    ui->btn_pause->hide();
    ui->btn_packages->hide();

    ui->listView->setViewMode(TImageListView::CompactView);
    ui->iconView->setViewMode(TImageListView::IconView);

    // The image model feeds both the icon view and the table view, so the grid, the detail view
    // and the table show the same rows and the same checks.
    groupModel = new TImageModel(TImageModel::ListView, TImageModel::groupCacheBytes);
    imageModel = new TImageModel(TImageModel::IconView, TImageModel::imageCacheBytes);
    ui->listView->setModel(groupModel);
    ui->iconView->setModel(imageModel);
    // Checking stays off until onLoadComplated sees 100%, so no file gets checked while groups are
    // still arriving.
    ui->iconView->setCheckEnabled(false);
    groupModel->cloudType = cloudType;
    imageModel->cloudType = cloudType;
    ui->tableView->setModel(imageModel);
    ui->iconView->setCloudMode(isCloud());
    // On the work pool: a rule may read the pictures' sizes.
    ui->iconView->groupRuleSelector = [this](const QStringList& files, int rule,
                                             const TImageListView::RuleAnswer& answer) {
        // Local results pass a null facade, so the rule never consults the cloud object; the Stale
        // argument goes unused here.
        startRule(
            rule,
            [files, rule, facade = isCloud() ? cloud : nullptr](const LatestAnswer::Stale&) {
                return groupRuleFiles(files, rule, facade);
            },
            answer);
    };

    // A single file's check goes to the store; a group's whole set of checks comes through the
    // next connection as one batch.
    connect(imageModel, &TImageModel::onItemSelectedChange, this, &ResultForm::itemCheckedChanged);
    connect(imageModel, &TImageModel::groupChecksChanged, this, &ResultForm::groupChecksChanged);
    // Every change of the group selection rebuilds the file pane from the selected groups.
    connect(ui->listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResultForm::groupSelectionChanged);
    connect(ui->iconView, &TImageListView::hideClicked, this, &ResultForm::onBtnHideFileClick);
    connect(ui->iconView, &TImageListView::openClicked, this, &ResultForm::onBtnOpenFinderClick);
    connect(ui->iconView, &TImageListView::deletedClicked, this, &ResultForm::onBtnDeletedClick);
    connect(ui->iconView, &TImageListView::groupIgnore, this, &ResultForm::onMenuIgnoreGroup);
    // Queued: the slot runs from the event loop after the sender returns, and so does
    // on_btn_delete_clicked's own emit of this signal.
    connect(ui->iconView, &TImageListView::groupDeleted, this, &ResultForm::onMenuDeleteGroup,
            Qt::QueuedConnection);
    connect(this, &ResultForm::onLoadProgress, ui->progressBar, &QProgressBar::setValue);

    // Started by cancelLocalDeletion once removal is under way; if the worker has not finished by
    // the timeout the window leaves the run. releaseLocalRun stops it when the run ends first.
    cancelGrace = new QTimer(this);
    cancelGrace->setSingleShot(true);
    connect(cancelGrace, &QTimer::timeout, this, [this] { leaveLocalDeletion(false); });

    // The count comes first, then the count with its bytes; when the bytes cannot be known the
    // sentence says so. Delete is enabled from one selected file on.
    selectedTotals = new SelectedTotals(this);
    connect(selectedTotals, &SelectedTotals::counted, this, [this](int count) {
        showSelectedCount(count);
        ui->btn_delete->setEnabled(count >= 1);
    });
    connect(selectedTotals, &SelectedTotals::ready, this, [this](int count, qlonglong bytes) {
        showSelected(count, bytes);
        ui->btn_delete->setEnabled(count >= 1);
    });
    connect(selectedTotals, &SelectedTotals::bytesUnknown, this, [this] { showFreedBytes(-1); });
    loader = new GroupLoader(this);
    // A chunk that arrives after Back, close or destruction set stopLoading is dropped before it
    // reaches the model.
    connect(loader, &GroupLoader::chunkLoaded, this,
            [this](const QList<GroupItem>& items, int files, qlonglong bytes, int progress) {
                if (stopLoading)
                    return;
                groupModel->appendGroups(items);
                onLoadComplated(files, bytes, progress);
            });

    ui->lineEdit->addAction(QIcon(QStringLiteral(":/resource/search.png")),
                            QLineEdit::LeadingPosition);
    ui->stackview_main->setCurrentIndex(0);
    ui->frame_top_img->hide();

    initMenu();
    setTitle();
    // Loading runs in the background; the delete button's menu is built while the chunks come in.
    loadAllGroupsAsync();
    initDelButtonMenu();
    QTimer::singleShot(0, this, &ResultForm::showInfoDialog);
}

// Loading and the preview decode are stopped first, so neither a chunk nor a picture arrives
// during the teardown. A running deletion is left with closing set, which updates only the store.
// The models and the category button group have no parent and are deleted here.
ResultForm::~ResultForm()
{
    log(QStringLiteral("~ResultForm()"));
    stopLoading = true;
    loader->stop();
    if (previewCancelled)
        *previewCancelled = true;
    // The select menu's actions were made without a parent and the menu does not own them, so each
    // is deleted here, last first.
    const QList<QAction*> actions = selectMenu->actions();
    for (auto it = actions.crbegin(); it != actions.crend(); ++it)
        delete *it;
    ui->chartView->chart()->removeAllSeries();
    leaveDeletionOnClose();
    delete selectMenu;
    delete categoryButtons;
    delete ui;
    delete groupModel;
    delete imageModel;
}

// Read from ScanOutcome on every call, not from cloudType.
bool ResultForm::isCloud() const
{
    return ScanOutcome::isCloud();
}

// The category buttons form one row: the ends get round corners, and the exclusive button group
// keeps exactly one category checked.
void ResultForm::initUI()
{
    ui->btn_over->setCornerMode(TRoundCornerButton::RoundAll);
    ui->btn_all->setCornerMode(TRoundCornerButton::RoundLeft);
    ui->btn_others->setCornerMode(TRoundCornerButton::RoundRight);
    ui->btn_over->update();
    ui->btn_all->update();
    ui->btn_others->update();

    FlatUI* flat = FlatUI::instance();
    flat->styleSlider(ui->horizontalSlider, QStringLiteral("#d0d0d0"), QStringLiteral("#3b99fc"),
                      QStringLiteral("#3b99fc"));
    flat->styleLineEdit(ui->lineEdit, QStringLiteral("#DCE4EC"), QStringLiteral("#3498DB"));
    flat->styleComboBox(ui->comboBox, QStringLiteral("#DCE4EC"), QStringLiteral("#3498DB"));
    // Not editable: typed text would become entries that are no sort order.
    ui->comboBox->setEditable(false);
    flat->styleProgressBar(ui->progressBar, QStringLiteral("#E8EDF2"), QStringLiteral("#3b99fc"));

    // Created without a parent; the destructor deletes it.
    categoryButtons = new QButtonGroup;
    categoryButtons->setExclusive(true);
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(ui->btn_over), static_cast<QAbstractButton*>(ui->btn_all),
          static_cast<QAbstractButton*>(ui->btn_document),
          static_cast<QAbstractButton*>(ui->btn_image),
          static_cast<QAbstractButton*>(ui->btn_videos),
          static_cast<QAbstractButton*>(ui->btn_archives),
          static_cast<QAbstractButton*>(ui->btn_music),
          static_cast<QAbstractButton*>(ui->btn_others)})
        categoryButtons->addButton(button);

    // The selector names the frame's object, so its children keep their own borders.
    ui->frame->setStyleSheet(QStringLiteral(
        "QFrame#frame{border:1px solid #c7c7c7;border-left: 0px ; border-right: 0px; }"));
}

void ResultForm::setTitle()
{
    setWindowTitle(productName);
}

// Resets the flags a previous load may have left. start returns the number of chunks, and the bar
// only shows when showsProgressBar says that many are worth it.
void ResultForm::loadAllGroupsAsync()
{
    stopLoading = false;
    loaded = false;
    const int chunks = loader->start(isCloud(), cloud);
    if (GroupLoader::showsProgressBar(chunks))
        ui->progressBar->show();
}

// Called once per chunk. Until progress is 100 only the counts and the bar change; at 100 the
// controls are enabled, loaded is set, groups are sorted, the totals are recounted in the
// background and the first group is selected when none is current.
void ResultForm::onLoadComplated(int selectCount, qlonglong selectSize, int progress)
{
    showSelected(selectCount, selectSize);
    ui->progressBar->setValue(progress);
    if (progress != 100)
        return;
    ui->progressBar->hide();
    ui->comboBox->setEnabled(true);
    ui->lineEdit->setEnabled(true);
    ui->iconView->setCheckEnabled(true);
    loaded = true;
    ui->btn_delete->setEnabled(selectCount >= 1);
    // Groups with the most checked files come first.
    groupModel->sortGroups(TImageModel::SortBySelected, Qt::DescendingOrder);
    updateSelectedAndSize();
    if (!ui->listView->currentIndex().isValid() && groupModel->rowCount() > 0)
        selectGroupRow(0);
}

void ResultForm::showSelected(int count, qint64 bytes)
{
    showSelectedCount(count);
    showFreedBytes(bytes);
}

// A negative size such as -1 from bytesUnknown hides lab_size and swaps the ending for a sentence
// of its own.
void ResultForm::showFreedBytes(qint64 bytes)
{
    // A size not known yet is no figure to put into the sentence: it gets a sentence of its own.
    const bool known = bytes >= 0;
    ui->lab_size->setVisible(known);
    if (known)
        ui->lab_size->setText(formatSize(bytes));
    ui->label_4->setText(known ? tr("of storage space will be freed up.")
                               : tr("How much storage space will be freed up is not known yet."));
}

void ResultForm::showSelectedCount(int count)
{
    // The current locale formats the figure, e.g. 1234 becomes "1,234" in English.
    ui->lab_select->setText(QLocale().toString(count));
    // The figure stands in its own label; the words after it agree with it.
    ui->label->setText(tr("file(s) selected.", nullptr, count));
}

// A rule that does not read files goes straight to ruleAnswers; one that does goes through
// startReading, which also gets a callback that logs when the files do not answer. The work and
// the answer are moved in both cases.
template <typename Work, typename Answer>
void ResultForm::startRule(int rule, Work work, Answer answer)
{
    if (!GroupItemAutoSelector::readsFiles(rule, isCloud() ? cloud : nullptr)) {
        ruleAnswers.start(this, std::move(work), std::move(answer));
        return;
    }
    ruleAnswers.startReading(this, std::move(work), std::move(answer), [rule] {
        log(QStringLiteral("Rule %1 waits for files that do not answer.").arg(rule));
    });
}

// The selection is copied under the read lock and the lock ends with the block, so SelectedTotals
// counts the copy without holding the store.
void ResultForm::updateSelectedAndSize()
{
    QHash<QString, QStringList> selected;
    {
        TFileData* store = TFileData::instance();
        RwLocker locker(store->lock, RwLocker::Read);
        selected = store->selected;
    }
    selectedTotals->start(selected, isCloud(), cloud);
}

// setItemSelected returns the group's new checked count. A caller that passes false for
// updateComplated can change several files and recount the totals once at the end.
void ResultForm::itemCheckedChanged(QString key, QString file, bool newValue, int groupIndex,
                                    bool updateComplated)
{
    Q_UNUSED(groupIndex)
    const int count = TFileData::instance()->setItemSelected(key, file, newValue);
    // By key: the row the file row remembers may hold another group after a sort or filter.
    groupModel->setGroupSelectedCount(key, count);
    if (updateComplated)
        updateSelectedAndSize();
}

// One store call for the whole batch, then one recount.
void ResultForm::groupChecksChanged(const QString& key, const QStringList& checked,
                                    const QStringList& unchecked)
{
    groupModel->setGroupSelectedCount(
        key, TFileData::instance()->setItemsSelected(key, checked, unchecked));
    updateSelectedAndSize();
}

// ClearAndSelect makes the row the only selected and current one, which fires
// groupSelectionChanged. A row past the end gives an invalid index and changes nothing.
void ResultForm::selectGroupRow(int row)
{
    const QModelIndex index = groupModel->index(row, 0);
    if (index.isValid())
        ui->listView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

// Collects the selected groups in selection order and skips those with no files. Their rows are
// built in parallel, each task writing only its own slot of built, and then joined into one list
// with a header per group.
void ResultForm::groupSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    std::vector<IndexFileGroup> records;
    const QModelIndexList indexes = ui->listView->selectionModel()->selectedIndexes();
    for (const QModelIndex& index : indexes) {
        IndexFileGroup record;
        record.files = index.data(TImageModel::FilesRole).toStringList();
        if (record.files.isEmpty())
            continue;
        record.key = index.data(TImageModel::KeyRole).toString();
        record.type = index.data(TImageModel::TypeRole).toInt();
        record.name = index.data(TImageModel::NameRole).toString();
        record.row = index.row();
        records.push_back(record);
    }

    // One slot per record and one index per record; the tasks share no other output.
    std::vector<QList<ImageItem>> built(records.size());
    std::vector<size_t> order(records.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const bool cloudResults = isCloud();
    const Nubilo* facade = cloud;
    // records, built and facade are captured by reference; the loop below reads built once this
    // returns.
    PoolTasks::blockingMap(order, [&](size_t i) {
        const IndexFileGroup& record = records[i];
        built[i] = ImageItemBuilder::build(record.key, record.files, record.row, record.type,
                                           cloudResults, facade);
    });

    QList<ImageItem> rows;
    QList<GroupHeader> headers;
    // Each header holds its group's first row and count: groups of 3 and 2 files give (0, 3) and
    // (3, 2). A group that built no rows gets no header and takes no rows.
    for (size_t i = 0; i < records.size(); ++i) {
        if (built[i].isEmpty())
            continue;
        headers << GroupHeader{records[i].key, records[i].name, int(rows.size()),
                               int(built[i].size())};
        rows << built[i];
    }
    imageModel->setImageItems(rows);
    ui->iconView->setGroupLayout(headers);
    // On the table page the current row goes to the first file, so the preview follows the new
    // group.
    if (ui->stackedWidget->currentIndex() == 1)
        ui->tableView->setCurrentIndex(imageModel->index(0, 0));
    // The slider returns to its minimum, which filterThreshold reads as no threshold.
    similaritySlider->setValue(similaritySlider->minimum());
}

// Keys keep the order in which they first appear, and first rows add up: rows A, A, B give (A, 0,
// 2) and (B, 2, 1). Rows of one key that are not next to each other are all counted into that
// key's one header.
QList<GroupHeader> ResultForm::rebuildGroupHeadersFromImageList(const QList<ImageItem>& images)
{
    log(QStringLiteral("rebuildGroupHeadersFromImageList. images count:[%1]").arg(images.size()));
    QStringList keys;
    QHash<QString, int> counts;
    QHash<QString, QString> names;
    for (const ImageItem& image : images) {
        // The name of the first row of a key stands for the group.
        if (!counts.contains(image.key)) {
            keys << image.key;
            names.insert(image.key, image.name);
        }
        ++counts[image.key];
    }
    QList<GroupHeader> headers;
    int firstRow = 0;
    for (const QString& key : std::as_const(keys)) {
        headers << GroupHeader{key, names.value(key), firstRow, counts.value(key)};
        firstRow += counts.value(key);
    }
    return headers;
}

// Returns to the list page, filters by category, sorts again by the combo box's role and the
// current order, then selects the first group or clears the pane.
void ResultForm::loadAllData(int type)
{
    log(QStringLiteral("loadAllData :%1").arg(type));
    ui->stackview_main->setCurrentIndex(0);
    groupModel->filterByType(type);
    groupModel->sortGroups(TImageModel::SortRole(ui->comboBox->currentIndex()), sortOrder);
    if (groupModel->rowCount() > 0)
        selectGroupRow(0);
    else
        showNoSelection();
}

// Each category button filters the group list through loadAllData with its own category value.
void ResultForm::on_btn_all_clicked()
{
    loadAllData(9);
}

void ResultForm::on_btn_document_clicked()
{
    loadAllData(CategoryDocument);
}

void ResultForm::on_btn_image_clicked()
{
    loadAllData(CategoryImage);
}

void ResultForm::on_btn_music_clicked()
{
    loadAllData(CategoryAudio);
}

void ResultForm::on_btn_videos_clicked()
{
    loadAllData(CategoryVideo);
}

void ResultForm::on_btn_archives_clicked()
{
    loadAllData(CategoryFolder);
}

void ResultForm::on_btn_packages_clicked()
{
    loadAllData(8);
}

void ResultForm::on_btn_others_clicked()
{
    loadAllData(CategoryOther);
}

// The group list filters again on every change of the text.
void ResultForm::on_lineEdit_textChanged(const QString& arg1)
{
    log(QStringLiteral("on_lineEdit_textChanged. Text :%1").arg(arg1));
    groupModel->filterByName(arg1);
    ui->lineEdit->setFocus();
}

// Each activation flips the order, even of the same entry: picking "size" twice sorts it one way,
// then the other.
void ResultForm::on_comboBox_activated(int index)
{
    sortOrder = sortOrder == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
    log(QStringLiteral("on_comboBox_activated. Index :%1").arg(index));
    groupModel->sortGroups(TImageModel::SortRole(index), sortOrder);
}

// Empties both the rows and the group headers, so no header is left pointing at rows that are
// gone, and shows the background picture.
void ResultForm::showNoSelection()
{
    imageModel->setImageItems({});
    ui->iconView->setGroupLayout({});
    ui->labImage->setPixmap(QPixmap(QStringLiteral(":/resource/") + noSelectionBgImage));
    ui->labImage->setAlignment(Qt::AlignCenter);
}

// Returns true, after warning, while chunks are still loading; every caller gives up when it does.
bool ResultForm::warnIfLoading()
{
    if (loaded)
        return false;
    TDialogs::warning(this, tr("Loading Data"), tr("Data is still loading, please wait..."));
    return true;
}

void ResultForm::on_horizontalSlider_valueChanged(int value)
{
    ui->iconView->setItemSize(value);
}

// The list and the grid share the icon view's page with different modes; only the grid uses the
// size slider.
void ResultForm::on_btn_right_list_clicked()
{
    log(QStringLiteral("on_btn_right_list_clicked"));
    ui->stackedWidget->setCurrentIndex(0);
    ui->horizontalSlider->hide();
    ui->iconView->setViewMode(TImageListView::DetailView);
}

void ResultForm::on_btn_right_grid_clicked()
{
    log(QStringLiteral("on_btn_right_grid_clicked"));
    ui->stackedWidget->setCurrentIndex(0);
    ui->iconView->setViewMode(TImageListView::IconView);
    ui->iconView->setItemSize(ui->horizontalSlider->value());
    ui->horizontalSlider->show();
}

// The table is set up on its first use only; it shows the same model on its own page.
void ResultForm::on_btn_right_flow_clicked()
{
    log(QStringLiteral("on_btn_right_flow_clicked"));
    ui->stackedWidget->setCurrentIndex(1);
    initTableView();
    const QModelIndex current = ui->iconView->currentIndex();
    // The file current in the grid stays current in the table; without one the first row is taken.
    ui->tableView->setCurrentIndex(current.isValid() ? current : imageModel->index(0, 0));
    ui->horizontalSlider->hide();
}

// Runs once, guarded by tableViewReady. It wires the delegate's hide and open buttons like the
// icon view's, sizes the columns, and creates the preview watcher and debounce timer, whose
// absence makes refreshPreview return early until now.
void ResultForm::initTableView()
{
    if (tableViewReady)
        return;
    log(QStringLiteral("initTableView"));
    auto* delegate = new TTableViewDelegate(ui->tableView);
    ui->tableView->setItemDelegate(delegate);
    connect(delegate, &TTableViewDelegate::hideClicked, this, &ResultForm::onBtnHideFileClick);
    connect(delegate, &TTableViewDelegate::openClicked, this, &ResultForm::onBtnOpenFinderClick);

    QTableView* table = ui->tableView;
    table->setShowGrid(false);
    table->setStyleSheet(
        QStringLiteral("QTableView{outline:none;}"
                       "QTableView::item:alternate:!selected { background:rgb(233, 248, 254) }"
                       "QTableView::item{background-color:rgb(255, 255, 255)}"
                       "QTableView::item:selected{background-color:#0078d7;color:#ffffff;}"));
    table->setAlternatingRowColors(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::AllEditTriggers);

    QHeaderView* header = table->horizontalHeader();
    header->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color:rgb(205,205,205); "
                       "padding-left: 4px; border: 0px solid 0; height:28; }"));
    header->hide();
    table->verticalHeader()->hide();
    header->setMinimumSectionSize(40);
    // Column 0 is fixed at 40 pixels, column 1 takes the rest of the width, and columns 2 to 5 fit
    // their contents.
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->resizeSection(0, 40);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    for (int column = 2; column <= 5; ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);

    // Disconnects every receiver from the selection model's signals, so the next connection is the
    // only one.
    table->selectionModel()->disconnect();
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResultForm::onTableViewSelectChanged);

    // On finish the pending path is cleared, so a later call no longer takes this decode as under
    // way, and the result is moved into previewPicture before it is shown.
    previewWatcher = new QFutureWatcher<PreviewPicture::Decoded>(this);
    connect(previewWatcher, &QFutureWatcher<PreviewPicture::Decoded>::finished, this, [this] {
        previewPendingPath.clear();
        previewPicture.take(previewWatcher->result());
        showPreview(previewPicture.image());
    });
    // Debounces resizes and splitter moves: each start restarts it, so only the last one in 150 ms
    // decodes.
    previewTimer = new QTimer(this);
    previewTimer->setSingleShot(true);
    connect(previewTimer, &QTimer::timeout, this, [this] { refreshPreview(true); });
    tableViewReady = true;
}

// A null image leaves the current picture in place. The image is scaled to the label's size with
// its aspect ratio kept.
void ResultForm::showPreview(const QImage& image)
{
    if (image.isNull())
        return;
    ui->labImage->setPixmap(QPixmap::fromImage(image).scaled(
        ui->labImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    ui->labImage->setAlignment(Qt::AlignCenter);
}

void ResultForm::onTableViewSelectChanged()
{
    refreshPreview(true);
    ui->tableView->viewport()->update();
}

// Keeps the table's preview in step with the current row and the label's size. A picture already
// held is shown at once, scaled; a decode starts only when needsDecode asks for one and no running
// decode of the same path covers the box; without decodeNow the decode waits for the timer.
void ResultForm::refreshPreview(bool decodeNow)
{
    // previewWatcher exists only once initTableView has run.
    if (!previewWatcher)
        return;
    const int row = ui->tableView->currentIndex().row();
    if (row < 0)
        return;
    const QString path = imageModel->index(row, 1).data(TImageModel::PathRole).toString();
    if (path.isEmpty())
        return;
    const QSize box = ui->labImage->size();
    // The same file in a new box: what is held is shown at once, scaled, while a sharper decode
    // may follow.
    if (path == previewPicture.path())
        showPreview(previewPicture.image());
    if (!previewPicture.needsDecode(path, box))
        return;
    // The decode under way gives what this box needs.
    if (previewWatcher->isRunning() && path == previewPendingPath &&
        previewPendingBox.width() >= box.width() && previewPendingBox.height() >= box.height())
        return;
    // A pending decode for the same path with box 400x300 covers a new box of 350x300 and is
    // waited for; 420x300 needs another decode, which without decodeNow is left to the timer.
    if (!decodeNow) {
        previewTimer->start(150);
        return;
    }
    log(QStringLiteral("onTableViewSelectChanged"));
    const int type = imageModel->index(row, 0).data(TImageModel::TypeRole).toInt();
    // While a new file decodes, the model's cached thumbnail stands in for it, if one is held.
    if (path != previewPicture.path()) {
        const QPixmap cached = imageModel->cachedPixmap(path);
        if (!cached.isNull() && cached.width() > 0)
            showPreview(cached.toImage());
    }
    // Watching the new task alone is enough for an older picture never to show; the GUI does
    // not wait for a decode it no longer needs.
    previewPendingPath = path;
    previewPendingBox = box;
    // The older decode is told to stop through its own flag; the new task gets a fresh flag, so
    // cancelling it later touches nothing else.
    if (previewCancelled)
        *previewCancelled = true;
    previewCancelled = std::make_shared<std::atomic_bool>(false);
    // The decoder is captured by copy, so the task never reads the window's member from the
    // loading pool.
    previewWatcher->setFuture(
        QtConcurrent::run(TaskPools::loading(), [decoder = previewDecoder, path, type, box,
                                                 cancelled = previewCancelled] {
            return decoder(path, type, box, *cancelled);
        }));
}

// Moves and resizes go through the debounce timer instead of decoding on each step.
void ResultForm::on_splitter_2_splitterMoved(int, int)
{
    refreshPreview(false);
}

void ResultForm::resizeEvent(QResizeEvent*)
{
    refreshPreview(false);
}

// The chart is recounted only when something changed since the last complete count.
void ResultForm::on_btn_over_clicked()
{
    log(QStringLiteral("on_btn_over_clicked"));
    if (statsStale)
        startAnalytics();
    ui->stackview_main->setCurrentIndex(1);
}

// The counter lets a chart that was started earlier tell that something changed while it was
// counting.
void ResultForm::markStatsStale()
{
    statsStale = true;
    ++statsChanges;
}

// Replaces any chart still counting with a new one that counts the statistics input. The store's
// group count is read under the read lock, for the log only.
void ResultForm::startAnalytics()
{
    const QHash<QString, QStringList> input = TPieChart::statisticsInput();
    int fileGroups = 0;
    {
        TFileData* store = TFileData::instance();
        RwLocker locker(store->lock, RwLocker::Read);
        fileGroups = int(store->groups.size());
    }
    log(QStringLiteral("startAnalytics :%1").arg(fileGroups));
    // A count of before answers no more.
    delete runningChart;
    auto* chart = new TPieChart(this);
    runningChart = chart;
    // With statsChanges at 5 when the count starts and a deletion raising it to 6 meanwhile, the
    // result is still drawn, but statsStale stays set and the next click on the overview counts
    // again.
    const quint64 changes = statsChanges;
    connect(chart, &TPieChart::statsReady, this,
            [this, changes](const FileCategoryStatsMap& result, int count, qlonglong totalSize,
                            bool complete) {
                bulidPieChart(result, count, totalSize, complete);
                // Fresh only when it counted everything, and nothing changed since it started.
                if (complete && changes == statsChanges)
                    statsStale = false;
            });
    chart->start(input, cloud, isCloud());
}

// Passes everything to CategoryDonut, which fills the chart, the info label and the centre label;
// complete goes through too.
void ResultForm::bulidPieChart(FileCategoryStatsMap result, int count, qlonglong totalSize,
                               bool complete)
{
    ui->chartView->setRenderHint(QPainter::Antialiasing);
    CategoryDonut::fill(ui->chartView->chart(), ui->chatinfo, ui->centerSizeLabel, result, count,
                        totalSize, complete);
}

// Shows nothing for a complete scan. Lost image features get their own message; every other kind
// of incomplete scan gets the memory and disk message.
void ResultForm::showInfoDialog()
{
    const ScanOutcome::Incomplete incomplete = ScanOutcome::takeIncompleteNote();
    if (incomplete == ScanOutcome::Incomplete::No)
        return;
    log(QStringLiteral("****************This scan is incomplete.*****************"));
    reportFeatureUsage(featureKeyIncompleteScan, QString());
    // HTML-escaped, since it goes into rich text both as a link target and as the link's text.
    const QString mail =
        makeUserSettings()
            ->value(QStringLiteral("SupportMail"), QStringLiteral("support@wexlor.com"))
            .toString()
            .toHtmlEscaped();
    if (incomplete == ScanOutcome::Incomplete::FeaturesLost) {
        TDialogs::information(
            nullptr, tr("Incomplete scan"),
            tr("<p>The scan could not complete the image matching: image features it had stored "
               "could not be read back, so some similar images may be missing from the "
               "results.</p><p>Please scan again.</p><p>Need help? Contact us at "
               "<a href=\"mailto:%1\">%1</a>.</p>")
                .arg(mail));
        return;
    }
    TDialogs::information(
        nullptr, tr("Incomplete scan"),
        tr("<p>The scan could not complete the image matching because of memory and disk space "
           "limits.</p><p>Please delete the duplicate files found so far, or select fewer "
           "folders, and scan again.</p><p>Make sure at least 1 GB of memory and 1 GB of free "
           "disk space are available.</p><p>Need help? Contact us at "
           "<a href=\"mailto:%1\">%1</a>.</p>")
            .arg(mail));
}

// Stops loading and any preview decode, removes every connection from the back button to this
// window, and tells the listener whether the results changed before closing.
void ResultForm::on_btnBack_clicked()
{
    log(QStringLiteral("on_btnBack_clicked"));
    stopLoading = true;
    loader->stop();
    if (previewCancelled)
        *previewCancelled = true;
    disconnect(ui->btnBack, nullptr, this, nullptr);
    emit updateWindows(resultsChanged);
    close();
}

void ResultForm::closeEvent(QCloseEvent* event)
{
    // A running deletion is left before anything else, so closing never waits on the worker.
    leaveDeletionOnClose();
    makeUserSettings()->setValue(QStringLiteral("ResultForm.size"), size());
    log(QStringLiteral("closeEvent."));
    on_btnBack_clicked();
    event->accept();
}

// The slider's minimum means no threshold: with a minimum of 80, 80 gives 0 and 85 gives 85.
int ResultForm::filterThreshold(int sliderValue, int sliderMinimum)
{
    return sliderValue <= sliderMinimum ? 0 : sliderValue;
}

// Static, so it can run on the work pool; the priority map is copied out of the preferences before
// use.
QStringList ResultForm::groupRuleFiles(const QStringList& files, int rule, Nubilo* cloud)
{
    // Folder priorities are a rule of their own; the general rule function knows nothing of them.
    if (rule == GroupItemAutoSelector::SelectByPriority) {
        const LKPriorityMap priorities = LKPreferences::instance()->selection->mapPriority;
        return GroupItemAutoSelector::selectByPriority(files, &priorities, cloud);
    }
    return GroupItemAutoSelector::autoSelect(files, rule, cloud, false);
}

// Builds the select menu, whose actions carry their rule numbers as data, and the filter menu with
// three checkable modes and a similarity slider panel.
void ResultForm::initMenu()
{
    selectMenu = new QMenu(this);
    selectMenu->setWindowFlags(selectMenu->windowFlags() | Qt::FramelessWindowHint);
    selectMenu->setObjectName(QStringLiteral("senMenu"));
    // The entry with -1 becomes a separator and gets no data.
    const QList<std::pair<QString, int>> rules{
        {tr("Select Newest"), 0},
        {tr("Select Oldest"), 1},
        {tr("Select by Filename"), 2},
        {tr("Select by Priority"), 3},
        {tr("Select high-resolution"), 4},
        {tr("Select low-resolution"), 5},
        {tr("Select high-quality"), 6},
        {tr("Select low-quality"), 7},
        {QString(), -1},
        {tr("Select All"), 8},
        {tr("Deselect"), 9},
    };
    for (const auto& [text, rule] : rules) {
        // No parent: the destructor deletes these actions itself.
        auto* action = new QAction(text);
        if (rule < 0)
            action->setSeparator(true);
        else
            action->setData(rule);
        connect(action, &QAction::triggered, this, &ResultForm::onTaskContextMenuEvent);
        selectMenu->addAction(action);
    }
    ui->btnMenu->setMenu(selectMenu);

    filterMenu = new QMenu(this);
    filterMenu->setWindowFlags(filterMenu->windowFlags() | Qt::FramelessWindowHint);
    filterMenu->setObjectName(QStringLiteral("filterMenu"));
    const QList<std::pair<QString, int>> modes{{tr("Show Only Duplicate Files"), 0},
                                               {tr("Show Only Selected Files"), 1},
                                               {tr("Show All Files"), 2}};
    for (const auto& [text, mode] : modes) {
        QAction* action = filterMenu->addAction(text);
        action->setData(mode);
        action->setCheckable(true);
        // "Show All Files", mode 2, starts checked.
        action->setChecked(mode == 2);
        connect(action, &QAction::triggered, this, &ResultForm::onTaskFilterMenuEvent);
    }
    filterMenu->addSeparator();

    auto* panel = new QWidget(filterMenu);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(30, 4, 10, 4);
    panel->setStyleSheet(
        QStringLiteral("QLabel{font-size:9pt;} QSlider{margin-top:4px;margin-bottom:4px;}"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Similarity"), panel));
    row->addStretch();
    auto* valueLabel = new QLabel(panel);
    valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valueLabel->setMinimumWidth(30);
    row->addWidget(valueLabel);
    column->addLayout(row);
    similaritySlider = new QSlider(Qt::Horizontal, panel);
    FlatUI::instance()->styleSlider(similaritySlider, QStringLiteral("#d0d0d0"),
                                    QStringLiteral("#3b99fc"), QStringLiteral("#3b99fc"));
    // The slider runs from the similarity percent in the preferences up to 100 and starts at the
    // bottom, where filterThreshold gives no threshold.
    const int threshold = LKPreferences::instance()->general->similarityPercent();
    similaritySlider->setRange(threshold, 100);
    similaritySlider->setValue(threshold);
    valueLabel->setText(QString::number(similaritySlider->value()));
    column->addWidget(similaritySlider);
    connect(similaritySlider, &QSlider::valueChanged, valueLabel,
            [valueLabel](int value) { valueLabel->setText(QString::number(value)); });
    // The filter is applied only when the slider is let go, not on each step, with whichever mode
    // is checked; with none checked it is mode 2.
    connect(
        similaritySlider, &QSlider::sliderReleased, this,
        [this] {
            int mode = 2;
            const auto actions = filterMenu->actions();
            for (QAction* action : actions)
                if (action->isCheckable() && action->isChecked())
                    mode = action->data().toInt();
            onTaskFilter(similaritySlider->value(), mode);
        },
        Qt::DirectConnection);
    auto* panelAction = new QWidgetAction(filterMenu);
    panelAction->setDefaultWidget(panel);
    filterMenu->addAction(panelAction);
    ui->btnFilterMenu->setMenu(filterMenu);
}

// Applies a select-menu rule to the groups shown in the file pane. The rule is chosen off the GUI
// thread and written back here.
void ResultForm::onTaskContextMenuEvent()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    // The rule number travels in the action's data.
    const int rule = action->data().toInt();
    log(QStringLiteral("onTaskContextMenuEvent. Role :%1").arg(rule));
    if (warnIfLoading())
        return;
    // Chosen on the work pool (a rule may read the pictures' sizes), written here.
    const QList<std::pair<QString, QStringList>> pairs = imageModel->imageGroupPairs();
    // Copied only for the priority rule; other rules get an empty map.
    QMap<QString, int> priorities;
    if (rule == GroupItemAutoSelector::SelectByPriority)
        priorities = LKPreferences::instance()->selection->mapPriority;
    // The groups and files are copied before the work starts, so the work never reads the model;
    // the work also gets the Stale token.
    startRule(
        rule,
        [pairs, rule, priorities,
         facade = isCloud() ? cloud : nullptr](const LatestAnswer::Stale& stale) {
            return GroupItemAutoSelector::selectionsFor(pairs,
                                                        GroupItemAutoSelector::AutoSelectRule(rule),
                                                        priorities, facade, false, stale);
        },
        [this](const GroupItemAutoSelector::Selections& selections) {
            // Store first, then the counts of the selected group rows, the check boxes and the
            // totals.
            GroupItemAutoSelector::storeSelections(selections);
            groupModel->refreshSelectedCounts(ui->listView->selectionModel()->selectedIndexes());
            imageModel->refreshCheckedStates();
            updateSelectedAndSize();
        });
}

// Exclusivity by hand: every checkable mode is unchecked, then the chosen one is checked. The
// slider panel's action is not checkable and is left alone.
void ResultForm::onTaskFilterMenuEvent()
{
    auto* chosen = qobject_cast<QAction*>(sender());
    if (!chosen)
        return;
    const auto actions = filterMenu->actions();
    for (QAction* action : actions)
        if (action->isCheckable())
            action->setChecked(false);
    chosen->setChecked(true);
    onTaskFilter(similaritySlider->value(), chosen->data().toInt());
}

// Filters the file rows by mode and similarity, then rebuilds the headers, since rows may have
// gone or come back.
void ResultForm::onTaskFilter(int value, int mode)
{
    log(QStringLiteral("onTaskFilter. Role :%1").arg(mode));
    if (warnIfLoading())
        return;
    imageModel->filterByShow(mode, filterThreshold(value, similaritySlider->minimum()));
    refreshGridHeaders();
}

void ResultForm::refreshGridHeaders()
{
    // Whatever the view: the detail view keeps no headers of its own, and headers left stale
    // there would send the grid's group check box to another group's rows.
    QList<ImageItem> rows;
    // Only the key and name of each row are read; rebuildGroupHeadersFromImageList needs nothing
    // else.
    for (int row = 0; row < imageModel->rowCount(); ++row) {
        const QModelIndex index = imageModel->index(row, 0);
        ImageItem item;
        item.key = index.data(TImageModel::KeyRole).toString();
        item.name = index.data(TImageModel::NameRole).toString();
        rows << item;
    }
    ui->iconView->setGroupLayout(rebuildGroupHeadersFromImageList(rows));
    ui->iconView->viewport()->update();
}

namespace {
// Paths and other outside text are shown as they are, never read as markup.
QString plain(const QString& text)
{
    // Escapes markup and keeps the line breaks, so a name holding "<" shows as it is.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}
} // namespace

// The order of the checks matters. A file kept under a hidden name gets the plain text from a
// second call, which has no keptAs, followed by where the file lies. Reasons about the Trash and
// the system come before the bare codes.
QString ResultForm::deleteErrorText(int code, int error, const QString& keptAs)
{
    // The user's file is out of sight: where it lies is said whatever else is.
    if (!keptAs.isEmpty())
        return deleteErrorText(code, error) + QLatin1Char(' ') +
               tr("It lies under a hidden name, %1, until the program puts it back.").arg(keptAs);
    // The system's refusal there concerns the drive's top, on which the user may have no right
    // at all, not the file.
    if (code == TFileDeleter::NoTrash)
        return tr("The drive it is on has no Trash that this program may use.");
    // Only the Trash's own folders can be in the way of a move into it.
    if (code == TFileDeleter::TrashFailed && error == ENOTDIR)
        return tr("Moving it to the Trash failed: your Trash folder, or one of its folders, is a "
                  "file or a link instead of a folder.");
    // Not the file compared, found so only once it was aside: why it is not back is what counts.
    if (code == TFileDeleter::Changed)
        return tr("It changed after it was compared, and could not be given its name back: %1.")
            .arg(SystemErrorText::reason(error));
    // The system's own cause, in the user's words, where the system gave one.
    if (error != 0) {
        // An error number beats the bare code: TrashFailed with an error gives "Moving it to the
        // Trash failed: " and the system's reason.
        const QString reason = SystemErrorText::reason(error);
        switch (code) {
        case TFileDeleter::TrashFailed:
            return tr("Moving it to the Trash failed: %1.").arg(reason);
        case TFileDeleter::MoveFailed:
            return tr("Moving it failed: %1.").arg(reason);
        default:
            return tr("Deleting it failed: %1.").arg(reason);
        }
    }
    // Without an error number, the code alone picks the text.
    switch (code) {
    case 1:
        return tr("The file was not found.");
    case TFileDeleter::NotAFile:
        return tr("The item is not a file.");
    case TFileDeleter::NotAFolder:
        return tr("The item is not a directory.");
    case 4:
        return tr("The file type is unsupported.");
    case TFileDeleter::TrashFailed:
        return tr("Failed to move the file to the Trash.");
    case TFileDeleter::MoveFailed:
        return tr("Failed to move the file.");
    case 7:
        return tr("Permission denied. Please check the file's access rights.");
    case 8:
        return tr("The file is currently in use and cannot be deleted.");
    case TFileDeleter::NotOwned:
        return tr("The file belongs to another user. In your Trash its owner could not reach it.");
    case TFileDeleter::HoldsMount:
        return tr("Another file system is mounted in the folder, so the folder stays with all it "
                  "holds.");
    case TFileDeleter::Protected:
        return tr("This folder is never deleted: it is the root of a file system, your home "
                  "folder or the program's data folder, or holds one of them.");
    default:
        return tr("An unknown error occurred while deleting the file.");
    }
}

// Maps the removal preference to a method and a target: permanent gives 1, move to a folder gives
// 2 with the chosen folder, anything else gives 0 with no target.
ResultForm::RemovalMode ResultForm::deleteMode() const
{
    const LKIgnoreListPreferences* prefs = LKPreferences::instance()->ignoreList;
    switch (prefs->RemovealMethod) {
    case LKIgnoreListPreferences::removePermanently:
        return {1, QString()};
    case LKIgnoreListPreferences::moveToFolder:
        return {2, prefs->TrashFolder};
    default:
        return {0, QString()};
    }
}

// 1 begins the deletion marker and any other value ends it; the same value is stored as
// deleteException in the preferences and saved.
void ResultForm::setDeletionMarker(int value)
{
    if (value == 1)
        DeletionMarker::begin();
    else
        DeletionMarker::end();
    LKPreferences* prefs = LKPreferences::instance();
    prefs->ignoreList->deleteException = value;
    prefs->save();
}

// A local run, an open progress dialog or a cloud request counts as running; each delete entry
// point returns while it does.
bool ResultForm::deletionRunning() const
{
    return localRun || progressDialog || cloudDeleting;
}

// Recounts the totals, marks the chart stale, and records the change that on_btnBack_clicked
// reports.
void ResultForm::refreshAfterChange()
{
    updateSelectedAndSize();
    markStatsStale();
    resultsChanged = true;
}

// Only when the removal left no group selected: the one above the previous row is chosen, so row 3
// gives row 2, and row 0 stays row 0.
void ResultForm::afterRemovalSelection(int previousRow)
{
    if (!ui->listView->selectionModel()->selectedIndexes().isEmpty())
        return;
    selectGroupRow(std::max(previousRow - 1, 0));
}

// Builds each selected group's copies with DeletionCheck::copiesOf and lets the worker's static
// check count the groups that would lose every copy.
bool ResultForm::confirmEveryCopy(const QHash<QString, QStringList>& selected,
                                  const QStringList& keys)
{
    // A group's copies (or folders), never its similar pictures: a picture that stays keeps no
    // copy. Nor does one that cannot stay (DeletionCheck::canStay).
    QHash<QString, QStringList> copies;
    TFileData* store = TFileData::instance();
    for (const QString& key : keys)
        copies.insert(key, DeletionCheck::copiesOf(key, store->groupFiles(key)));
    return askEveryCopy(TImageDeleteWorker::groupsLosingEveryCopy(copies, selected));
}

// No groups losing every copy means yes without a question. The question defaults to No.
bool ResultForm::askEveryCopy(int lost)
{
    if (lost == 0)
        return true;
    return TDialogs::question(
               this, productName,
               tr("In %n group(s) every copy that can stay is selected: none is left, or only "
                  "copies in the Trash, another user's, where another user may remove them or in "
                  "a folder the system clears, which may go at any time. Are you sure you want "
                  "to delete them?",
                  nullptr, lost),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

// Defaults to No, so only an explicit Yes deletes permanently.
bool ResultForm::confirmPermanent()
{
    return TDialogs::question(
               this, productName,
               QCoreApplication::translate(
                   "GLanguage",
                   "The selected files will be permanently deleted, are you sure to delete?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

// Returns true, after warning, while LeftRemovals still holds a deletion that was left and may
// remove something. Control characters in the path are escaped and it is shown as plain text.
bool ResultForm::refuseUnended()
{
    const QString going = LeftRemovals::anyInHand();
    if (going.isEmpty())
        return false;
    log(QStringLiteral("Refused to delete: a left deletion may still remove %1").arg(going));
    TDialogs::warning(this, tr("Warning"),
                      plain(tr("An earlier deletion that was stopped has not ended yet and may "
                               "still remove %1. Nothing can be deleted until it has ended; try "
                               "again later.")
                                .arg(escapeControls(going))));
    return true;
}

// The three removal methods form an exclusive, checkable group. Picking one saves it and starts a
// deletion at once.
void ResultForm::initDelButtonMenu()
{
    auto* menu = new QMenu(this);
    menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint);
    menu->setObjectName(QStringLiteral("delMenu"));
    const QString checkPicture = QStringLiteral(":/resource/check.svg");
    // Without the picture checkIcon stays empty and the checked action shows no mark.
    if (QFile::exists(checkPicture))
        checkIcon = QIcon(checkPicture);
    deleteActionGroup = new QActionGroup(this);
    deleteActionGroup->setExclusive(true);
    moveToTrashAction = new QAction(tr("Move to Trash"), this);
    removePermanentlyAction = new QAction(tr("Remove permanently"), this);
    moveToFolderAction = new QAction(tr("Move to Folder"), this);
    for (QAction* action : {moveToTrashAction, removePermanentlyAction, moveToFolderAction}) {
        action->setCheckable(true);
        deleteActionGroup->addAction(action);
        menu->addAction(action);
    }
    int method = deleteMode().method;
    // Cloud results allow only the Trash, whatever the preference says.
    if (isCloud()) {
        removePermanentlyAction->setEnabled(false);
        moveToFolderAction->setEnabled(false);
        method = 0;
    }
    setActiveDeleteAction(method == 0   ? moveToTrashAction
                          : method == 1 ? removePermanentlyAction
                                        : moveToFolderAction);

    // Saves the method, marks the action and deletes right away with it.
    const auto choose = [this](QAction* action, LKIgnoreListPreferences::LKRemovalMethod method) {
        LKPreferences::instance()->ignoreList->RemovealMethod = method;
        LKPreferences::instance()->save();
        setActiveDeleteAction(action);
        on_btn_delete_clicked();
    };
    connect(moveToTrashAction, &QAction::triggered, this,
            [this, choose] { choose(moveToTrashAction, LKIgnoreListPreferences::moveToTrash); });
    connect(removePermanentlyAction, &QAction::triggered, this, [this, choose] {
        choose(removePermanentlyAction, LKIgnoreListPreferences::removePermanently);
    });
    connect(moveToFolderAction, &QAction::triggered, this, [this] {
        LKIgnoreListPreferences* prefs = LKPreferences::instance()->ignoreList;
        // A folder that does not answer a look in time is asked for again, as one gone.
        if (prefs->TrashFolder.isEmpty() ||
            !FolderLook::look(prefs->TrashFolder, TDialogs::startLookMs).exists) {
            // The folder is kept as chosen: a link stays a link, and later moves go through it.
            const QString folder = TDialogs::existingDirectory(
                this, tr("Select Folder"),
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                QFileDialog::DontResolveSymlinks);
            // A cancelled folder choice puts the mark back on the action active before, since the
            // exclusive group has already checked the clicked one.
            if (folder.isEmpty()) {
                setActiveDeleteAction(activeDeleteAction);
                return;
            }
            // Only a newly chosen folder replaces the stored one; one that still exists is kept.
            prefs->TrashFolder = folder;
        }
        prefs->RemovealMethod = LKIgnoreListPreferences::moveToFolder;
        setActiveDeleteAction(moveToFolderAction);
        on_btn_delete_clicked();
    });
    ui->btn_delete->setDropMenu(menu);
}

// Unchecks the old action and clears its icon, then checks the new one and gives it the icon.
// Passing the action already active just marks it again.
void ResultForm::setActiveDeleteAction(QAction* newAction)
{
    if (activeDeleteAction && activeDeleteAction != newAction) {
        activeDeleteAction->setChecked(false);
        activeDeleteAction->setIcon(QIcon());
    }
    if (newAction) {
        newAction->setChecked(true);
        newAction->setIcon(checkIcon);
    }
    activeDeleteAction = newAction;
}

// Path and key are read before the row goes, since the index is no longer valid once it has. The
// view rows, headers, group list, store and group count are updated in that order.
void ResultForm::removeFileRow(const QModelIndex& index)
{
    const QString path = index.data(TImageModel::PathRole).toString();
    const QString key = index.data(TImageModel::KeyRole).toString();
    imageModel->removeRows(index.row(), 1);
    refreshGridHeaders();
    groupModel->removeFileFromGroup(key, path);
    TFileData* store = TFileData::instance();
    store->removeItem(key, path);
    groupModel->setGroupSelectedCount(key, store->selectedCount(key));
    ui->listView->viewport()->update();
}

// Adds the file to the ignore list (in its cloud entry form for cloud results) and takes it out of
// the results; the current group row is read before the removal changes it.
void ResultForm::onBtnHideFileClick(QModelIndex index)
{
    if (!index.isValid() || warnIfLoading())
        return;
    const QString path = index.data(TImageModel::PathRole).toString();
    log(QStringLiteral("onBtnHideFileClick. file:[%1]").arg(path));
    const int previousRow = ui->listView->currentIndex().row();
    LKPreferences::instance()->ignoreList->addIgnorePaths({ignoreEntryOf(path)});
    removeFileRow(index);
    refreshAfterChange();
    afterRemovalSelection(previousRow);
}

// One file's delete. Cloud files go to the cloud with no question; local ones are refused while a
// left deletion is unended, and only permanent deletion asks first.
void ResultForm::onBtnDeletedClick(QModelIndex index)
{
    if (!index.isValid() || warnIfLoading() || deletionRunning())
        return;
    const QString path = index.data(TImageModel::PathRole).toString();
    const RemovalMode mode = deleteMode();
    log(QStringLiteral("onBtnDeletedClick. DeleteMode:%1. Remove Path:%2. File:%3")
            .arg(mode.method)
            .arg(mode.target, path));
    const QString key = index.data(TImageModel::KeyRole).toString();
    if (isCloud()) {
        deleteCloudFile(key, path);
        return;
    }
    // A refusal or a No returns before anything is handed over.
    if (refuseUnended() || (mode.method == TFileDeleter::Permanent && !confirmPermanent()))
        return;
    deleteFromGroup(Road::Single, key, {path});
}

// Ignores a whole group: its rows leave the pane and the group list, every member path and folder
// goes onto the ignore list, and the group leaves the store.
void ResultForm::onMenuIgnoreGroup(QString key, int row, int count)
{
    Q_UNUSED(row)
    Q_UNUSED(count)
    log(QStringLiteral("onMenuIgnoreGroup"));
    // The loop runs from the last row down, so a removal never moves a row still to be visited.
    if (warnIfLoading())
        return;
    // The group's rows by key: a row range handed over earlier may have shifted meanwhile.
    for (int r = imageModel->rowCount() - 1; r >= 0; --r)
        if (imageModel->index(r, 0).data(TImageModel::KeyRole).toString() == key)
            imageModel->removeRows(r, 1);
    refreshGridHeaders();
    // Read after the file rows go, but before the group row is removed.
    const int previousRow = ui->listView->currentIndex().row();
    groupModel->removeGroup(key);
    ui->listView->viewport()->update();

    // Members and the folders of a folder group, each listed once.
    TFileData* store = TFileData::instance();
    QStringList files = store->memberPaths(key);
    {
        RwLocker locker(store->lock, RwLocker::Read);
        for (const DirGroupEntry& folder : store->dirGroups.value(key))
            if (!files.contains(folder.folderPath))
                files << folder.folderPath;
    }
    if (isCloud())
        for (QString& file : files)
            file = ignoreEntryOf(file);
    // The group's entries go under the store's write lock, all three maps together.
    LKPreferences::instance()->ignoreList->addIgnorePaths(files);
    {
        RwLocker locker(store->lock, RwLocker::Write);
        store->groups.remove(key);
        store->dirGroups.remove(key);
        store->selected.remove(key);
    }
    refreshAfterChange();
    afterRemovalSelection(previousRow);
}

// Deletes the checked files of one group, as far as the filter shows them; the cloud gets the
// group at once, locally it goes through deleteFromGroup on the group road.
void ResultForm::onMenuDeleteGroup(QString key, int row, int count)
{
    Q_UNUSED(row)
    if (key.isEmpty() || count < 1 || warnIfLoading() || deletionRunning())
        return;
    TFileData* store = TFileData::instance();
    // What the user chose and sees: a file the filter hides stays, whatever its check.
    const QStringList selected = shownSelection(key, store->selectedFiles(key));
    // With every checked file hidden by the filter nothing is handed over.
    if (selected.isEmpty()) {
        TDialogs::warning(this, tr("No selected"), tr("The current group has no selected files."));
        return;
    }
    const RemovalMode mode = deleteMode();
    // Cloud deletion asks twice: the cloud's own question, then the every-copy question for this
    // group.
    if (isCloud()) {
        if (!confirmCloud() || !confirmEveryCopy({{key, selected}}, {key}))
            return;
        deleteCloudGroup(key, selected);
        return;
    }
    if (refuseUnended() || (mode.method == TFileDeleter::Permanent && !confirmPermanent()))
        return;
    log(QStringLiteral("onMenuDeleteGroup. DeleteMode:%1. Remove Path:%2. files:[%3]")
            .arg(mode.method)
            .arg(mode.target)
            .arg(selected.size()));
    deleteFromGroup(Road::Group, key, selected);
}

// The whole group goes as files or as folders depending on the kind of group, with the chosen
// members as the selection; total is the chosen count.
void ResultForm::deleteFromGroup(Road road, const QString& key, const QStringList& chosen)
{
    // Each file is judged against the group as it is then, without the files gone before it.
    TFileData* store = TFileData::instance();
    const QHash<QString, QStringList> group{{key, store->groupFiles(key)}};
    const QHash<QString, QStringList> choice{{key, chosen}};
    if (store->isFolderGroup(key))
        startLocalDeletion(road, {}, group, choice, int(chosen.size()));
    else
        startLocalDeletion(road, group, {}, choice, int(chosen.size()));
}

// Returns the checked files of one group that the pane shows, in row order: checked a, b, c with
// only a and c shown gives [a, c].
QStringList ResultForm::shownSelection(const QString& key, const QStringList& selected) const
{
    QSet<QString> chosen(selected.cbegin(), selected.cend());
    QStringList shown;
    for (int r = 0; r < imageModel->rowCount(); ++r) {
        const QModelIndex index = imageModel->index(r, 0);
        if (index.data(TImageModel::KeyRole).toString() != key)
            continue;
        // The row holds the file itself: a real name that looks like an entry stays as it is.
        const QString path = index.data(TImageModel::PathRole).toString();
        // Taken out once listed: a file on two rows of the group is listed once.
        if (chosen.remove(path))
            shown << path;
    }
    return shown;
}

// Deletes every checked file that the filter shows, over all groups. One checked group that is
// also the pane's first goes through the group road; the rest go to the cloud or to a bulk local
// run.
void ResultForm::on_btn_delete_clicked()
{
    if (deletionRunning())
        return;
    // Checks, groups and the folder paths of folder groups are copied under one read lock, so they
    // agree with each other.
    TFileData* store = TFileData::instance();
    QHash<QString, QStringList> selected;
    QHash<QString, QStringList> files;
    QHash<QString, QStringList> dirs;
    {
        RwLocker locker(store->lock, RwLocker::Read);
        selected = store->selected;
        files = store->groups;
        for (auto it = store->dirGroups.cbegin(); it != store->dirGroups.cend(); ++it) {
            QStringList paths;
            for (const DirGroupEntry& folder : it.value())
                paths << folder.folderPath;
            dirs.insert(it.key(), paths);
        }
    }
    // Hidden files leave selected and wait in heldBack; the total counts only what will be handed
    // over.
    holdBackFilteredOut(selected);
    int total = 0;
    for (const QStringList& list : std::as_const(selected))
        total += int(list.size());
    if (total == 0) {
        TDialogs::warning(this, tr("Warning"), tr("No Selected Files!"));
        return;
    }
    // The loading warning comes after the empty check, so nothing checked means "No Selected
    // Files" even while loading.
    if (warnIfLoading())
        return;
    // A single checked group that is the pane's first goes to onMenuDeleteGroup, through the
    // queued signal when the icon view has its layout.
    if (selected.size() == 1 &&
        selected.cbegin().key() == imageModel->index(0, 0).data(TImageModel::KeyRole).toString()) {
        const QString key = selected.cbegin().key();
        if (const GroupLayout* group = ui->iconView->groupLayoutFor(key))
            emit ui->iconView->groupDeleted(key, group->firstRow, group->count);
        else
            onMenuDeleteGroup(key, 0, 1);
        return;
    }

    if (isCloud()) {
        if (!confirmCloud() || !confirmEveryCopy(selected, selected.keys()))
            return;
        deleteAllCloud(files, selected, total);
        return;
    }
    if (refuseUnended())
        return;
    // Permanent and Trash removals ask first; a move to a folder asks nothing.
    const RemovalMode mode = deleteMode();
    QString question;
    if (mode.method == TFileDeleter::Permanent)
        question = QCoreApplication::translate(
            "GLanguage", "The selected files will be permanently deleted, are you sure to delete?");
    else if (mode.method == TFileDeleter::RecycleBin)
        question = QCoreApplication::translate(
            "GLanguage", "Selected files will be moved to the Trash. A file that cannot be "
                         "moved to the Trash stays where it is. Are you sure you want to delete "
                         "them?");
    if (!question.isEmpty() &&
        TDialogs::question(this, productName, question, QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::No) != QMessageBox::Yes)
        return;
    log(QStringLiteral("on_btn_delete_clicked. DeleteMode:%1. Remove Path:%2. files.count:[%3]")
            .arg(mode.method)
            .arg(mode.target)
            .arg(total));
    startLocalDeletion(Road::Bulk, files, dirs, selected, total);
}

// Starts a local deletion on a new thread: a new LocalRun replaces localRun, the worker gets the
// groups, folders, selection and method, and reports reach the window only through the run's scope
// object. The flow is: thread start, every-copy check, localCopiesChecked, queued doDelete,
// reports, finished.
void ResultForm::startLocalDeletion(Road road, const QHash<QString, QStringList>& files,
                                    const QHash<QString, QStringList>& dirs,
                                    const QHash<QString, QStringList>& selected, int total)
{
    const RemovalMode mode = deleteMode();
    localRun = std::make_unique<LocalRun>();
    LocalRun* run = localRun.get();
    run->id = ++localRuns;
    run->road = road;
    run->total = total;
    // The single and group roads hand over exactly one group.
    if (road != Road::Bulk) {
        run->key = selected.cbegin().key();
        run->chosen = selected.cbegin().value();
    }
    // No parent: once the window lets it go it ends on its own, and a running thread must
    // never be destroyed with a window that closes meanwhile.
    run->thread = new QThread;
    run->worker = new TImageDeleteWorker;
    run->ledger = run->worker->ledger;
    run->worker->files = files;
    run->worker->dirs = dirs;
    run->worker->selected = selected;
    run->worker->deleteMode = mode.method;
    run->worker->targetFolder = mode.target;
    // Before the thread starts, so checkEveryCopy already runs there.
    run->worker->moveToThread(run->thread);
    // The scope is the receiver of every report; deleting it in releaseLocalRun cuts them all at
    // once.
    run->scope = new QObject(this);

    const int id = run->id;
    // Every lambda below checks currentRun(id), so a report from a run already released does
    // nothing.
    connect(run->thread, &QThread::started, run->worker, &TImageDeleteWorker::checkEveryCopy);
    connect(run->worker, &TImageDeleteWorker::everyCopyChecked, run->scope, [this, id](int lost) {
        if (currentRun(id))
            localCopiesChecked(lost);
    });
    // The folders of every folder group, used to tell a failed folder from a failed file in the
    // failure list.
    QSet<QString> folders;
    for (const QStringList& group : dirs)
        folders.unite(QSet<QString>(group.cbegin(), group.cend()));
    const auto kindOf = [folders](const QString& path) {
        return folders.contains(path) ? DeleteFailures::Kind::Folder : DeleteFailures::Kind::File;
    };
    // Records the failure for the bulk message and keeps the last reason for the single road's
    // message.
    const auto stayed = [this, id](const QString& path, const QString& reason,
                                   DeleteFailures::Kind kind) {
        if (LocalRun* current = currentRun(id)) {
            bulkFailures.add(path, reason, kind);
            current->reason = reason;
        }
    };
    connect(run->worker, &TImageDeleteWorker::deletionSkipped, run->scope,
            [stayed, kindOf](const QString& path, const QString& reason) {
                stayed(path, reason, kindOf(path));
            });
    connect(run->worker, &TImageDeleteWorker::deletionFailed, run->scope,
            [stayed, kindOf](const QString& path, int code, int error, const QString& keptAs) {
                stayed(path, deleteErrorText(code, error, keptAs), kindOf(path));
            });
    connect(run->worker, &TImageDeleteWorker::notGivenBack, run->scope,
            [this, id](const QString& text) {
                if (LocalRun* current = currentRun(id))
                    current->notGivenBack = text;
            });
    connect(run->worker, &TImageDeleteWorker::keptInPart, run->scope,
            [stayed](const QString& path, const QString& reason) {
                stayed(path, reason, DeleteFailures::Kind::FolderInPart);
            });
    // Ended from its own thread: nothing that runs here is waited for.
    connect(run->worker, &TImageDeleteWorker::finished, run->thread, &QThread::quit,
            Qt::DirectConnection);
    // The window's side of finished; the thread's side above ends the thread.
    connect(run->worker, &TImageDeleteWorker::finished, run->scope,
            [this, id](const QHash<QString, QStringList>& left,
                       const QHash<QString, QStringList>& leftDirs,
                       const QHash<QString, QStringList>& chosen) {
                if (currentRun(id))
                    localDeletionFinished(left, leftDirs, chosen);
            });
    // The worker is deleted only after its thread has ended.
    connect(run->thread, &QThread::finished, run->worker, &QObject::deleteLater);

    // A cancel or the failures of an earlier run must not carry into this one.
    bulkCancelled = false;
    bulkFailures.clear();
    setDeletionMarker(1);
    // Before the thread starts, so the progress connection exists before the first report.
    showLocalProgress();
    run->thread->start();
}

// The run by id, or null once it was released or replaced.
ResultForm::LocalRun* ResultForm::currentRun(int id) const
{
    return localRun && localRun->id == id ? localRun.get() : nullptr;
}

// A new dialog each time: closeDeleteProgress deletes the old one, so the progress and cancel
// connections are made again.
void ResultForm::showLocalProgress()
{
    showDeleteProgress(localRun->total);
    connect(localRun->worker, &TImageDeleteWorker::progressChanged, progressDialog.data(),
            &QProgressDialog::setValue);
    connect(progressDialog.data(), &CustomProgressDialog::customCancelClicked, this,
            &ResultForm::cancelLocalDeletion);
}

// Runs after the worker's every-copy check and before anything is removed. A cancel during the
// check leaves the run; a note about files not given back is shown first; groups losing every copy
// are asked about; only then is removal queued to the worker.
void ResultForm::localCopiesChecked(int lost)
{
    if (bulkCancelled) {
        leaveLocalDeletion(false);
        return;
    }
    if (!localRun->notGivenBack.isEmpty()) {
        // Said before anything more goes, with nothing else on the screen.
        closeDeleteProgress();
        const int id = localRun->id;
        TDialogs::warning(this, LeftAsides::title(), localRun->notGivenBack);
        // The run may have been released while the warning was up; then nothing more is done.
        if (!currentRun(id))
            return;
        if (bulkCancelled) {
            leaveLocalDeletion(false);
            return;
        }
        // The progress comes back here only when no question follows; otherwise it comes back
        // after the question.
        if (lost == 0)
            showLocalProgress();
    }
    if (lost > 0) {
        // Asked with nothing else on the screen; the window may close while it is.
        closeDeleteProgress();
        const int id = localRun->id;
        const bool agreed = askEveryCopy(lost);
        // The same check after the question: a close during it has already left the run.
        if (!currentRun(id))
            return;
        if (!agreed) {
            leaveLocalDeletion(false);
            return;
        }
        showLocalProgress();
    }
    // From here a cancel no longer leaves at once: cancelLocalDeletion waits through the grace
    // period instead.
    localRun->removing = true;
    // Queued: doDelete runs on the worker's thread, not here.
    QMetaObject::invokeMethod(localRun->worker, &TImageDeleteWorker::doDelete,
                              Qt::QueuedConnection);
}

// Sets the cancel flag for the window and for the worker. Before removal the run is left at once;
// during removal the worker gets the grace period to finish the file in hand.
void ResultForm::cancelLocalDeletion()
{
    if (!localRun)
        return;
    bulkCancelled = true;
    // Straight to the flag: the worker only looks at queued calls between files.
    localRun->ledger->cancelled = true;
    if (!localRun->removing) {
        // Nothing was removed yet: there is nothing to wait for.
        leaveLocalDeletion(false);
        return;
    }
    // It stops after the file in hand; one that waits on a disk that stopped answering is left.
    cancelGrace->start(TControlUI::instance()->stopGraceMs);
}

// Takes the run out of localRun, so currentRun finds it no more, stops the grace timer, drops the
// scope's queued reports and hands the thread over to TControlUI. The caller gets the run to apply
// its outcome.
std::unique_ptr<ResultForm::LocalRun> ResultForm::releaseLocalRun()
{
    std::unique_ptr<LocalRun> run = std::move(localRun);
    cancelGrace->stop();
    QCoreApplication::removePostedEvents(run->scope);
    // Later: this may run inside one of the scope's own reports.
    run->scope->deleteLater();
    // Only told to quit; the thread is not waited for here.
    run->thread->quit();
    TControlUI::instance()->leaveTask(run->thread);
    return run;
}

// Leaves a run that has not finished. When removal had started, the ledger's outcome is applied
// through the callback; before that there is nothing to apply. No failure dialog follows on this
// path.
void ResultForm::leaveLocalDeletion(bool closing)
{
    const std::unique_ptr<LocalRun> run = releaseLocalRun();
    if (run->removing) {
        log(QStringLiteral("The deletion is left to end on its own."));
        TImageDeleteWorker::leave(*run->ledger, [&](const QHash<QString, QStringList>& files,
                                                    const QHash<QString, QStringList>& dirs,
                                                    const QHash<QString, QStringList>& selected) {
            applyLocalOutcome(*run, files, dirs, selected, closing);
        });
    } else {
        TImageDeleteWorker::leave(*run->ledger, {});
    }
    closeDeleteProgress();
    setDeletionMarker(0);
}

// The worker finished: the run is released and its outcome applied. A failure dialog follows only
// when the user did not cancel and some files stayed.
void ResultForm::localDeletionFinished(const QHash<QString, QStringList>& files,
                                       const QHash<QString, QStringList>& dirs,
                                       const QHash<QString, QStringList>& selected)
{
    const std::unique_ptr<LocalRun> run = releaseLocalRun();
    const int left = applyLocalOutcome(*run, files, dirs, selected, false);
    closeDeleteProgress();
    setDeletionMarker(0);
    if (!bulkCancelled && left > 0) {
        // The single road names its one file and the last reason recorded; other roads list every
        // failure.
        if (run->road == Road::Single) {
            const QString failed = TFileData::instance()->isFolderGroup(run->key)
                                       ? tr("Failed to delete the folder: %1")
                                       : tr("Failed to delete the file: %1");
            TDialogs::warning(this, tr("Delete Failed"),
                              plain(failed.arg(escapeControls(run->chosen.first())) +
                                    QLatin1Char('\n') + escapeControls(run->reason)));
        } else
            TDialogs::warning(this, tr("Delete Failed"), plain(bulkFailures.text(left)));
    }
    bulkFailures.clear();
}

// Writes a run's outcome into the store and, unless closing, into the views; returns how many
// chosen files stayed. The single and group roads update one group; the bulk road replaces the
// store's groups and reloads the list.
int ResultForm::applyLocalOutcome(const LocalRun& run, const QHash<QString, QStringList>& files,
                                  const QHash<QString, QStringList>& dirs,
                                  const QHash<QString, QStringList>& selected, bool closing)
{
    if (run.road != Road::Bulk) {
        // After the run, a chosen file still checked is one that stayed: chosen a, b, c with b
        // still checked gives gone a, c and a return of 1.
        const QStringList kept = selected.value(run.key);
        QStringList gone;
        for (const QString& path : run.chosen)
            if (!kept.contains(path))
                gone << path;
        log(QStringLiteral("Deleted from group: [%1]. Failed to delete: [%2].")
                .arg(gone.size())
                .arg(kept.size()));
        // Out of the results only: the ignore list is for what the user hides.
        if (!closing) {
            removeDeletedFiles(run.key, gone);
        } else if (!gone.isEmpty()) {
            for (const QString& path : std::as_const(gone))
                TFileData::instance()->removeItem(run.key, path);
            resultsChanged = true;
        }
        // While closing only the store changes; the views are about to go.
        return int(kept.size());
    }

    // Everything the bulk run left checked counts as stayed.
    int left = 0;
    for (const QStringList& list : selected)
        left += int(list.size());
    // The held-back hidden files go back into the selection of the groups that survive.
    applyBulkResult(files, dirs, withHeldBack(selected, files));
    markStatsStale();
    resultsChanged = true;
    if (closing)
        return left;
    // The reload shows every group again: the controls say so too.
    ui->btn_all->setChecked(true);
    {
        // The blocker keeps the cleared text from filtering through on_lineEdit_textChanged; the
        // reload below shows all groups anyway.
        const QSignalBlocker blocker(ui->lineEdit);
        ui->lineEdit->clear();
    }
    reloadGroups();
    return left;
}

// Rebuilds the group list from the store, sorts it by the current role and order, and selects the
// first group or clears the pane; the totals are recounted last.
void ResultForm::reloadGroups()
{
    groupModel->loadAllGroups(TImageModel::SortRole(ui->comboBox->currentIndex()), isCloud(),
                              cloud);
    groupModel->sortGroups(TImageModel::SortRole(ui->comboBox->currentIndex()), sortOrder);
    if (groupModel->rowCount() == 0)
        showNoSelection();
    else
        selectGroupRow(0);
    updateSelectedAndSize();
}

// Moves checked files that the filter hides out of selected and into heldBack: checked [a, b, c]
// with b hidden leaves [a, c] and holds [b]. A group whose checked files are all hidden leaves
// selected.
void ResultForm::holdBackFilteredOut(QHash<QString, QStringList>& selected)
{
    // heldBack holds only what the last call held back.
    heldBack.clear();
    const QHash<QString, QStringList> hidden = imageModel->filteredOutFiles();
    for (auto it = hidden.cbegin(); it != hidden.cend(); ++it) {
        const auto chosen = selected.find(it.key());
        if (chosen == selected.end())
            continue;
        const QSet<QString> out(it->cbegin(), it->cend());
        QStringList kept;
        QStringList held;
        for (const QString& path : std::as_const(*chosen))
            (out.contains(path) ? held : kept) << path;
        if (held.isEmpty())
            continue;
        heldBack.insert(it.key(), held);
        if (kept.isEmpty())
            selected.erase(chosen);
        else
            *chosen = kept;
    }
}

// Puts the held-back files back into a copy of the selection for groups still in files, then
// empties heldBack: for group k with b held back and k still in files, k gains b.
QHash<QString, QStringList> ResultForm::withHeldBack(QHash<QString, QStringList> selected,
                                                     const QHash<QString, QStringList>& files)
{
    // They were never handed over, so they are still there, as long as their group is.
    for (auto it = heldBack.cbegin(); it != heldBack.cend(); ++it)
        if (files.contains(it.key()))
            selected[it.key()] << *it;
    heldBack.clear();
    return selected;
}

// Replaces the store's checks and groups under the write lock and keeps only the surviving folders
// of each folder group.
void ResultForm::applyBulkResult(const QHash<QString, QStringList>& files,
                                 const QHash<QString, QStringList>& dirs,
                                 const QHash<QString, QStringList>& selected)
{
    TFileData* store = TFileData::instance();
    RwLocker locker(store->lock, RwLocker::Write);
    store->selected = selected;
    store->groups = files;
    // A surviving folder group keeps only the folders that are still there.
    for (auto it = store->dirGroups.begin(); it != store->dirGroups.end();) {
        const auto kept = dirs.constFind(it.key());
        if (kept == dirs.cend()) {
            it = store->dirGroups.erase(it);
            continue;
        }
        it->removeIf(
            [&kept](const DirGroupEntry& entry) { return !kept->contains(entry.folderPath); });
        // A folder group needs two folders: three folders with one gone keeps two; with two gone
        // the group goes.
        if (it->size() < 2)
            it = store->dirGroups.erase(it);
        else
            ++it;
    }
}

// Called from closeEvent and from the destructor; the second call finds no run.
void ResultForm::leaveDeletionOnClose()
{
    if (!localRun)
        return;
    // It stops after the file in hand; what it did is kept in the store.
    leaveLocalDeletion(true);
}

void ResultForm::onItemFileDeleted(int complate, int total)
{
    // Truncates: 3 of 8 gives 37. A total of 0 gives 0 instead of dividing.
    emit onDeleteFileProcess(total > 0 ? int(double(complate) * 100.0 / double(total)) : 0);
}

// Cloud files open their web page, through a temporary link when cloudType is 2 and the
// webViewLink property otherwise. Local files are shown in the file manager, and a warning follows
// when it answers that it could not.
void ResultForm::onBtnOpenFinderClick(QModelIndex index)
{
    if (!index.isValid())
        return;
    const QString path = index.data(TImageModel::PathRole).toString();
    if (isCloud()) {
        // The cloud id comes from the row's path.
        const QString id = CloudFileLinks::idOf(path);
        const QString link = cloudType == 2
                                 ? cloud->getDropboxTemporaryLink(id)
                                 : cloud->getCFP(id, QStringLiteral("webViewLink")).toString();
        // The temporary link opens the file for anyone who has it: it is never logged.
        const QUrl page = CloudFileLinks::webPage(link);
        // An empty page and one that cannot be opened get the same warning.
        if (page.isEmpty() || !TDialogs::openUrl(page)) {
            log(QStringLiteral("onBtnOpenFinderClick. webLink is empty. file:%1").arg(path));
            TDialogs::warning(this, tr("Open Link Failed"),
                              tr("Failed to get the web link for the file."));
        }
        return;
    }
    log(QStringLiteral("onBtnOpenFinderClick. file:%1").arg(path));
    // No look at the file here: its share may have stopped answering. The file manager looks
    // for itself, in a process of its own.
    if (path.isEmpty())
        return;
    // Selected in the file manager, or else its folder opened; the file itself is never opened.
    DesktopFileManager::showItem(path, this, [this, path](bool shown) {
        if (shown)
            return;
        log(QStringLiteral("onBtnOpenFinderClick. Failed to parse path :%1").arg(path));
        TDialogs::warning(this, tr("Show in File Manager"),
                          plain(tr("No file manager or folder opener answered: %1 could not be "
                                   "shown.")
                                    .arg(escapeControls(QDir::toNativeSeparators(path)))));
    });
}

// Local paths go onto the ignore list as they are; cloud paths become entries built from the
// account, the path and the file's cloud path.
QString ResultForm::ignoreEntryOf(const QString& path) const
{
    if (!isCloud())
        return path;
    return CloudFileLinks::ignoreEntry(
        account, path,
        cloud->getCFP(CloudFileLinks::idOf(path), QStringLiteral("cloudPath")).toString());
}

// Defaults to No.
bool ResultForm::confirmCloud()
{
    return TDialogs::question(this, productName,
                              tr("Selected files will be moved to the cloud drive's trash, and "
                                 "they may be permanently deleted if the files' size is too "
                                 "large. Are you sure you want to delete them?"),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) == QMessageBox::Yes;
}

// Closes the dialog, deletes its sleep inhibitors right away, and lets the dialog go later.
// Clearing the pointer stops deletionRunning from counting it.
void ResultForm::closeDeleteProgress()
{
    if (!progressDialog)
        return;
    progressDialog->close();
    // The keep-awake lock ends with the work, not with whatever box follows it.
    qDeleteAll(progressDialog->findChildren<SleepInhibitor*>(Qt::FindDirectChildrenOnly));
    progressDialog->deleteLater();
    progressDialog = nullptr;
}

// Application-modal, so nothing else in the program can be used while it shows; it appears only
// once the work takes more than 200 ms.
void ResultForm::showDeleteProgress(int total)
{
    progressDialog = new CustomProgressDialog(this);
    progressDialog->setWindowModality(Qt::ApplicationModal);
    progressDialog->setMinimumDuration(200);
    progressDialog->setRange(0, total);
    progressDialog->setValue(0);
    progressDialog->show();
    // The computer stays awake as long as the progress shows: released with the dialog.
    new SleepInhibitor(SleepInhibitor::Removing, progressDialog);
}

// Marks a cloud request under way and resets the cancel flag. Cancel queues stop_deleted on the
// cloud object instead of calling it directly.
void ResultForm::startCloudProgress(int total)
{
    showDeleteProgress(total);
    cloudDeleting = true;
    bulkCancelled = false;
    connect(cloud, &Nubilo::onDeletedProcess, progressDialog.data(), &QProgressDialog::setValue);
    connect(progressDialog.data(), &CustomProgressDialog::customCancelClicked, this, [this] {
        bulkCancelled = true;
        QMetaObject::invokeMethod(cloud, &Nubilo::stop_deleted, Qt::QueuedConnection);
    });
}

// One cloud file with no progress dialog. Both connections are single-shot, so each lasts for this
// one request; cloudDeleting stays set until the failure report ends it.
void ResultForm::deleteCloudFile(const QString& key, const QString& path)
{
    cloudDeleting = true;
    connect(cloud, &Nubilo::onDLLDeletedOneComplated, this,
            &ResultForm::onDeletedCloudOneFileComplated, Qt::SingleShotConnection);
    connect(cloud, &Nubilo::ondeletedFailed, this, &ResultForm::onDeletedCloudError,
            Qt::SingleShotConnection);
    DelParams params;
    // The answer finds its row by key and path: the window may show other rows by then.
    params.groupKey = key;
    cloud->start_delete_one_file(path, params, cloudType);
}

// An empty answer deleted nothing and changes nothing.
void ResultForm::onDeletedCloudOneFileComplated(QStringList deletedFiles, DelParams params)
{
    if (deletedFiles.isEmpty())
        return;
    removeDeletedFiles(params.groupKey, deletedFiles);
    log(QStringLiteral("Successfully deleted file: [%1].").arg(deletedFiles.first()));
}

// One group's checked files go to the cloud with a progress dialog; the group key and current row
// travel with the request.
void ResultForm::deleteCloudGroup(const QString& key, const QStringList& files)
{
    log(QStringLiteral("onMenuDeleteGroup. DeleteMode:0. Remove Path:. files:[%1]")
            .arg(files.size()));
    setDeletionMarker(1);
    startCloudProgress(int(files.size()));
    connect(cloud, &Nubilo::onDLLDeletedGroupComplated, this,
            &ResultForm::onDeletedCloudGroupComplated, Qt::SingleShotConnection);
    connect(cloud, &Nubilo::ondeletedFailed, this, &ResultForm::onDeletedCloudError,
            Qt::SingleShotConnection);
    DelParams params;
    params.groupKey = key;
    params.index = ui->listView->currentIndex();
    cloud->start_delete_group_files({{key, files}}, params, cloudType);
}

// The deletion marker ends and the views lose what was deleted; cloudDeleting is cleared only by
// onDeletedCloudError.
void ResultForm::onDeletedCloudGroupComplated(QStringList deletedFiles, DelParams params)
{
    setDeletionMarker(0);
    removeDeletedFiles(params.groupKey, deletedFiles);
    closeDeleteProgress();
}

// Takes deleted files out of the pane, the group list and the store, then recounts and keeps a
// group selected.
void ResultForm::removeDeletedFiles(const QString& key, const QStringList& deleted)
{
    if (deleted.isEmpty())
        return;
    const int previousRow = ui->listView->currentIndex().row();
    // From the last row down, matched by key and by the path with its similarity suffix stripped,
    // so a deleted file's suffixed rows go too.
    for (int r = imageModel->rowCount() - 1; r >= 0; --r) {
        const QModelIndex index = imageModel->index(r, 0);
        if (index.data(TImageModel::KeyRole).toString() == key &&
            deleted.contains(stripSimilarSuffix(index.data(TImageModel::PathRole).toString())))
            imageModel->removeRows(r, 1);
    }
    // Headers are rebuilt before the store changes, from the rows that are left.
    refreshGridHeaders();
    TFileData* store = TFileData::instance();
    for (const QString& path : deleted) {
        groupModel->removeFileFromGroup(key, path);
        store->removeItem(key, path);
    }
    groupModel->setGroupSelectedCount(key, store->selectedCount(key));
    ui->listView->viewport()->update();
    refreshAfterChange();
    afterRemovalSelection(previousRow);
}

// Deletes every checked file through the cloud. On completion the result replaces the store, with
// held-back files restored, and the list reloads.
void ResultForm::deleteAllCloud(const QHash<QString, QStringList>& files,
                                const QHash<QString, QStringList>& selected, int total)
{
    setDeletionMarker(1);
    log(QStringLiteral("on_btn_delete_clicked. DeleteMode:0. Remove Path:. files.count:[%1]")
            .arg(total));
    startCloudProgress(total);
    connect(
        cloud, &Nubilo::onDLLDeletedComplated, this,
        [this](const QHash<QString, QStringList>& left, const QHash<QString, QStringList>& dirs,
               const QHash<QString, QStringList>& chosen) {
            // The surviving groups come in left; held-back files go back only into those.
            applyBulkResult(left, dirs, withHeldBack(chosen, left));
            reloadGroups();
            closeDeleteProgress();
            markStatsStale();
            resultsChanged = true;
            setDeletionMarker(0);
        },
        Qt::SingleShotConnection);
    connect(cloud, &Nubilo::ondeletedFailed, this, &ResultForm::onDeletedCloudError,
            Qt::SingleShotConnection);
    cloud->start_delete_all_files(files, selected, cloudType);
}

// Ends the request in every case. With failures it closes the progress and ends the marker; a
// cancelled request stops there. Known service messages get their own reasons.
void ResultForm::onDeletedCloudError(int failedCount, QString errorMsg)
{
    // Sent after every cloud deletion; it closes the request.
    cloudDeleting = false;
    // No failures: the completion handler already did the rest.
    if (failedCount <= 0)
        return;
    closeDeleteProgress();
    setDeletionMarker(0);
    // Files the user stopped are no failure to report.
    if (bulkCancelled)
        return;
    // The service's own words, which may hold anything.
    QString reason = escapeControls(errorMsg);
    // The two known messages are compared as exact strings; any other text is shown with control
    // characters escaped.
    if (errorMsg == CloudDeleteWorker::signInNeeded())
        reason = tr("The account must be signed in again");
    else if (errorMsg == CloudDeleteWorker::changedSinceScan())
        reason = tr("A file changed on the cloud service after the scan, and was kept");
    const QString message =
        QStringLiteral("%1 %2. ").arg(tr("Failed to delete the files. "), reason);
    // The warning waits 100 ms on a timer, so it opens after this handler has returned.
    QTimer::singleShot(100, this, [this, message] {
        TDialogs::warning(this, tr("Delete Failed"), plain(message));
    });
}
