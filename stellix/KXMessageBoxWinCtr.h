#pragma once

#include "StellixExport.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace Ui {
class KXMessageBoxWinCtrClass;
}

// A small non-modal box with a heading, a text and one or two buttons; the answer comes back
// through a callback (0 for the first button, 1 for the second).
class STELLIX_EXPORT KXMessageBoxWinCtr : public QWidget
{
    Q_OBJECT

public:
    explicit KXMessageBoxWinCtr(QWidget* parent = nullptr);
    ~KXMessageBoxWinCtr() override;

    void Fill(const std::string& title, const std::string& heading, const std::string& text,
              std::function<void(int)> callback, const std::string& button1,
              const std::string& button2);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void on_btn1_clicked();
    void on_btn2_clicked();

private:
    void Answer(int button);

    std::unique_ptr<Ui::KXMessageBoxWinCtrClass> m_ui;
    std::function<void(int)> m_callback;
};

// Fills and shows the process-wide message box, making it when there is none. A box still on
// screen is refilled; its earlier callback is dropped.
STELLIX_EXPORT void ShowMessageBoxWin(std::string title, std::string heading, std::string text,
                                      std::function<void(int)> callback, const std::string& button1,
                                      const std::string& button2);

// The process-wide box, if one is held (for tests and the shut-down path).
STELLIX_EXPORT std::shared_ptr<KXMessageBoxWinCtr> SharedMessageBoxWin();
