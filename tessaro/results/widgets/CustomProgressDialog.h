#pragma once

#include <QProgressDialog>

class QPushButton;
class QTimer;

// The deletion progress window. Its own Cancel button asks once to stop; the user cannot close
// or escape it meanwhile: both become the same request, and the owner closes it when done.
class CustomProgressDialog : public QProgressDialog
{
    Q_OBJECT
public:
    explicit CustomProgressDialog(QWidget* parent = nullptr);
    ~CustomProgressDialog() override;

    QPushButton* cancelButton() const { return cancel; }

    // Escape lands here: it asks to cancel and keeps the window open.
    void reject() override;

signals:
    void customCancelClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onCancelClicked();
    void onCancel();
    void updateLabel();

private:
    int dots = 1;
    QPushButton* cancel = nullptr;
    QTimer* timer = nullptr;
    bool cancelling = false;
};
