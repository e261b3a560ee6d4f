/*
 * Shows and edits the page's own LKSelectionPreferences copy. loadPreferences pushes the copy into
 * the radio buttons, the check box and the priority table, and each control's slot writes its
 * change straight back into the copy. refreshPriorityTable rebuilds the table from mapPriority,
 * sorted by number. The `refreshing` flag keeps on_tableWidget_itemChanged from treating those
 * writes by code as user edits. Adding, removing and editing a row change mapPriority first, and
 * the table follows.
 */
#include "LKSelectionWidget.h"
#include "ui_LKSelectionWidget.h"

#include "TDialogs.h"

#include <QCoreApplication>
#include <algorithm>

LKSelectionWidget::LKSelectionWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::Selection>())
{
    ui->setupUi(this);
    for (QAbstractButton* rule : {static_cast<QAbstractButton*>(ui->rbSelectionNewest),
                                  static_cast<QAbstractButton*>(ui->rbSelectionOldest),
                                  static_cast<QAbstractButton*>(ui->rbAutoSelection),
                                  static_cast<QAbstractButton*>(ui->rbSelectionPriority)}) {
        // toggled fires both for the button being unchecked and for the one being checked. The
        // slot acts only on the second.
        connect(rule, &QAbstractButton::toggled, this,
                &LKSelectionWidget::on_duplicateHint_valueChanged);
    }
    // No row is selected yet, so Remove stays off until the selection changes.
    ui->btnRemovePrior->setEnabled(!ui->tableWidget->selectedItems().isEmpty());
}

void LKSelectionWidget::loadPreferences()
{
    // No default case: a value outside the three leaves whichever method button the form had
    // checked.
    switch (preferences.scanMethod) {
    case LKSelectionPreferences::scanContent:
        ui->rbFileContent->setChecked(true);
        break;
    case LKSelectionPreferences::scanName:
        ui->rbFileName->setChecked(true);
        break;
    case LKSelectionPreferences::scanAllContent:
        ui->rbAllFileContent->setChecked(true);
        break;
    }
    ui->chkScanDupDir->setChecked(preferences.scanDupDirectory);

    QAbstractButton* rule = nullptr;
    switch (preferences.selectDuplicate) {
    case LKSelectionPreferences::selectNewest:
        rule = ui->rbSelectionNewest;
        break;
    case LKSelectionPreferences::selectOldest:
        rule = ui->rbSelectionOldest;
        break;
    case LKSelectionPreferences::autoSelect:
        rule = ui->rbAutoSelection;
        break;
    case LKSelectionPreferences::selectPriority:
        rule = ui->rbSelectionPriority;
        break;
    // selectHighResolution through NoSelected have no button on this page.
    default:
        break;
    }
    if (rule) {
        rule->setChecked(true);
    } else {
        // A value no button offers: show no rule rather than a wrong one.
        ui->buttonGroup->setExclusive(false);
        for (QAbstractButton* b : ui->buttonGroup->buttons())
            b->setChecked(false);
        ui->buttonGroup->setExclusive(true);
    }
    // The table and Add follow the rule shown. Remove keeps following the table's selection.
    const bool byPriority = ui->rbSelectionPriority->isChecked();
    ui->tableWidget->setEnabled(byPriority);
    ui->btnAddPrior->setEnabled(byPriority);
    refreshPriorityTable();
}

void LKSelectionWidget::on_duplicateHint_valueChanged(bool value)
{
    if (!value)
        return;
    // If no rule button is checked, selectDuplicate keeps its value.
    if (ui->rbSelectionNewest->isChecked())
        preferences.selectDuplicate = LKSelectionPreferences::selectNewest;
    else if (ui->rbSelectionOldest->isChecked())
        preferences.selectDuplicate = LKSelectionPreferences::selectOldest;
    else if (ui->rbAutoSelection->isChecked())
        preferences.selectDuplicate = LKSelectionPreferences::autoSelect;
    else if (ui->rbSelectionPriority->isChecked())
        preferences.selectDuplicate = LKSelectionPreferences::selectPriority;
    const bool byPriority = ui->rbSelectionPriority->isChecked();
    ui->tableWidget->setEnabled(byPriority);
    ui->btnAddPrior->setEnabled(byPriority);
}

void LKSelectionWidget::on_rbFileContent_toggled(bool checked)
{
    if (checked)
        preferences.scanMethod = LKSelectionPreferences::scanContent;
}

void LKSelectionWidget::on_rbAllFileContent_toggled(bool checked)
{
    if (checked)
        preferences.scanMethod = LKSelectionPreferences::scanAllContent;
}

