/*
 * Preferences page for the similar-image search. The controls show the `preferences` member, and
 * each slot writes its control's value back into it. loadPreferences works from a copy: it sets
 * every control, then runs each slot once so the member matches the page. updateEnabled greys out
 * controls whose parent option is off, and runs whenever one of those options changes.
 */
#include "LKGeneralWidget.h"
#include "ui_LKGeneralWidget.h"

#include "FlatUI.h"

LKGeneralWidget::LKGeneralWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::Genernal>())
{
    ui->setupUi(this);
    loadPreferences();
    FlatUI::instance()->styleSpinBox(ui->spinImageWH, QStringLiteral("#DCE4EC"),
                                     QStringLiteral("#3498DB"));
}

QList<QWidget*> LKGeneralWidget::ruleButtons() const
{
    // These are the five selection-rule buttons, which updateEnabled enables or disables together.
    return {ui->rbFollowDuplicateRules, ui->rbHighResolution, ui->rbLowResolution,
            ui->rbHighQuality, ui->rbLowQuality};
}

void LKGeneralWidget::loadPreferences()
{
    // Read everything first: each control's slot writes back into the copy as it changes.
    const LKGenernalPreferences shown(preferences);

    ui->chkEnableSimilar->setChecked(shown.hasSimilar);
    ui->hsSimilarity->setValue(shown.similarityPercent());
    ui->hsFeatures->setValue(shown.featuresPercent());
    ui->chkSelectedSimilar->setChecked(shown.selectedSimilar);

    // rbFollowDuplicateRules is the choice for autoSelect and for any hint not listed below.
    QRadioButton* rule = ui->rbFollowDuplicateRules;
    switch (shown.selectionHint) {
    case LKSelectionPreferences::selectHighResolution:
        rule = ui->rbHighResolution;
        break;
    case LKSelectionPreferences::selectLowResolution:
        rule = ui->rbLowResolution;
        break;
    case LKSelectionPreferences::selectHighQuality:
        rule = ui->rbHighQuality;
        break;
    case LKSelectionPreferences::selectLowQuality:
        rule = ui->rbLowQuality;
        break;
    default:
        break;
    }
    rule->setChecked(true);

    // The choice is Smart unless the hint names pHash or histogram.
    QRadioButton* algorithm = ui->rbSmart;
    if (shown.algorithmHint == LKSelectionPreferences::rbPhash)
        algorithm = ui->rbPhash;
    else if (shown.algorithmHint == LKSelectionPreferences::rbHistogram)
        algorithm = ui->rbHistogram;
    algorithm->setChecked(true);

    ui->chkFeatures->setChecked(shown.isAddFeatures);
    ui->chkImageType->setChecked(shown.isImageType);
    ui->chkImageWH->setChecked(shown.isImageSize);
    ui->spinImageWH->setValue(shown.imageMinSize);

    // A control that already showed the value sends no signal: run every slot once, so the copy
    // holds exactly what the page shows (out-of-range values come back clamped).
    on_chkEnableSimilar_stateChanged(ui->chkEnableSimilar->checkState());
    on_hsSimilarity_valueChanged(ui->hsSimilarity->value());
    on_hsFeatures_valueChanged(ui->hsFeatures->value());
    on_chkSelectedSimilar_stateChanged(ui->chkSelectedSimilar->checkState());
    // Toggle slots act only when their button is checked, so running all of them leaves the hint
    // of the one checked button.
    on_rbFollowDuplicateRules_toggled(ui->rbFollowDuplicateRules->isChecked());
    on_rbHighResolution_toggled(ui->rbHighResolution->isChecked());
    on_rbLowResolution_toggled(ui->rbLowResolution->isChecked());
    on_rbHighQuality_toggled(ui->rbHighQuality->isChecked());
    on_rbLowQuality_toggled(ui->rbLowQuality->isChecked());
    on_rbSmart_toggled(ui->rbSmart->isChecked());
    on_rbHistogram_toggled(ui->rbHistogram->isChecked());
    on_rbPhash_toggled(ui->rbPhash->isChecked());
    on_chkFeatures_stateChanged(ui->chkFeatures->checkState());
    on_chkImageType_stateChanged(ui->chkImageType->checkState());
    on_chkImageWH_stateChanged(ui->chkImageWH->checkState());
    on_spinImageWH_valueChanged(ui->spinImageWH->value());
}

