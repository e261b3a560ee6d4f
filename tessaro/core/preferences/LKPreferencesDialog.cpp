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
#include <QScrollArea>
#include <QStyle>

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
        // On a screen lower than the pages need (a laptop at 125 or 150 %) a page scrolls, and
        // OK and Cancel stay in sight.
        auto* area = new QScrollArea(tab);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->viewport()->setAutoFillBackground(false);
        page->setAutoFillBackground(false);
        // The form caps a page's height; texts in a larger font need more.
        page->setMaximumHeight(QWIDGETSIZE_MAX);
        area->setWidget(page);
        layout->addWidget(area);
        tabLayouts << layout;
        pageAreas << area;
    }

    connect(this, &LKPreferencesDialog::retranslateSignal, &generalWidget,
            &LKGeneralWidget::retranslate);
    connect(this, &LKPreferencesDialog::retranslateSignal, &ignoreListWidget,
            &LKIgnoreListWidget::retranslate);
    connect(this, &LKPreferencesDialog::retranslateSignal, &selectionWidget,
            &LKSelectionWidget::retranslate);
    setWindowModality(Qt::ApplicationModal);

    fitToTexts();
}

LKPreferencesDialog::~LKPreferencesDialog() = default;

void LKPreferencesDialog::fitToScreenHeight(int availableHeight)
{
    // The height the form was drawn with, or what the pages need in the language and fonts now
    // used when that is more; never more than the screen leaves below the title bar.
    constexpr int drawnHeight = 650;
    constexpr int titleBar = 40;
    const int room = availableHeight - titleBar;
    const bool low = room < drawnHeight;
    for (QHBoxLayout* layout : tabLayouts)
        layout->setContentsMargins(low ? 2 : 14, 10, low ? 2 : 14, 6);
    // A page is never squeezed below what its texts need: it scrolls instead.
    int pages = 0;
    for (const QScrollArea* area : std::as_const(pageAreas)) {
        QWidget* page = area->widget();
        page->setMinimumHeight(0);
        page->setMinimumHeight(page->sizeHint().height());
        pages = qMax(pages, page->minimumHeight());
    }
    // Laid out with every page whole, the window's own layout says what that takes.
    for (QScrollArea* area : std::as_const(pageAreas))
        area->setMinimumHeight(pages);
    forgetCachedSizes();
    const int needed = layout()->minimumSize().height();
    for (QScrollArea* area : std::as_const(pageAreas))
        area->setMinimumHeight(0);
    setFixedHeight(qMax(0, qMin(qMax(drawnHeight, needed), room)));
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
    // The form is laid out for narrow texts in a narrow font.
    forgetCachedSizes();
    // A page scrolls up and down only: its area is as wide as the page needs.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (QScrollArea* area : std::as_const(pageAreas)) {
        const QWidget* page = area->widget();
        area->setMinimumWidth(qMax(page->sizeHint().width(), page->minimumSize().width()) +
                              scrollBar);
    }
    forgetCachedSizes();
    const int needed = layout()->minimumSize().width();
    if (needed > width())
        resize(qMin(needed, maximumWidth()), height());
}

void LKPreferencesDialog::forgetCachedSizes()
{
    // A hidden window's layouts learn of changed texts and sizes only when asked afresh.
    for (QWidget* child : findChildren<QWidget*>())
        child->updateGeometry();
    for (QLayout* each : findChildren<QLayout*>())
        each->invalidate();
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
    fitToTexts();
}

void LKPreferencesDialog::fitToTexts()
{
    fitWidthToTexts();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        fitToScreenHeight(screen->availableGeometry().height());
}
