#include "ResultForm.h"
#include "ui_ResultForm.h"

#include "AppGlobals.h"
#include "CategoryDonut.h"
#include "FlatUI.h"
#include "GroupItemAutoSelector.h"
#include "GroupLoader.h"
#include "ImageHelpers.h"
#include "ImageItemBuilder.h"
#include "LKPreferences.h"
#include "Nubilo.h"
#include "PoolTasks.h"
#include "RwLocker.h"
#include "ScanOutcome.h"
#include "SelectedTotals.h"
#include "TConstants.h"
#include "TDialogs.h"
#include "TFileData.h"
#include "TImageModel.h"
#include "TImageRead.h"
#include "TLogger.h"
#include "TTableViewDelegate.h"
#include "TUtils.h"

#include <QButtonGroup>
#include <QChart>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <QtConcurrent/QtConcurrentRun>

#include <vector>

namespace {
void log(const QString& text)
{
    splog_d(QStringLiteral("[TResultForm]: ") + text);
}
} // namespace

ResultForm::ResultForm(const QString& account, int cloudType, QWidget* parent)
    : QWidget(parent), ui(new Ui::ResultForm), cloudType(cloudType), account(account)
{
    ui->setupUi(this);
    initUI();
    cloud = Nubilo::instance();

    ui->progressBar->hide();
    ui->btn_pause->hide();
    ui->btn_packages->hide();

    ui->listView->setViewMode(TImageListView::CompactView);
    ui->iconView->setViewMode(TImageListView::IconView);

    groupModel = new TImageModel(TImageModel::ListView, 50);
    imageModel = new TImageModel(TImageModel::IconView, 300);
    ui->listView->setModel(groupModel);
    ui->iconView->setModel(imageModel);
    ui->iconView->setCheckEnabled(false);
    groupModel->cloudType = cloudType;
    imageModel->cloudType = cloudType;
    ui->tableView->setModel(imageModel);
    ui->iconView->setCloudMode(isCloud());
    ui->iconView->groupRuleSelector = [this](const QStringList& files, int rule) {
        return groupRuleFiles(files, rule, isCloud() ? cloud : nullptr);
    };

    connect(imageModel, &TImageModel::onItemSelectedChange, this, &ResultForm::itemCheckedChanged);
    connect(ui->listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResultForm::groupSelectionChanged);
    connect(this, &ResultForm::onLoadProgress, ui->progressBar, &QProgressBar::setValue);

    selectedTotals = new SelectedTotals(this);
    connect(selectedTotals, &SelectedTotals::ready, this, [this](int count, qlonglong bytes) {
        ui->lab_select->setText(QString::number(count));
        ui->lab_size->setText(formatSize(bytes));
        ui->btn_delete->setEnabled(count >= 1);
    });
    loader = new GroupLoader(this);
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
    loadAllGroupsAsync();
    QTimer::singleShot(0, this, &ResultForm::showInfoDialog);
}

ResultForm::~ResultForm()
{
    log(QStringLiteral("~ResultForm()"));
    stopLoading = true;
    loader->stop();
    const QList<QAction*> actions = selectMenu->actions();
    for (auto it = actions.crbegin(); it != actions.crend(); ++it)
        delete *it;
    ui->chartView->chart()->removeAllSeries();
    delete selectMenu;
    delete categoryButtons;
    delete ui;
    delete groupModel;
    delete imageModel;
}

bool ResultForm::isCloud() const
{
    return ScanOutcome::isCloud();
}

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

    ui->frame->setStyleSheet(QStringLiteral(
        "QFrame#frame{border:1px solid #c7c7c7;border-left: 0px ; border-right: 0px; }"));
}

void ResultForm::setTitle()
{
    setWindowTitle(productName);
}

void ResultForm::loadAllGroupsAsync()
{
    stopLoading = false;
    loaded = false;
    const int chunks = loader->start(isCloud(), cloud);
    if (GroupLoader::showsProgressBar(chunks))
        ui->progressBar->show();
}

void ResultForm::onLoadComplated(int selectCount, qlonglong selectSize, int progress)
{
    ui->lab_select->setText(QStringLiteral("%1").arg(selectCount));
    ui->lab_size->setText(formatSize(selectSize));
    ui->progressBar->setValue(progress);
    if (progress != 100)
        return;
    ui->progressBar->hide();
    ui->comboBox->setEnabled(true);
    ui->lineEdit->setEnabled(true);
    ui->iconView->setCheckEnabled(true);
    loaded = true;
    ui->btn_delete->setEnabled(selectCount >= 1);
    groupModel->sortGroups(TImageModel::SortBySelected, Qt::DescendingOrder);
    updateSelectedAndSize();
    if (!ui->listView->currentIndex().isValid() && groupModel->rowCount() > 0)
        selectGroupRow(0);
}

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

