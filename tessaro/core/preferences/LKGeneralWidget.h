#pragma once

#include "LKGenernalPreferences.h"

#include <QWidget>
#include <memory>

namespace Ui {
class Genernal;
}

// The "Similar images" page of the settings window: similar-image search, algorithm,
// thresholds, image checks and the pre-selection rule. Edits its own copy of the preferences.
class LKGeneralWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LKGeneralWidget(QWidget* parent = nullptr);
    ~LKGeneralWidget() override;

    // Shows the copy in the controls.
    void loadPreferences();
    void retranslate();

    LKGenernalPreferences preferences;

private slots:
    void on_hsSimilarity_valueChanged(int value);
    void on_rbFollowDuplicateRules_toggled(bool checked);
    void on_rbHighResolution_toggled(bool checked);
    void on_rbLowResolution_toggled(bool checked);
    void on_rbHighQuality_toggled(bool checked);
    void on_rbLowQuality_toggled(bool checked);
    void on_chkSelectedSimilar_stateChanged(int arg1);
    void on_chkEnableSimilar_stateChanged(int arg1);
    void on_hsFeatures_valueChanged(int value);
    void on_chkFeatures_stateChanged(int arg1);
    void on_chkImageWH_stateChanged(int arg1);
    void on_chkImageType_stateChanged(int arg1);
    void on_spinImageWH_valueChanged(int arg1);
    void on_rbSmart_toggled(bool checked);
    void on_rbHistogram_toggled(bool checked);
    void on_rbPhash_toggled(bool checked);

private:
    // Enables every control from the state of the check boxes that gate it, so the page looks
    // the same whichever box changed last.
    void updateEnabled();
    QList<QWidget*> ruleButtons() const;
    std::unique_ptr<Ui::Genernal> ui;
};
