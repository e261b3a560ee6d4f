/*
 * Keeps the "General" settings page and its own LKIgnoreListPreferences copy in step.
 * loadPreferences writes the copy into every control. The slots write each change back into the
 * copy. The list buttons change the copy first and then call loadPreferences to rebuild the list
 * from it. The size spin boxes reach the copy only through checkMinMaxValue, which also checks
 * them against each other and against the move-to folder.
 */
#include "LKIgnoreListWidget.h"
#include "ui_LKIgnoreListWidget.h"

#include "FlatUI.h"
#include "FolderLook.h"
#include "TDialogs.h"
#include "TLogger.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QRegularExpressionValidator>
#include <QUrl>

namespace {
const QString normalColour = QStringLiteral("#DCE4EC");
const QString focusColour = QStringLiteral("#3498DB");

// "jpg, png,,gif" -> [jpg, png, gif]
QStringList splitExtensions(const QString& text)
{
    QStringList result;
    // Blanks inside a part are removed as well, so "j pg" gives "jpg". A part made only of blanks
    // is dropped by the isEmpty test, which SkipEmptyParts alone would keep.
    for (QString part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        part.remove(QLatin1Char(' '));
        part.remove(QLatin1Char('\t'));
        if (!part.isEmpty())
            result << part;
    }
    return result;
}
} // namespace

LKIgnoreListWidget::LKIgnoreListWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::IgnoreList>())
{
    ui->setupUi(this);
    // The group keeps the two format buttons exclusive, whatever widgets hold them.
    formatGroup.setExclusive(true);
    formatGroup.addButton(ui->radBtnOnly);
    formatGroup.addButton(ui->radBtnUgnore);

    // Typing is limited to letters, digits and commas, so ".jpg" or "jpg png" cannot be entered.
    // Text given through setText is not checked.
    const QRegularExpression extensions(QStringLiteral("[a-zA-Z0-9,]+$"));
    ui->linEditOnly->setValidator(new QRegularExpressionValidator(extensions, ui->linEditOnly));
    ui->linEditIgnore->setValidator(new QRegularExpressionValidator(extensions, ui->linEditIgnore));

    FlatUI* flat = FlatUI::instance();
    for (QLineEdit* edit : {ui->lineEdit, ui->linEditOnly, ui->linEditIgnore})
        flat->styleLineEdit(edit, normalColour, focusColour);
    for (QSpinBox* spin : {ui->sbMinimumFileSize, ui->sbMaximumFileSize})
        flat->styleSpinBox(spin, normalColour, focusColour);
}

LKIgnoreListWidget::~LKIgnoreListWidget()
{
    qDebug() << "~LKIgnoreListWidget()";
}

void LKIgnoreListWidget::loadPreferences()
{
    // Any method other than moveToFolder or removePermanently is shown as move-to-trash.
    QRadioButton* removal = ui->rbMoveToTrash;
    if (preferences.RemovealMethod == LKIgnoreListPreferences::moveToFolder)
        removal = ui->rbMoveToFolder;
    else if (preferences.RemovealMethod == LKIgnoreListPreferences::removePermanently)
        removal = ui->rbRemovePermanently;
    removal->setChecked(true);
    // The toggled slots do not run when the button was already checked.
    ui->lineEdit->setEnabled(removal == ui->rbMoveToFolder);
    // This keeps the copy equal to the fallback choice shown.
    if (removal == ui->rbMoveToTrash)
        preferences.RemovealMethod = LKIgnoreListPreferences::moveToTrash;

    // The spin boxes hold ints, so a larger stored size is shown as INT_MAX.
    ui->sbMinimumFileSize->setValue(
        static_cast<int>(qMin<qulonglong>(preferences.MinFileSize, INT_MAX)));
    ui->sbMaximumFileSize->setValue(
        static_cast<int>(qMin<qulonglong>(preferences.MaxFileSize, INT_MAX)));
    ui->lineEdit->setText(preferences.TrashFolder);

    // The list is rebuilt in the order of IgnorePathFile, so each row equals the item's index
    // there; removal relies on this.
    ui->lwIgnoreList->clear();
    for (const QString& path : preferences.IgnorePathFile) {
        auto* item = new QListWidgetItem(path, ui->lwIgnoreList);
        item->setToolTip(path);
    }
    // The new items are unselected, so Remove starts disabled after each rebuild.
    ui->btnRemoveIgnore->setEnabled(!ui->lwIgnoreList->selectedItems().isEmpty());
    ui->chkIgnoreSystemHidden->setChecked(preferences.HideSystemFile);
    ui->linEditIgnore->setText(preferences.IgnoreFileType.join(QLatin1Char(',')));
    ui->linEditOnly->setText(preferences.OnlyFileType.join(QLatin1Char(',')));

    // Any value other than 1 is shown as the "only these types" choice.
    if (preferences.ScanFileType == 1)
        ui->radBtnUgnore->setChecked(true);
    else
        ui->radBtnOnly->setChecked(true);
    // This is called directly because toggled does not fire for a button that was already checked.
    // It also brings ScanFileType to 0 or 1.
    showFormatChoice(preferences.ScanFileType == 1 ? 1 : 0);
    ui->btnClear->setEnabled(ui->lwIgnoreList->count() > 0);
}

