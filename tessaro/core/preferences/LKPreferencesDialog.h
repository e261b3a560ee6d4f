#pragma once

#include "LKGeneralWidget.h"
#include "LKIgnoreListWidget.h"
#include "LKSelectionWidget.h"

#include <QWidget>
#include <memory>

namespace Ui {
class Perferences;
}

class QHBoxLayout;
class QScrollArea;

// The settings window: the "General", "Duplicate files" and "Similar images" pages and the
// Default, Cancel and OK buttons. The pages edit copies; only OK and Default hand them to the
// live preferences and save them.
class LKPreferencesDialog : public QWidget
{
    Q_OBJECT
public:
    explicit LKPreferencesDialog(QWidget* parent = nullptr);
    ~LKPreferencesDialog() override;

    // As high as its pages need, within a screen of `availableHeight`; on a lower one the pages
    // scroll.
    void fitToScreenHeight(int availableHeight);

    // Each page sits in its tab through a layout and leaves it when destroyed.
    LKGeneralWidget generalWidget;       // "Similar images"
    LKIgnoreListWidget ignoreListWidget; // "General"
    LKSelectionWidget selectionWidget;   // "Duplicate files"

signals:
    void retranslateSignal();

public slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void on_btnDefault_clicked();
    void retranslate();

private:
    // True (after telling the user) while a scan or a project load is under way.
    bool refuseWhileScanning();
    // The window title and the tab names, in the language now loaded.
    void setTitles();
    // Widens the window when a text in the language now shown needs more room; never narrows it.
    void fitWidthToTexts();
    // Both, the height for the primary screen.
    void fitToTexts();
    void forgetCachedSizes();
    // Hands the three page copies to the live preferences and saves them.
    void applyToPreferences();

    QList<QHBoxLayout*> tabLayouts;
    QList<QScrollArea*> pageAreas;
    std::unique_ptr<Ui::Perferences> ui;
};