void ResultForm::selectGroupRow(int row)
{
    const QModelIndex index = groupModel->index(row, 0);
    if (index.isValid())
        ui->listView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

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

    std::vector<QList<ImageItem>> built(records.size());
    std::vector<size_t> order(records.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const bool cloudResults = isCloud();
    const Nubilo* facade = cloud;
    PoolTasks::blockingMap(order, [&](size_t i) {
        const IndexFileGroup& record = records[i];
        built[i] = ImageItemBuilder::build(record.key, record.files, record.row, record.type,
                                           cloudResults, facade);
    });

    QList<ImageItem> rows;
    QList<GroupHeader> headers;
    for (size_t i = 0; i < records.size(); ++i) {
        if (built[i].isEmpty())
            continue;
        headers << GroupHeader{records[i].key, records[i].name, int(rows.size()),
                               int(built[i].size())};
        rows << built[i];
    }
    imageModel->setImageItems(rows);
    ui->iconView->setGroupLayout(headers);
    if (ui->stackedWidget->currentIndex() == 1)
        ui->tableView->setCurrentIndex(imageModel->index(0, 0));
    similaritySlider->setValue(similaritySlider->minimum());
}

QList<GroupHeader> ResultForm::rebuildGroupHeadersFromImageList(const QList<ImageItem>& images)
{
    log(QStringLiteral("rebuildGroupHeadersFromImageList. images count:[%1]").arg(images.size()));
    QStringList keys;
    QHash<QString, int> counts;
    QHash<QString, QString> names;
    for (const ImageItem& image : images) {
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

void ResultForm::on_lineEdit_textChanged(const QString& arg1)
{
    log(QStringLiteral("on_lineEdit_textChanged. Text :%1").arg(arg1));
    groupModel->filterByName(arg1);
    ui->lineEdit->setFocus();
}

void ResultForm::on_comboBox_activated(int index)
{
    sortOrder = sortOrder == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
    log(QStringLiteral("on_comboBox_activated. Index :%1").arg(index));
    groupModel->sortGroups(TImageModel::SortRole(index), sortOrder);
}

void ResultForm::showNoSelection()
{
    imageModel->setImageItems({});
    ui->iconView->setGroupLayout({});
    ui->labImage->setPixmap(QPixmap(QStringLiteral(":/resource/") + noSelectionBgImage));
    ui->labImage->setAlignment(Qt::AlignCenter);
}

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

void ResultForm::on_btn_right_flow_clicked()
{
    log(QStringLiteral("on_btn_right_flow_clicked"));
    ui->stackedWidget->setCurrentIndex(1);
    initTableView();
    const QModelIndex current = ui->iconView->currentIndex();
    ui->tableView->setCurrentIndex(current.isValid() ? current : imageModel->index(0, 0));
    ui->horizontalSlider->hide();
}

void ResultForm::initTableView()
{
    if (tableViewReady)
        return;
    log(QStringLiteral("initTableView"));
    auto* delegate = new TTableViewDelegate(ui->tableView);
    delegate->setParent(this);
    ui->tableView->setItemDelegate(delegate);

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
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->resizeSection(0, 40);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    for (int column = 2; column <= 5; ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);

    table->selectionModel()->disconnect();
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResultForm::onTableViewSelectChanged);

    previewWatcher = new QFutureWatcher<QImage>(this);
    connect(previewWatcher, &QFutureWatcher<QImage>::finished, this,
            [this] { showPreview(previewWatcher->result()); });
    tableViewReady = true;
}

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
    if (!previewWatcher)
        return;
    const int row = ui->tableView->currentIndex().row();
    if (row < 0)
        return;
    const QString path = imageModel->index(row, 1).data(TImageModel::PathRole).toString();
    if (path.isEmpty())
        return;
    log(QStringLiteral("onTableViewSelectChanged"));
    const int type = imageModel->index(row, 0).data(TImageModel::TypeRole).toInt();

    const QPixmap cached = imageModel->cachedPixmap(path);
    if (!cached.isNull() && cached.width() > 0)
        showPreview(cached.toImage());

    // Watching the new task alone is enough for an older picture never to show; the GUI does
    // not wait for a decode it no longer needs.
    previewWatcher->setFuture(QtConcurrent::run([path, type] {
        QImage image;
        if (type == CategoryImage) {
            image = TImageRead::instance()->readQImage(path);
            if (image.isNull())
                image = readImageScaled(path, QSize(256, 256));
        }
        if (image.isNull())
            image = fileIconImage(path);
        return image;
    }));
    ui->tableView->viewport()->update();
}

void ResultForm::on_splitter_2_splitterMoved(int, int)
{
    onTableViewSelectChanged();
}

void ResultForm::resizeEvent(QResizeEvent*)
{
    onTableViewSelectChanged();
}

void ResultForm::on_btn_over_clicked()
{
    log(QStringLiteral("on_btn_over_clicked"));
    if (statsStale)
        startAnalytics();
    ui->stackview_main->setCurrentIndex(1);
}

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
    auto* chart = new TPieChart(this);
    connect(chart, &TPieChart::statsReady, this, &ResultForm::bulidPieChart);
    chart->start(input, cloud, isCloud());
}

