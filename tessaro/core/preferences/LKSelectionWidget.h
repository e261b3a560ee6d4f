#pragma once

#include "LKSelectionPreferences.h"

#include <QWidget>
#include <memory>

namespace Ui {
class Selection;
}

class QTableWidgetItem;

// The "Duplicate files" page of the settings window: scan method, duplicate selection rule,
// folder priorities and duplicate folders. Edits its own copy of the preferences.
class LKSelectionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LKSelectionWidget(QWidget* parent = nullptr);
    ~LKSelectionWidget() override;

    // Shows the copy in the controls.
    void loadPreferences();

    LKSelectionPreferences preferences;

    // Runs when a rule button is toggled (connected by hand: no form object carries the name).
    void on_duplicateHint_valueChanged(bool value);

public slots:
    void on_btnAddPrior_clicked();
    void on_btnRemovePrior_clicked();
    void on_tableWidget_itemSelectionChanged();
    void on_tableWidget_itemChanged(QTableWidgetItem* item);
    void retranslate();
    void on_chkScanDupDir_stateChanged(int state);

private slots:
    void on_rbFileContent_toggled(bool checked);
    void on_rbAllFileContent_toggled(bool checked);
    void on_rbFileName_toggled(bool checked);

private:
    void refreshPriorityTable();
    // Puts the folder's stored number back into the cell without reacting to the change.
    void restorePriority(QTableWidgetItem* item, const QString& folder);

    bool refreshing = false;
    std::unique_ptr<Ui::Selection> ui;
};
