#include "TDialogs.h"

#include "FolderLook.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

namespace {
TDialogs::Script* installedScript = nullptr;

// Widens the places beside the list to their longest name, taking the room from the list.
void fitSidebar(QFileDialog& dialog)
{
    auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!sidebar || !splitter || splitter->count() < 2)
        return;
    const int needed = sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() +
                       sidebar->verticalScrollBar()->sizeHint().width();
    QList<int> sizes = splitter->sizes();
    if (sizes[0] >= needed)
        return;
    sizes[1] = std::max(0, sizes[1] - (needed - sizes[0]));
    sizes[0] = needed;
    splitter->setSizes(sizes);
}

// Qt's own dialog, which shows where the desktop offers none, sizes its columns and its places
// for English words; a longer heading, type or place in the language shown widens its own. The
// types are known once a folder's entries have been read, which the dialog does on a thread of
// its own.
std::unique_ptr<QFileDialog> fileDialog(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter, QFileDialog::FileMode mode)
{
    auto dialog = std::make_unique<QFileDialog>(parent, caption, TDialogs::startPlace(dir), filter);
    dialog->setFileMode(mode);
    for (QHeaderView* header : dialog->findChildren<QHeaderView*>())
        for (int column = 0; column < header->count(); ++column)
            header->resizeSection(
                column, std::max(header->sectionSize(column), header->sectionSizeHint(column)));
    fitSidebar(*dialog);
    auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = dialog->findChild<QFileSystemModel*>();
    if (list && files)
        QObject::connect(files, &QFileSystemModel::directoryLoaded, list, [list] {
            QHeaderView* header = list->header();
            const int type = 2;
            // The tree's own answer is not public; the view's is the same call.
            const int needed = static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(type);
            header->resizeSection(type, std::max(header->sectionSize(type), needed));
        });
    return dialog;
}

// Qt's dialog remembers the folder it was last in, for the program and in its own settings, and
// the next one looks there as it is built, whatever folder it is told to start in; so do the
// places in its history when listed. It is left at home with no history: a share it was on may
// have stopped answering by the next time.
QStringList chosen(QFileDialog& dialog)
{
    const QStringList files =
        dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
    dialog.setHistory({});
    dialog.setDirectory(QDir::homePath());
    return files;
}
} // namespace

QString TDialogs::startPlace(const QString& dir)
{
    if (dir.isEmpty())
        return QDir::homePath();
    const QString path = FolderLook::cleanPath(dir);
    const QList<FolderLook::Seen> seen =
        FolderLook::look({path, QFileInfo(path).absolutePath()}, startLookMs);
    return startPlace(dir, seen[0], seen[1]);
}

QString TDialogs::startPlace(const QString& dir, const FolderLook::Seen& place,
                             const FolderLook::Seen& above)
{
    // The place itself must have answered: the dialog looks at it, also when it is a file or
    // gone and the dialog opens in the folder above.
    if (place.answered && (place.isDir || (above.answered && above.isDir)))
        return dir;
    return QDir::homePath();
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