void LKIgnoreListWidget::showFormatChoice(int scanFileType)
{
    preferences.ScanFileType = scanFileType;
    QLineEdit* chosen = scanFileType == 1 ? ui->linEditIgnore : ui->linEditOnly;
    QLineEdit* other = scanFileType == 1 ? ui->linEditOnly : ui->linEditIgnore;
    chosen->setEnabled(true);
    other->setEnabled(false);
    chosen->setFocus();
}

void LKIgnoreListWidget::on_rbMoveToTrash_toggled(bool checked)
{
    // toggled fires for the button losing its check too; only the newly checked button writes the
    // method.
    if (!checked)
        return;
    preferences.RemovealMethod = LKIgnoreListPreferences::moveToTrash;
    ui->lineEdit->setEnabled(false);
}

void LKIgnoreListWidget::on_rbRemovePermanently_toggled(bool checked)
{
    if (!checked)
        return;
    preferences.RemovealMethod = LKIgnoreListPreferences::removePermanently;
    ui->lineEdit->setEnabled(false);
}

void LKIgnoreListWidget::on_rbMoveToFolder_toggled(bool checked)
{
    if (!checked)
        return;
    preferences.RemovealMethod = LKIgnoreListPreferences::moveToFolder;
    // The folder field is editable only while files go to a folder.
    ui->lineEdit->setEnabled(true);
    ui->lineEdit->setFocus();
}

void LKIgnoreListWidget::on_btn_selectPath_clicked()
{
    const QString shown = ui->lineEdit->text();
    // The dialog starts in the shown folder only when FolderLook reports it as a folder, otherwise
    // at the root.
    const QString start = !shown.isEmpty() && FolderLook::look(shown, TDialogs::startLookMs).isDir
                              ? shown
                              : QStringLiteral("/");
    const QString folder = TDialogs::existingDirectory(this, tr("Select folder"), start);
    // Cancelling leaves both the field and the copy unchanged.
    if (folder.isEmpty())
        return;
    ui->lineEdit->setText(folder);
    preferences.TrashFolder = folder;
}

void LKIgnoreListWidget::on_btn_openFolder_clicked()
{
    // The text comes from the settings file: hand only a real folder to the desktop, never a
    // file it would launch.
    const QString folder = ui->lineEdit->text();
    if (folder.isEmpty() || !FolderLook::look(folder, TDialogs::startLookMs).isDir) {
        splog_d(QStringLiteral("[LKIgnoreListWidget]: Not a folder, or it does not answer; not "
                               "opened: %1")
                    .arg(folder));
        return;
    }
    TDialogs::openUrl(QUrl::fromLocalFile(folder));
}

