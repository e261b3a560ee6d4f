/*
 * Shows a cloud account's folders as a checkable tree fetched a level at a time from the Nubilo
 * object. The constructor builds the root, connects the cloud's signals and asks for the root
 * listing. Each expansion of an unloaded folder asks for that folder, and each reply page goes
 * under its parent, found in itemsById. Check changes run down to loaded children, with
 * knownStates filtering out item changes that are not check changes. On accept, collect stores the
 * topmost checked folders; incomplete listings are gathered by id into a note below the tree, and
 * the destructor ends the traversal.
 */
#include "TCloudFolderDialog.h"

#include "CloudAccountFiles.h"
#include "Nubilo.h"
#include "TDialogs.h"
#include "WaitingSpinnerWidget.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

TCloudFolderDialog::TCloudFolderDialog(const QString& account, int cloudType, Nubilo* cloud,
                                       const QMap<QString, QString>& folders, QWidget* parent)
    : QDialog(parent), selectedFolders(folders), cloud(cloud), account(account),
      cloudType(cloudType)
{
    setObjectName(QStringLiteral("TCloudFolderDialog"));
    resize(488, 503);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setSizeGripEnabled(true);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    treeWidget = new QTreeWidget(this);
    treeWidget->setObjectName(QStringLiteral("treeWidget"));
    treeWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout->addWidget(treeWidget);
    noteLabel = new QLabel(this);
    noteLabel->setObjectName(QStringLiteral("incompleteNote"));
    noteLabel->setWordWrap(true);
    noteLabel->hide();
    verticalLayout->addWidget(noteLabel);
    auto* horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    waitSpinner = new WaitingSpinnerWidget(this);
    waitSpinner->setObjectName(QStringLiteral("waitSpinner"));
    horizontalLayout->addWidget(waitSpinner);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    horizontalLayout->addWidget(buttonBox);
    verticalLayout->addLayout(horizontalLayout);
    // The overridden accept is used so the selection is collected before the dialog closes.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &TCloudFolderDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    setWindowTitle(QCoreApplication::translate("GLanguage", "Select Folder"));

    waitSpinner->setFixedSize(24, 24);
    waitSpinner->setLineLength(6);
    waitSpinner->setLineWidth(2);
    waitSpinner->setInnerRadius(6);
    waitSpinner->setNumberOfLines(12);
    waitSpinner->setRevolutionsPerSecond(1.0);

    treeWidget->setIconSize(QSize(24, 24));
    treeWidget->setColumnCount(1);
    treeWidget->setHeaderHidden(true);
    treeWidget->setStyleSheet(QStringLiteral("QTreeWidget::item { height: 28px; }"));

    // createRootItem runs before itemExpanded is connected, so expanding the root there asks for
    // nothing; the root listing is requested below.
    createRootItem();

    if (cloud) {
        connect(cloud, &Nubilo::onFindedFolders, this, &TCloudFolderDialog::onFoldersFetched);
        // Any failed authorisation closes the dialog with a warning.
        connect(cloud, &Nubilo::onAuthorizedFailed, this, [this] { onFetchFailed(); });
        connect(cloud, &Nubilo::folderListingIncomplete, this,
                &TCloudFolderDialog::onListingIncomplete);
        connect(cloud, &Nubilo::folderListingComplete, this,
                &TCloudFolderDialog::onListingComplete);
    }
    connect(treeWidget, &QTreeWidget::itemExpanded, this, &TCloudFolderDialog::onItemExpanded);
    connect(treeWidget, &QTreeWidget::itemChanged, this, &TCloudFolderDialog::onItemChanged);

    // Signals are connected first, so a reply sent during start_traversal_folders still reaches
    // the dialog.
    if (cloud) {
        cloud->init_traversal_folder();
        cloud->start_traversal_folders(cloudType, QStringLiteral("root"));
    }
    waitSpinner->start();
}

TCloudFolderDialog::~TCloudFolderDialog()
{
    // Ends the traversal started in the constructor, only when a cloud was given.
    if (cloud)
        cloud->end_traversal_folders();
}

