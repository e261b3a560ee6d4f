/*
 * Declares the update-information dialog, which is both a QDialog and the KXUpdateInfoWndCtr
 * interface, so callers can reach Show through qobject_cast.
 */
#pragma once

#include "KXUpdateInfoWndCtr.h"
#include "StellixExport.h"

#include <QDialog>

#include <memory>

namespace Ui {
class KXUpdateInfoWndCtrWinClass;
}

class STELLIX_EXPORT KXUpdateInfoWndCtrWin : public QDialog, public Kolvex::KXUpdateInfoWndCtr
{
    Q_OBJECT
    Q_INTERFACES(Kolvex::KXUpdateInfoWndCtr)

public:
    // Builds a hidden window: it loads the translations, sets up the form and fills the texts.
    explicit KXUpdateInfoWndCtrWin(QWidget* parent = nullptr);
    ~KXUpdateInfoWndCtrWin() override;

    void Show(std::shared_ptr<const Kolvex::IKXBuildVersion> build,
              std::function<void(Kolvex::KXInfoWindowCompleteCode)> callback) override;

    // The process-wide window, if one is held; SharedOrMake makes a hidden one when not.
    static std::shared_ptr<KXUpdateInfoWndCtrWin> Shared();
    static std::shared_ptr<KXUpdateInfoWndCtrWin> SharedOrMake();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    // These slots follow the on_<object>_<signal> naming pattern, so the connectSlotsByName call
    // inside setupUi wires them to the buttons.
    void on_pushButtonSkip_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonInstall_clicked();

private:
    void FillTexts();
    void Answer(Kolvex::KXInfoWindowCompleteCode code);

    // Owns the generated form, which is forward-declared so that this header needs no generated
    // header.
    std::unique_ptr<Ui::KXUpdateInfoWndCtrWinClass> m_ui;
    // Both members are kept until the next Show replaces them; FillTexts reads the offered version
    // from m_build.
    std::function<void(Kolvex::KXInfoWindowCompleteCode)> m_callback;
    std::shared_ptr<const Kolvex::IKXBuildVersion> m_build;
};
