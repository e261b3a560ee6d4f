/*
 * Shows deletion progress in a modal window fixed at 372 by 95 pixels. The window lays out its own
 * label, bar and Cancel button in place of the progress dialog's. The button, Escape, the base
 * canceled signal and a close from the window system all lead to onCancelClicked. It acts on the
 * first request only: it disables the button, emits customCancelClicked and starts a one-second
 * timer that animates the label.
 */
#include "CustomProgressDialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

CustomProgressDialog::CustomProgressDialog(QWidget* parent) : QProgressDialog(parent)
{
    auto* label = new QLabel(this);
    auto* bar = new QProgressBar(this);
    setLabel(label);
    setBar(bar);
    setWindowTitle(tr("Deleting Files"));
    setLabelText(tr("Please wait..."));
    // Without this the base would hide the window as soon as the value reaches the maximum.
    setAutoClose(false);
    setCancelButton(nullptr);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumSize(372, 95);
    setMaximumSize(372, 95);
    setModal(true);
    setValue(0);

    bar->setAlignment(Qt::AlignCenter);
    bar->setFixedWidth(350);

    cancel = new QPushButton(tr("Cancel"), this);
    cancel->setFixedWidth(80);
    connect(cancel, &QPushButton::clicked, this, &CustomProgressDialog::onCancelClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label, 0, Qt::AlignLeft);
    layout->addWidget(bar, 0, Qt::AlignHCenter);
    layout->addWidget(cancel, 0, Qt::AlignRight);

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &CustomProgressDialog::updateLabel);
    connect(this, &QProgressDialog::canceled, this, &CustomProgressDialog::onCancel);
}

CustomProgressDialog::~CustomProgressDialog()
{
    timer->stop();
}

void CustomProgressDialog::onCancelClicked()
{
    if (cancelling)
        return;
    cancelling = true;
    cancel->setEnabled(false);
    // The label first changes one second after the request, on the first tick.
    timer->start(1000);
    emit customCancelClicked();
}

void CustomProgressDialog::onCancel()
{
    onCancelClicked();
}

void CustomProgressDialog::updateLabel()
{
    setLabelText(QStringLiteral("%1%2").arg(tr("Canceling, please wait"), QString(dots, '.')));
    // dots runs 1, 2, 3, 4, 5 and back to 1, so the label gains a dot each second and then starts
    // over.
    dots = dots % 5 + 1;
}

void CustomProgressDialog::reject()
{
    onCancelClicked();
}

void CustomProgressDialog::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous()) {
        onCancelClicked();
        event->ignore();
        return;
    }
    // The owner closes the window once the deletion is over: that is no request to cancel (the
    // base classes would turn it into one).
    event->accept();
}

void CustomProgressDialog::resizeEvent(QResizeEvent* event)
{
    // The layout places label, bar and button; the progress dialog's own placement would
    // overlap them.
    QDialog::resizeEvent(event);
}
