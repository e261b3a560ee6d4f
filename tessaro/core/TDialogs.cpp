#include "TDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QUrl>

#include <algorithm>

namespace {
TDialogs::Script* installedScript = nullptr;

// Qt's own dialog, which shows where the desktop offers none, sizes its columns for English
// headings; a longer heading in the language shown widens its column.
std::unique_ptr<QFileDialog> fileDialog(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter, QFileDialog::FileMode mode)
{
    auto dialog = std::make_unique<QFileDialog>(parent, caption, dir, filter);
    dialog->setFileMode(mode);
    for (QHeaderView* header : dialog->findChildren<QHeaderView*>())
        for (int column = 0; column < header->count(); ++column)
            header->resizeSection(
                column, std::max(header->sectionSize(column), header->sectionSizeHint(column)));
    return dialog;
}

QStringList chosen(QFileDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}
} // namespace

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

std::unique_ptr<QFileDialog> TDialogs::folderDialog(QWidget* parent, const QString& caption,
                                                    const QString& dir,
                                                    QFileDialog::Options options)
{
    std::unique_ptr<QFileDialog> dialog =
        fileDialog(parent, caption, dir, QString(), QFileDialog::Directory);
    dialog->setOptions(options | QFileDialog::ShowDirsOnly);
    return dialog;
}

QString TDialogs::existingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                    QFileDialog::Options options)
{
    options |= QFileDialog::ShowDirsOnly;
    if (installedScript)
        return installedScript->existingDirectory(caption, dir, options);
    return chosen(*folderDialog(parent, caption, dir, options)).value(0);
}

QStringList TDialogs::openFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter)
{
    if (installedScript)
        return installedScript->openFileNames(caption, dir, filter);
    return chosen(*fileDialog(parent, caption, dir, filter, QFileDialog::ExistingFiles));
}

QString TDialogs::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter)
{
    if (installedScript)
        return installedScript->openFileName(caption, dir, filter);
    return chosen(*fileDialog(parent, caption, dir, filter, QFileDialog::ExistingFile)).value(0);
}

QString TDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter)
{
    if (installedScript)
        return installedScript->saveFileName(caption, dir, filter);
    std::unique_ptr<QFileDialog> dialog =
        fileDialog(parent, caption, dir, filter, QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    return chosen(*dialog).value(0);
}

bool TDialogs::openUrl(const QUrl& url)
{
    if (installedScript)
        return installedScript->openUrl(url);
    return QDesktopServices::openUrl(url);
}
