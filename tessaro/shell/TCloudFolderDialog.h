#pragma once

#include "CloudFolderInfo.h"

#include <QDialog>
#include <QHash>
#include <QMap>
#include <QString>

class Nubilo;
class QDialogButtonBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class WaitingSpinnerWidget;

// Picks the folders of one signed-in cloud account: the account's folder tree, loaded a level at
// a time as folders are expanded, with a check box on every folder whose state runs down to the
// folders below. On OK, selectedFolders holds the topmost checked folders, id -> name ("root"
// for the whole drive).
class TCloudFolderDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole;
    static constexpr int LoadedRole = Qt::UserRole + 1;

    TCloudFolderDialog(const QString& account, int cloudType, Nubilo* cloud,
                       const QMap<QString, QString>& folders, QWidget* parent = nullptr);
    ~TCloudFolderDialog() override;

    QMap<QString, QString> selectedFolders;

    QTreeWidget* tree() const { return treeWidget; }
    WaitingSpinnerWidget* spinner() const { return waitSpinner; }
    // Says which folders' listings the service left incomplete; hidden while none.
    QLabel* incompleteNote() const { return noteLabel; }
    QTreeWidgetItem* root() const { return rootItem; }

private slots:
    void accept() override;
    void onItemExpanded(QTreeWidgetItem* item);
    void onAccepted();
    void onItemChanged(QTreeWidgetItem* item, int column);

private:
    void createRootItem();
    void onFoldersFetched(const QList<CloudFolderInfo>& folders, const QString& parentId);
    void fillChildren(QTreeWidgetItem* item, const QList<CloudFolderInfo>& folders);
    void collect(QTreeWidgetItem* item);
    void onFetchFailed();
    void onListingIncomplete(const QString& folderId);
    void onListingComplete(const QString& folderId);
    void showIncompleteNote();

    QTreeWidget* treeWidget = nullptr;
    WaitingSpinnerWidget* waitSpinner = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    QLabel* noteLabel = nullptr;
    // Folders whose last listing was incomplete, by id, in the order the note names them.
    QStringList incompleteFolders;
    QTreeWidgetItem* rootItem = nullptr;
    Nubilo* cloud = nullptr;
    QTreeWidgetItem* pendingItem = nullptr;
    QString account;
    int cloudType = 0;
    bool rootLoaded = false;
    // Folders shown, by id: a listing's later pages find their parent here.
    QHash<QString, QTreeWidgetItem*> itemsById;
    // The check state each item had last, so that only a real change runs down the tree.
    QHash<QTreeWidgetItem*, Qt::CheckState> knownStates;
};