void LKIgnoreListWidget::on_btnAddIgnore_clicked()
{
    const QString folder =
        TDialogs::existingDirectory(this, tr("Select Folder"), QStringLiteral("/"));
    if (!folder.isEmpty())
        preferences.addIgnorePaths({folder});
    // Runs even when the dialog was cancelled. Every control is reset from the copy, and the
    // chosen format field takes the focus again.
    loadPreferences();
}

void LKIgnoreListWidget::on_btn_addFiles_clicked()
{
    // "*" so that files without a dot in their name show too.
    const QStringList files =
        TDialogs::openFileNames(this, tr("Select Files"), QString(), tr("All Files (*)"));
    if (!files.isEmpty())
        preferences.addIgnorePaths(files);
    loadPreferences();
}

void LKIgnoreListWidget::on_btnRemoveIgnore_clicked()
{
    const QList<QListWidgetItem*> selected = ui->lwIgnoreList->selectedItems();
    if (selected.isEmpty())
        return;
    // Only the first selected item is removed. The bounds test skips the removal when the row has
    // no entry in the list.
    const int row = ui->lwIgnoreList->row(selected.first());
    if (row >= 0 && row < preferences.IgnorePathFile.size())
        preferences.IgnorePathFile.removeAt(row);
    loadPreferences();
}

void LKIgnoreListWidget::on_btnClear_clicked()
{
    preferences.IgnorePathFile.clear();
    // Rebuilding empties the list and disables Clear.
    loadPreferences();
}

void LKIgnoreListWidget::on_lwIgnoreList_itemSelectionChanged()
{
    ui->btnRemoveIgnore->setEnabled(!ui->lwIgnoreList->selectedItems().isEmpty());
}

void LKIgnoreListWidget::on_linEditOnly_textChanged()
{
    // Each edit replaces the whole list, so "jpg,,png" gives [jpg, png].
    preferences.OnlyFileType = splitExtensions(ui->linEditOnly->text());
}

void LKIgnoreListWidget::on_linEditIgnore_textChanged()
{
    preferences.IgnoreFileType = splitExtensions(ui->linEditIgnore->text());
}

void LKIgnoreListWidget::on_radBtnOnly_toggled(bool checked)
{
    if (checked)
        showFormatChoice(0);
}

void LKIgnoreListWidget::on_radBtnUgnore_toggled(bool checked)
{
    if (checked)
        showFormatChoice(1);
}

void LKIgnoreListWidget::on_chkIgnoreSystemHidden_stateChanged(int state)
{
    // A partially checked box counts as not checked.
    preferences.HideSystemFile = state == Qt::Checked;
}

bool LKIgnoreListWidget::checkMinMaxValue()
{
    // The minimum is in KB and the maximum in MB. With a maximum of 2 MB, a minimum of 2048 KB is
    // refused and 2047 KB is accepted. Equal sizes are refused.
    const qulonglong minKb = static_cast<qulonglong>(ui->sbMinimumFileSize->value());
    const qulonglong maxMb = static_cast<qulonglong>(ui->sbMaximumFileSize->value());
    if (minKb >= maxMb * 1024) {
        TDialogs::critical(
            this, tr("Error"),
            QCoreApplication::translate(
                "GLanguage", "The maximum file size cannot be less than the minimum file size."));
        return false;
    }
    // The maximum is capped at 100000 MB; the minimum is stored as entered.
    preferences.MaxFileSize = qMin<qulonglong>(maxMb, 100000);
    preferences.MinFileSize = minKb;
    // The limits are already stored by this point, so a false return for a missing folder keeps
    // the new sizes in the copy.
    if (ui->rbMoveToFolder->isChecked() && ui->lineEdit->text().isEmpty()) {
        TDialogs::critical(
            this, tr("Error"),
            QCoreApplication::translate(
                "GLanguage", "Please select the folder where the deleted files will be moved to."));
        return false;
    }
    return true;
}

void LKIgnoreListWidget::retranslate()
{
    // This puts back the texts from the form in the current language; values set in code, such as
    // the list and the fields, are left as they are.
    ui->retranslateUi(this);
}
