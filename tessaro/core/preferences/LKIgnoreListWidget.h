#pragma once

#include "LKIgnoreListPreferences.h"

#include <QButtonGroup>
#include <QWidget>
#include <memory>

namespace Ui {
class IgnoreList;
}

// The "General" page of the settings window: removal method, file-size limits, ignore list,
// file-format filter and hidden files. Edits its own copy of the preferences.
class LKIgnoreListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LKIgnoreListWidget(QWidget* parent = nullptr);
    ~LKIgnoreListWidget() override;

    // Shows the copy in the controls.
    void loadPreferences();

    LKIgnoreListPreferences preferences;

public slots:
    void on_lwIgnoreList_itemSelectionChanged();
    void on_btnAddIgnore_clicked();
    void on_btn_addFiles_clicked();
    void on_btnRemoveIgnore_clicked();
    void on_linEditOnly_textChanged();
    void on_linEditIgnore_textChanged();
    void on_chkIgnoreSystemHidden_stateChanged(int state);
    // Stores the size limits in the copy; false (after an error box) when they or the move-to
    // folder are not acceptable.
    bool checkMinMaxValue();
    void retranslate();

private slots:
    void on_btnClear_clicked();
    void on_btn_selectPath_clicked();
    void on_btn_openFolder_clicked();
    void on_rbMoveToTrash_toggled(bool checked);
    void on_rbRemovePermanently_toggled(bool checked);
    void on_rbMoveToFolder_toggled(bool checked);
    void on_radBtnOnly_toggled(bool checked);
    void on_radBtnUgnore_toggled(bool checked);

private:
    // Enables the field of the chosen format list and gives it the focus.
    void showFormatChoice(int scanFileType);

    QButtonGroup formatGroup;
    std::unique_ptr<Ui::IgnoreList> ui;
};