void LKGeneralWidget::updateEnabled()
{
    // Every other option only matters with similar search on. Controls that depend on one of those
    // options need both switches on.
    const bool similar = ui->chkEnableSimilar->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->hsSimilarity, ui->rbSmart, ui->rbHistogram, ui->rbPhash, ui->chkFeatures,
             ui->chkImageType, ui->chkImageWH, ui->chkSelectedSimilar}) {
        w->setEnabled(similar);
    }
    // For example, similar search on with chkFeatures off leaves hsFeatures disabled, while
    // chkFeatures itself stays clickable.
    ui->hsFeatures->setEnabled(similar && ui->chkFeatures->isChecked());
    ui->spinImageWH->setEnabled(similar && ui->chkImageWH->isChecked());
    // The rule buttons need both similar search and chkSelectedSimilar on.
    const bool rules = similar && ui->chkSelectedSimilar->isChecked();
    for (QWidget* w : ruleButtons())
        w->setEnabled(rules);
}

void LKGeneralWidget::on_chkEnableSimilar_stateChanged(int arg1)
{
    // A partly checked state counts as on here, while chkFeatures and chkImageWH count only
    // Checked.
    preferences.hasSimilar = arg1 != Qt::Unchecked;
    updateEnabled();
}

void LKGeneralWidget::on_chkSelectedSimilar_stateChanged(int arg1)
{
    preferences.selectedSimilar = arg1 != Qt::Unchecked;
    updateEnabled();
}

void LKGeneralWidget::on_hsSimilarity_valueChanged(int value)
{
    preferences.setSimilarityPercent(value);
    // The label shows the slider's value as given: 85 becomes "85%".
    ui->lblSimilarity->setText(QStringLiteral("%1%").arg(value));
}

void LKGeneralWidget::on_hsFeatures_valueChanged(int value)
{
    preferences.setFeaturesPercent(value);
    // The features slider has its own label, lblSimilarity_2.
    ui->lblSimilarity_2->setText(QStringLiteral("%1%").arg(value));
}

void LKGeneralWidget::on_chkFeatures_stateChanged(int arg1)
{
    preferences.isAddFeatures = arg1 == Qt::Checked;
    updateEnabled();
}

void LKGeneralWidget::on_chkImageWH_stateChanged(int arg1)
{
    preferences.isImageSize = arg1 == Qt::Checked;
    updateEnabled();
}

void LKGeneralWidget::on_chkImageType_stateChanged(int arg1)
{
    // No control depends on this option, so there is no updateEnabled call.
    preferences.isImageType = arg1 == Qt::Checked;
}

void LKGeneralWidget::on_spinImageWH_valueChanged(int arg1)
{
    preferences.imageMinSize = arg1;
}

void LKGeneralWidget::on_rbFollowDuplicateRules_toggled(bool checked)
{
    // Only the newly checked button writes. The button unchecked in the same click sends false and
    // leaves the hint alone.
    if (checked)
        preferences.selectionHint = LKSelectionPreferences::autoSelect;
}

void LKGeneralWidget::on_rbHighResolution_toggled(bool checked)
{
    if (checked)
        preferences.selectionHint = LKSelectionPreferences::selectHighResolution;
}

void LKGeneralWidget::on_rbLowResolution_toggled(bool checked)
{
    if (checked)
        preferences.selectionHint = LKSelectionPreferences::selectLowResolution;
}

void LKGeneralWidget::on_rbHighQuality_toggled(bool checked)
{
    if (checked)
        preferences.selectionHint = LKSelectionPreferences::selectHighQuality;
}

void LKGeneralWidget::on_rbLowQuality_toggled(bool checked)
{
    if (checked)
        preferences.selectionHint = LKSelectionPreferences::selectLowQuality;
}

void LKGeneralWidget::on_rbSmart_toggled(bool checked)
{
    // The algorithm buttons follow the same rule: only the checked one sets algorithmHint.
    if (checked)
        preferences.algorithmHint = LKSelectionPreferences::rbSmart;
}

void LKGeneralWidget::on_rbHistogram_toggled(bool checked)
{
    if (checked)
        preferences.algorithmHint = LKSelectionPreferences::rbHistogram;
}

void LKGeneralWidget::on_rbPhash_toggled(bool checked)
{
    if (checked)
        preferences.algorithmHint = LKSelectionPreferences::rbPhash;
}

void LKGeneralWidget::retranslate()
{
    // Reapplies the form's translated texts to this page.
    ui->retranslateUi(this);
}

// Defaulted here rather than in the header, so unique_ptr sees the complete Ui::Genernal type.
LKGeneralWidget::~LKGeneralWidget() = default;
