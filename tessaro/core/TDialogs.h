#pragma once

#include "FolderLook.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>

class QUrl;
class QWidget;

// Every message box, file chooser and "open in the file browser" of the program goes through
// here, so that tests can answer them without a real modal dialog.
class TDialogs
{
public:
    enum class Box { Information, Warning, Critical, Question };

    // Stands in for the real dialogs while installed (tests).
    class Script
    {
    public:
        virtual ~Script() = default;
        virtual QMessageBox::StandardButton message(Box box, const QString& title,
                                                    const QString& text,
                                                    QMessageBox::StandardButtons buttons) = 0;
        virtual QString existingDirectory(const QString& caption, const QString& dir,
                                          QFileDialog::Options options) = 0;
        virtual QStringList openFileNames(const QString& caption, const QString& dir,
                                          const QString& filter) = 0;
        virtual QString openFileName(const QString& caption, const QString& dir,
                                     const QString& filter) = 0;
        virtual QString saveFileName(const QString& caption, const QString& dir,
                                     const QString& filter) = 0;
        virtual bool openUrl(const QUrl& url) = 0;
    };

    // nullptr brings the real dialogs back. GUI thread only.
    static void setScript(Script* script);
    static Script* script();

    static QMessageBox::StandardButton
    information(QWidget* parent, const QString& title, const QString& text,
                QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    static QMessageBox::StandardButton
    warning(QWidget* parent, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    static QMessageBox::StandardButton
    critical(QWidget* parent, const QString& title, const QString& text,
             QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    // `defaultButton` is what Enter answers; a question before a destructive step gives No.
    static QMessageBox::StandardButton
    question(QWidget* parent, const QString& title, const QString& text,
             QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // Folders only; "" when cancelled.
    static QString existingDirectory(QWidget* parent, const QString& caption,
                                     const QString& dir = QString(),
                                     QFileDialog::Options options = QFileDialog::ShowDirsOnly);
    // The folder chooser existingDirectory shows when no script is installed.
    static std::unique_ptr<QFileDialog> folderDialog(QWidget* parent, const QString& caption,
                                                     const QString& dir,
                                                     QFileDialog::Options options);
    static QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                     const QString& filter);
    static QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter);
    static QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter);

    // Where a real chooser asked to start at `dir` (a folder, or a file to select) starts. Qt's
    // dialog looks at its start on the GUI thread as it is built, so it starts there only when a
    // look from a worker found the place within startLookMs; else, and without a place, in the
    // home folder.
    static QString startPlace(const QString& dir);
    static QString startPlace(const QString& dir, const FolderLook::Seen& place,
                              const FolderLook::Seen& above);
    static constexpr int startLookMs = 300;

    // Hands the address to the desktop (a local folder opens in the file browser).
    static bool openUrl(const QUrl& url);

private:
    static QMessageBox::StandardButton
    message(QWidget* parent, Box box, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
};
