/*
 * Records each box and chooser the program asks for in `asked`, then answers it from the queued
 * lists in order, falling back as the header describes. The constructor saves whatever script
 * TDialogs held and installs this one, and the destructor puts the saved one back, so scripts nest
 * when they are destroyed in reverse order. Every method appends to `asked` before it answers, so
 * what was asked is on record even when a default answered it.
 */
#include "DialogScript.h"

#include <QFileInfo>

DialogScript::DialogScript() : previous(TDialogs::script())
{
    TDialogs::setScript(this);
}

DialogScript::~DialogScript()
{
    TDialogs::setScript(previous);
}

QList<DialogScript::Asked> DialogScript::boxes() const
{
    // Folder, file and url entries are left out; only these four kinds come from message().
    static const QStringList boxKinds{"information", "warning", "critical", "question"};
    QList<Asked> result;
    for (const Asked& a : asked) {
        if (boxKinds.contains(a.kind))
            result << a;
    }
    return result;
}

QMessageBox::StandardButton DialogScript::message(TDialogs::Box box, const QString& title,
                                                  const QString& text,
                                                  QMessageBox::StandardButtons offered)
{
    // The Box value, cast to int, indexes this table, so its order follows the enumerators.
    static const char* names[] = {"information", "warning", "critical", "question"};
    asked << Asked{QString::fromLatin1(names[static_cast<int>(box)]), title, text, {}, {}};
    // A queued button wins over `answer` when both are set; each box consumes one.
    if (!buttons.isEmpty())
        return buttons.takeFirst();
    if (answer)
        return answer(asked.last());
    // Cancel is tried first, so a box offering Ok and Cancel gets Cancel, and one offering only Ok
    // gets Ok.
    for (QMessageBox::StandardButton b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok}) {
        if (offered.testFlag(b))
            return b;
    }
    return QMessageBox::NoButton;
}

QString DialogScript::existingDirectory(const QString& caption, const QString& dir,
                                        QFileDialog::Options options)
{
    asked << Asked{"folder", caption, {}, dir, {}, options};
    const QString answer = folders.isEmpty() ? QString() : folders.takeFirst();
    // As the real chooser: unless told otherwise it hands back the folder a link points to.
    if (!options.testFlag(QFileDialog::DontResolveSymlinks)) {
        // canonicalFilePath is empty for a path that does not exist, and for the "" that cancels,
        // so those answers come back as queued.
        const QString resolved = QFileInfo(answer).canonicalFilePath();
        if (!resolved.isEmpty())
            return resolved;
    }
    return answer;
}

QStringList DialogScript::openFileNames(const QString& caption, const QString& dir,
                                        const QString& filter)
{
    asked << Asked{"files", caption, {}, dir, filter};
    return fileLists.isEmpty() ? QStringList() : fileLists.takeFirst();
}

QString DialogScript::openFileName(const QString& caption, const QString& dir,
                                   const QString& filter)
{
    asked << Asked{"open", caption, {}, dir, filter};
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QString DialogScript::saveFileName(const QString& caption, const QString& dir,
                                   const QString& filter)
{
    asked << Asked{"save", caption, {}, dir, filter};
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

bool DialogScript::openUrl(const QUrl& url)
{
    asked << Asked{"url", {}, url.toString(), {}, {}};
    return openUrlResult;
}
