#include "LKPreferencesDialog.h"
#include "ui_LKPreferencesDialog.h"

#include "LKPreferences.h"
#include "ScanActivity.h"
#include "TDialogs.h"
#include "TLogger.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>

LKPreferencesDialog::LKPreferencesDialog(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::Perferences>())
{
    ui->setupUi(this);
    setTitles();
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->tabPreference->setCurrentIndex(0);

    const QList<QPair<QWidget*, QWidget*>> tabs{{ui->tabGeneral, &ignoreListWidget},
                                                {ui->tabIgnoreList, &selectionWidget},
                                                {ui->tabSelection, &generalWidget}};
    for (const auto& [tab, page] : tabs) {
        auto* layout = new QHBoxLayout(tab);
        layout->setContentsMargins(14, 10, 14, 6);
        layout->addWidget(page);
        tabLayouts << layout;
    }

    connect(this, &LKPreferencesDialog::retranslateSignal, &generalWidget,
            &LKGeneralWidget::retranslate);
    connect(this, &LKPreferencesDialog::retranslateSignal, &ignoreListWidget,
            &LKIgnoreListWidget::retranslate);
    connect(this, &LKPreferencesDialog::retranslateSignal, &selectionWidget,
            &LKSelectionWidget::retranslate);
    setWindowModality(Qt::ApplicationModal);

    fitWidthToTexts();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        fitToScreenHeight(screen->availableGeometry().height());
}

LKPreferencesDialog::~LKPreferencesDialog() = default;

void LKPreferencesDialog::fitToScreenHeight(int availableHeight)
{
    if (availableHeight >= 600)
        return;
    for (QHBoxLayout* layout : tabLayouts)
        layout->setContentsMargins(2, 10, 2, 6);
    setFixedHeight(availableHeight - 10);
}

bool LKPreferencesDialog::refuseWhileScanning()
{
    if (!ScanActivity::isRunning())
        return false;
    TDialogs::information(
        this, tr("Note"),
        QCoreApplication::translate(
            "GLanguage",
            "You cannot change settings of preferences while the scan is in progress."));
    return true;
}

void LKPreferencesDialog::applyToPreferences()
{
    LKPreferences* live = LKPreferences::instance();
    if (!live) {
        splog_d(QStringLiteral("[LKPreferencesDialog]: No preferences to apply the settings to."));
        return;
    }
    live->setGeneral(&generalWidget.preferences);
    live->ignoreList->copyFrom(&ignoreListWidget.preferences);
    live->selection->copyFrom(&selectionWidget.preferences);
    live->save();
}

void LKPreferencesDialog::on_btnOK_clicked()
{
    if (refuseWhileScanning())
        return;
    if (!ignoreListWidget.checkMinMaxValue())
        return;
    applyToPreferences();
    close();
}

void LKPreferencesDialog::on_btnCancel_clicked()
{
    close();
}

void LKPreferencesDialog::on_btnDefault_clicked()
{
    if (refuseWhileScanning())
        return;

    ignoreListWidget.preferences.reset();
    ignoreListWidget.loadPreferences();

    const LKGenernalPreferences defaults;
    generalWidget.preferences.assignFrom(&defaults);
    generalWidget.loadPreferences();

    LKSelectionPreferences& selection = selectionWidget.preferences;
    selection.scanMethod = LKSelectionPreferences::scanContent;
    selection.selectDuplicate = LKSelectionPreferences::autoSelect;
    selection.similarSelectHint = LKSelectionPreferences::autoSelect;
    selection.scanDupDirectory = false;
    selectionWidget.loadPreferences();

    applyToPreferences();
}

void LKPreferencesDialog::fitWidthToTexts()
{
    // The form is laid out for narrow texts in a narrow font. A page's layout learns of texts
    // changed while it was hidden only when asked afresh, so every cached size goes first.
    for (QWidget* child : findChildren<QWidget*>())
        child->updateGeometry();
    for (QLayout* each : findChildren<QLayout*>())
        each->invalidate();
    const int needed = layout()->minimumSize().width();
    if (needed > width())
        resize(qMin(needed, maximumWidth()), height());
}

void LKPreferencesDialog::setTitles()
{
    setWindowTitle(tr("Settings"));
    ui->tabPreference->setTabText(0, tr("General"));
    ui->tabPreference->setTabText(1, tr("Duplicate files"));
    ui->tabPreference->setTabText(2, tr("Similar images"));
}

void LKPreferencesDialog::retranslate()
{
    ui->retranslateUi(this);
    // The form's own title and tab names are not the ones the window shows.
    setTitles();
    emit retranslateSignal();
    fitWidthToTexts();
}