void ResultForm::bulidPieChart(FileCategoryStatsMap result, int count, qlonglong totalSize)
{
    ui->chartView->setRenderHint(QPainter::Antialiasing);
    CategoryDonut::fill(ui->chartView->chart(), ui->chatinfo, ui->centerSizeLabel, result, count,
                        totalSize);
    statsStale = false;
}

void ResultForm::showInfoDialog()
{
    if (!ScanOutcome::takeIncompleteNote())
        return;
    log(QStringLiteral("****************This scan is incomplete.*****************"));
    reportFeatureUsage(featureKeyIncompleteScan, QString());
    const QString mail =
        makeUserSettings()
            ->value(QStringLiteral("SupportMail"), QStringLiteral("support@wexlor.com"))
            .toString()
            .toHtmlEscaped();
    TDialogs::information(
        nullptr, tr("Incomplete scan"),
        tr("<p>The scan could not complete the image matching because of memory and disk space "
           "limits.</p><p>Please delete the duplicate files found so far, or select fewer "
           "folders, and scan again.</p><p>Make sure at least 1 GB of memory and 1 GB of free "
           "space on the system drive are available.</p><p>Need help? Contact us at "
           "<a href=\"mailto:%1\">%1</a>.</p>")
            .arg(mail));
}

void ResultForm::on_btnBack_clicked()
{
    log(QStringLiteral("on_btnBack_clicked"));
    stopLoading = true;
    loader->stop();
    disconnect(ui->btnBack, nullptr, this, nullptr);
    emit updateWindows(resultsChanged);
    close();
}

void ResultForm::closeEvent(QCloseEvent* event)
{
    makeUserSettings()->setValue(QStringLiteral("ResultForm.size"), size());
    log(QStringLiteral("closeEvent."));
    on_btnBack_clicked();
    event->accept();
}

int ResultForm::filterThreshold(int sliderValue, int sliderMinimum)
{
    return sliderValue <= sliderMinimum ? 0 : sliderValue;
}

QStringList ResultForm::groupRuleFiles(const QStringList& files, int rule, Nubilo* cloud)
{
    // Folder priorities are a rule of their own; the general rule function knows nothing of them.
    if (rule == GroupItemAutoSelector::SelectByPriority) {
        const LKPriorityMap priorities = LKPreferences::instance()->selection->mapPriority;
        return GroupItemAutoSelector::selectByPriority(files, &priorities, cloud);
    }
    return GroupItemAutoSelector::autoSelect(files, rule, cloud, false);
}

void ResultForm::initMenu()
{
    selectMenu = new QMenu(this);
    selectMenu->setWindowFlags(selectMenu->windowFlags() | Qt::FramelessWindowHint);
    selectMenu->setObjectName(QStringLiteral("senMenu"));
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
    const int threshold = LKPreferences::instance()->general->similarityPercent();
    similaritySlider->setRange(threshold, 100);
    similaritySlider->setValue(threshold);
    valueLabel->setText(QString::number(similaritySlider->value()));
    column->addWidget(similaritySlider);
    connect(similaritySlider, &QSlider::valueChanged, valueLabel,
            [valueLabel](int value) { valueLabel->setText(QString::number(value)); });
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

void ResultForm::onTaskContextMenuEvent()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const int rule = action->data().toInt();
    log(QStringLiteral("onTaskContextMenuEvent. Role :%1").arg(rule));
    if (warnIfLoading())
        return;
    QList<std::pair<QString, QStringList>> pairs = imageModel->imageGroupPairs();
    GroupItemAutoSelector::autoSelectAllEx(pairs, GroupItemAutoSelector::AutoSelectRule(rule),
                                           isCloud() ? cloud : nullptr);
    groupModel->refreshSelectedCounts(ui->listView->selectionModel()->selectedIndexes());
    imageModel->refreshCheckedStates();
    updateSelectedAndSize();
}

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
    if (ui->iconView->viewMode() != TImageListView::IconView)
        return;
    QList<ImageItem> rows;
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
