/*
 * Declares the Qt dialog that implements KXProgressCtr; Q_INTERFACES lets a QObject pointer to it
 * be cast to that interface.
 */
#pragma once

#include "KXProgressCtr.h"
#include "StellixExport.h"

#include <QDialog>

#include <memory>

namespace Ui {
class KXProgressCtrWinClass;
}

class STELLIX_EXPORT KXProgressCtrWin : public QDialog, public Kolvex::KXProgressCtr
{
    Q_OBJECT
    Q_INTERFACES(Kolvex::KXProgressCtr)

public:
    explicit KXProgressCtrWin(QWidget* parent = nullptr);
    ~KXProgressCtrWin() override;

    void Show() override;
    void Close() override;
    void SetTitle(const std::string& title) override;
    void SetText(const std::string& text) override;
    void SetCancelHidden(bool hidden) override;
    void Reserved5(bool value) override;
    void Reserved6() override;
    void SetDeterminate(bool determinate) override;
    bool IsCancelHidden() override;
    void SetValue(int value) override;
    void SetCancelCallback(std::function<void()> callback) override;
    bool IsVisible() override;

    // The process-wide window, if one is held.
    static std::shared_ptr<KXProgressCtrWin> Shared();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    // Named by Qt's on_<object>_<signal> rule, so setupUi connects it to the clicked signal of
    // cancelBtn.
    void on_cancelBtn_clicked();

private:
    std::unique_ptr<Ui::KXProgressCtrWinClass> m_ui;
    std::function<void()> m_cancelCallback;
    // Set by Show and cleared by a cancel click; closeEvent releases the window from the shared
    // holder only while it is set.
    bool m_shown = false;
};
