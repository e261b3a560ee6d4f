#pragma once

#include <QString>
#include <QThread>

class QDomElement;

// Name of the project file's root element.
extern const QString AppIdentifier;

// Writes the result store to a project file ("*.tesproj") and reads one back into it, on a
// thread of its own. One request at a time: a request while the thread runs is refused.
class TOpenSaveThread : public QThread
{
    Q_OBJECT
public:
    explicit TOpenSaveThread(QObject* parent = nullptr);

    Q_INVOKABLE bool openProject(QString filepath);
    Q_INVOKABLE bool saveProject(QString filepath, qlonglong count, QString time);

    bool openRequested = false;
    bool saveRequested = false;
    QString savePath;
    QString openPath;
    qlonglong count = 0; // scanned files given with a save, or read by an open
    QString time;        // scan time "hh:mm:ss" given with a save, or read by an open
    int files = 0;       // files counted while reading
    qlonglong size = 0;  // their total bytes

signals:
    void openProjectComplated(int falg, int files, qlonglong size);
    void saveComplated(int falg);
    void openProjectProcess(double cur, double total);
    void saveProjectProcess(double cur, double total);

protected:
    void run() override;

private:
    bool openDocument();
    bool saveDocument();
    void readGroups(const QDomElement& groupsElement);
    void readFolderGroup(const QString& key, const QStringList& folders);
    void failRun(const QString& reason);
};