void TCloudFolderDialog::createRootItem()
{
    // Both maps hold item pointers that clear deletes, so they are emptied with the tree.
    treeWidget->clear();
    itemsById.clear();
    knownStates.clear();
    rootItem = new QTreeWidgetItem(treeWidget);
    rootItem->setText(0, account);
    rootItem->setData(0, IdRole, QStringLiteral("root"));
    const Qt::CheckState state =
        selectedFolders.contains(QStringLiteral("root")) ? Qt::Checked : Qt::Unchecked;
    rootItem->setCheckState(0, state);
    knownStates.insert(rootItem, state);
    const QString icon = CloudAccountFiles::iconOf(cloudType);
    if (!icon.isEmpty())
        rootItem->setIcon(0, QIcon(icon));
    itemsById.insert(QStringLiteral("root"), rootItem);
    rootItem->setExpanded(true);
}

void TCloudFolderDialog::onFoldersFetched(const QList<CloudFolderInfo>& folders,
                                          const QString& parentId)
{
    waitSpinner->stop();
    // Pages of one listing arrive one by one: each goes under the folder it was asked for.
    QTreeWidgetItem* item = itemsById.value(parentId);
    // A parent id not in the tree falls back to the folder last asked for, else the root.
    if (!item)
        item = pendingItem ? pendingItem : rootItem;
    fillChildren(item, folders);
    // Check changes run down the tree only from here on (see onItemChanged).
    if (item == rootItem)
        rootLoaded = true;
}

void TCloudFolderDialog::fillChildren(QTreeWidgetItem* item, const QList<CloudFolderInfo>& folders)
{
    // Read before any child is added.
    const bool parentChecked = item->checkState(0) == Qt::Checked;
    for (const CloudFolderInfo& folder : folders) {
        // Folders with no id, or already shown from an earlier page, are skipped, so each id maps
        // to one item.
        if (folder.id.isEmpty() || itemsById.contains(folder.id))
            continue;
        auto* child = new QTreeWidgetItem;
        child->setFlags(child->flags() | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                        Qt::ItemIsEnabled);
        child->setText(0, folder.name);
        child->setData(0, IdRole, folder.id);
        // Below a checked folder every folder is checked; elsewhere the caller's choice holds.
        const bool checked = item != rootItem && parentChecked;
        const Qt::CheckState state =
            checked || selectedFolders.contains(folder.id) ? Qt::Checked : Qt::Unchecked;
        child->setCheckState(0, state);
        // Recorded so that onItemChanged treats this starting state as already known.
        knownStates.insert(child, state);
        child->setIcon(0, QIcon(QStringLiteral(":/resource/cloudfolder.png")));
        // Every new folder shows an arrow until its own listing says it has no subfolders.
        child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        itemsById.insert(folder.id, child);
        item->addChild(child);
    }
    const bool loaded = item->data(0, LoadedRole).toBool();
    if (item->childCount() > 0) {
        // A page of files only may have hidden the arrow: a later page's folders bring it back.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        // An empty page leaves a parent that already has children open or closed as it was.
        if (!folders.isEmpty())
            item->setExpanded(true);
    } else {
        // A listed folder with no subfolders loses its arrow.
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    }
    // Marked after the first page, so expanding it again sends no request; later pages still find
    // it through itemsById.
    if (!loaded)
        item->setData(0, LoadedRole, true);
}

void TCloudFolderDialog::onItemExpanded(QTreeWidgetItem* item)
{
    // Skips loaded items and the one still waiting; only one item is tracked as pending, so a new
    // expansion replaces it.
    if (!item || item->data(0, LoadedRole).toBool() || item == pendingItem)
        return;
    pendingItem = item;
    if (cloud)
        cloud->start_traversal_folders(cloudType, item->data(0, IdRole).toString());
    waitSpinner->start();
}

