#pragma once

#include "TDialogs.h"

#include <QList>
#include <QUrl>

#include <functional>

// Answers the program's message boxes and file choosers for one test and records what was asked.
// Installs itself while it lives. Answers are used in order; when none is queued a box gets what
// `answer` says, else its dismissing button (Cancel, else No, else Ok), and a chooser is
// cancelled.
class DialogScript : public TDialogs::Script
{
public:
    struct Asked
    {
        // "information", "warning", "critical", "question", "folder", "files", "open", "save",
        // "url"
        QString kind;
        QString title; // box title or chooser caption
        QString text;  // box text, or the address handed to the desktop
        QString dir;
        QString filter;
        QFileDialog::Options options = {}; // of the folder chooser
    };

    DialogScript();
    ~DialogScript() override;
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    QList<QMessageBox::StandardButton> buttons;
    // Answers a box by what it asks, when no answer is queued in `buttons`.
    std::function<QMessageBox::StandardButton(const Asked&)> answer;
    QStringList folders;          // answers of the folder chooser; "" cancels; links are
                                  // resolved unless the chooser was told not to
    QList<QStringList> fileLists; // answers of the multi-file chooser
    QStringList fileNames;        // answers of the open and save choosers
    bool openUrlResult = true;

    QList<Asked> asked;

    // Only the message boxes, in order.
    QList<Asked> boxes() const;

    QMessageBox::StandardButton message(TDialogs::Box box, const QString& title,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons) override;
    QString existingDirectory(const QString& caption, const QString& dir,
                              QFileDialog::Options options) override;
    QStringList openFileNames(const QString& caption, const QString& dir,
                              const QString& filter) override;
    QString openFileName(const QString& caption, const QString& dir,
                         const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir,
                         const QString& filter) override;
    bool openUrl(const QUrl& url) override;

private:
    TDialogs::Script* previous = nullptr;
};