void LKSelectionWidget::on_rbFileName_toggled(bool checked)
{
    if (checked)
        preferences.scanMethod = LKSelectionPreferences::scanName;
}

void LKSelectionWidget::on_chkScanDupDir_stateChanged(int state)
{
    // A partly checked state counts as unchecked.
    preferences.scanDupDirectory = state == Qt::Checked;
}

void LKSelectionWidget::on_tableWidget_itemSelectionChanged()
{
    ui->btnRemovePrior->setEnabled(!ui->tableWidget->selectedItems().isEmpty());
}

void LKSelectionWidget::refreshPriorityTable()
{
    // Cleared before filling, so that the itemChanged signals raised by setItem return at once.
    refreshing = true;
    ui->tableWidget->clearContents();
    QList<QPair<qint32, QString>> rows;
    for (auto it = preferences.mapPriority.cbegin(); it != preferences.mapPriority.cend(); ++it)
        rows.append({it.value(), it.key()});
    // Ties keep the map's order, which is by folder text: {"/b":1, "/a":1, "/c":0} becomes /c 0,
    // /a 1, /b 1.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    ui->tableWidget->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        auto* number = new QTableWidgetItem(QString::number(rows[row].first));
        // Only the number can be edited. The path is the key used to find the map entry again.
        number->setFlags(number->flags() | Qt::ItemIsEditable);
        auto* path = new QTableWidgetItem(rows[row].second);
        path->setFlags(path->flags() & ~Qt::ItemIsEditable);
        ui->tableWidget->setItem(row, 0, number);
        ui->tableWidget->setItem(row, 1, path);
    }
    refreshing = false;
}

void LKSelectionWidget::on_btnAddPrior_clicked()
{
    const QString folder = TDialogs::existingDirectory(
        this, QCoreApplication::translate("GLanguage", "Select Folder"));
    if (folder.isEmpty())
        return;
    // A folder already listed is refused whatever its number, 0 included.
    if (preferences.mapPriority.contains(folder)) {
        TDialogs::critical(this, tr("Error"),
                           QCoreApplication::translate("GLanguage", "The folder has been added."));
        return;
    }
    // With numbers 2 and 5 already listed the new folder gets 6; in an empty map it gets 1.
    preferences.mapPriority.insert(folder, preferences.nextPriority());
    refreshPriorityTable();
}

void LKSelectionWidget::on_btnRemovePrior_clicked()
{
    QStringList folders;
    // Column 1 gives the folder paths. They are collected before any removal because the refresh
    // afterwards rebuilds every item.
    for (const QModelIndex& index : ui->tableWidget->selectionModel()->selectedRows(1))
        folders << index.data().toString();
    for (const QString& folder : folders)
        preferences.mapPriority.remove(folder);
    refreshPriorityTable();
}

void LKSelectionWidget::restorePriority(QTableWidgetItem* item, const QString& folder)
{
    refreshing = true;
    // Written under the flag so that resetting the text does not run the edit checks again.
    item->setText(QString::number(preferences.mapPriority.value(folder)));
    refreshing = false;
}

void LKSelectionWidget::on_tableWidget_itemChanged(QTableWidgetItem* item)
{
    // Only the number column is handled, and nothing is handled while the table is being filled by
    // code.
    if (refreshing || !item || item->column() != 0)
        return;
    const QTableWidgetItem* pathItem = ui->tableWidget->item(item->row(), 1);
    if (!pathItem)
        return;
    const QString folder = pathItem->text();
    bool isNumber = false;
    // "07" is taken as 7, while "abc" or an empty cell is refused and the stored number is put
    // back.
    const int number = item->text().toInt(&isNumber, 10);
    if (!isNumber) {
        TDialogs::critical(this, tr("Error"), tr("%1 is not a number.").arg(item->text()));
        restorePriority(item, folder);
        return;
    }
    // Another folder holding the number is a clash; the edited folder keeping its own is not.
    for (auto it = preferences.mapPriority.cbegin(); it != preferences.mapPriority.cend(); ++it) {
        // If folder A holds 3, setting B to 3 is refused, but setting A to 3 again is accepted.
        if (it.value() == number && it.key() != folder) {
            TDialogs::critical(this, tr("Error"), tr("%1 is added.").arg(number));
            restorePriority(item, folder);
            return;
        }
    }
    // The table is not re-sorted here. The row keeps its place until the next refresh.
    preferences.mapPriority[folder] = number;
}

void LKSelectionWidget::retranslate()
{
    // Only the form's own texts change. Table rows keep their numbers and paths.
    ui->retranslateUi(this);
}

// Defined here, where Ui::Selection is complete, so that the unique_ptr can delete it.
LKSelectionWidget::~LKSelectionWidget() = default;