void TCloudFolderDialog::onItemChanged(QTreeWidgetItem* item, int column)
{
    // Changes before the root's first listing are ignored, which covers the states set while items
    // are built.
    if (column != 0 || !rootLoaded || !item)
        return;
    const Qt::CheckState state = item->checkState(0);
    const auto known = knownStates.constFind(item);
    // Other data of the item (its loaded mark, its text) changes nothing below it.
    if (known != knownStates.constEnd() && *known == state)
        return;
    knownStates.insert(item, state);
    // Each child's new state raises itemChanged for that child in turn, so the change runs down
    // the whole loaded subtree.
    for (int i = 0; i < item->childCount(); ++i)
        item->child(i)->setCheckState(0, state);
}

void TCloudFolderDialog::accept()
{
    onAccepted();
    QDialog::accept();
}

void TCloudFolderDialog::onAccepted()
{
    // The selection is rebuilt from the tree alone: only folders present in the tree can end up
    // selected.
    selectedFolders.clear();
    for (int i = 0; i < treeWidget->topLevelItemCount(); ++i)
        collect(treeWidget->topLevelItem(i));
}

void TCloudFolderDialog::collect(QTreeWidgetItem* item)
{
    // A checked folder is stored and its children are not visited, so a checked parent stands for
    // all below it: a checked root gives just "root" with the account name.
    if (item->checkState(0) == Qt::Checked) {
        selectedFolders.insert(item->data(0, IdRole).toString(), item->text(0));
        return;
    }
    for (int i = 0; i < item->childCount(); ++i)
        collect(item->child(i));
}

void TCloudFolderDialog::onFetchFailed()
{
    waitSpinner->stop();
    // The dialog closes first, and the warning is shown with no parent.
    close();
    TDialogs::warning(
        nullptr, QCoreApplication::translate("TCloudFolderDialog", "Network Request Error"),
        QCoreApplication::translate(
            "TCloudFolderDialog",
            "The network request failed. Please log in again to re-authorize your account."));
}

void TCloudFolderDialog::onListingIncomplete(const QString& folderId)
{
    waitSpinner->stop();
    QTreeWidgetItem* item = itemsById.value(folderId);
    // The same fallback as onFoldersFetched: the pending folder, else the root.
    if (!item)
        item = pendingItem ? pendingItem : rootItem;
    // A folder that showed nothing yet may be opened again to ask once more.
    if (item == pendingItem && !item->data(0, LoadedRole).toBool())
        pendingItem = nullptr;
    const QString id = item->data(0, IdRole).toString();
    // Each id is listed once, however many incomplete replies name it.
    if (!incompleteFolders.contains(id))
        incompleteFolders.append(id);
    showIncompleteNote();
}

void TCloudFolderDialog::onListingComplete(const QString& folderId)
{
    // Listed whole when asked again: the note no longer stands for it.
    QTreeWidgetItem* item = itemsById.value(folderId);
    // removeAll returns how many were removed, so the note is redrawn only when the folder was
    // listed as incomplete.
    if (item && incompleteFolders.removeAll(item->data(0, IdRole).toString()) > 0)
        showIncompleteNote();
}

void TCloudFolderDialog::showIncompleteNote()
{
    QStringList names;
    for (const QString& id : std::as_const(incompleteFolders)) {
        // Ids whose item is no longer in the tree are left out of the names.
        if (const QTreeWidgetItem* item = itemsById.value(id))
            names.append(QLocale().quoteString(item->text(0)));
    }
    // With no names left, the note is hidden and emptied.
    if (names.isEmpty()) {
        noteLabel->hide();
        noteLabel->clear();
        return;
    }
    // createSeparatedList joins the quoted names in the locale's manner, in English three names
    // read as A, B and C.
    noteLabel->setText(
        QCoreApplication::translate("TCloudFolderDialog",
                                    "Not every folder in %1 could be listed: the cloud service "
                                    "sent an answer that could not be read. Folders may be "
                                    "missing here.")
            .arg(QLocale().createSeparatedList(names)));
    noteLabel->show();
}
