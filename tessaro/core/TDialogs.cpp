#include "TDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace {
TDialogs::Script* installedScript = nullptr;
}

void TDialogs::setScript(Script* script)
{
    installedScript = script;
}

TDialogs::Script* TDialogs::script()
{
    return installedScript;
}

QMessageBox::StandardButton TDialogs::message(QWidget* parent, Box box, const QString& title,
                                              const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)
{
    if (installedScript)
        return installedScript->message(box, title, text, buttons);
    switch (box) {
    case Box::Information:
        return QMessageBox::information(parent, title, text, buttons);
    case Box::Warning:
        return QMessageBox::warning(parent, title, text, buttons);
    case Box::Critical:
        return QMessageBox::critical(parent, title, text, buttons);
    case Box::Question:
        break;
    }
    return QMessageBox::question(parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton TDialogs::information(QWidget* parent, const QString& title,
                                                  const QString& text,
                                                  QMessageBox::StandardButtons buttons)
{
    return message(parent, Box::Information, title, text, buttons);
}

QMessageBox::StandardButton TDialogs::warning(QWidget* parent, const QString& title,
                                              const QString& text,
                                              QMessageBox::StandardButtons buttons)
{
    return message(parent, Box::Warning, title, text, buttons);
}

QMessageBox::StandardButton TDialogs::critical(QWidget* parent, const QString& title,
                                               const QString& text,
                                               QMessageBox::StandardButtons buttons)
{
    return message(parent, Box::Critical, title, text, buttons);
}

QMessageBox::StandardButton TDialogs::question(QWidget* parent, const QString& title,
                                               const QString& text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    return message(parent, Box::Question, title, text, buttons, defaultButton);
}

QString TDialogs::existingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                    QFileDialog::Options options)
{
    options |= QFileDialog::ShowDirsOnly;
    if (installedScript)
        return installedScript->existingDirectory(caption, dir, options);
    return QFileDialog::getExistingDirectory(parent, caption, dir, options);
}

QStringList TDialogs::openFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter)
{
    if (installedScript)
        return installedScript->openFileNames(caption, dir, filter);
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
}

QString TDialogs::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter)
{
    if (installedScript)
        return installedScript->openFileName(caption, dir, filter);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString TDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter)
{
    if (installedScript)
        return installedScript->saveFileName(caption, dir, filter);
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

bool TDialogs::openUrl(const QUrl& url)
{
    if (installedScript)
        return installedScript->openUrl(url);
    return QDesktopServices::openUrl(url);
}
