#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include "TFileData.h"

#include <atomic>

class QIODevice;

// Name of the project file's root element.
extern const QString AppIdentifier;

// Writes the result store to a project file ("*.tesproj") and reads one back into it, on a
// thread of its own. One request at a time: a request while the thread runs is refused. An open
// reads the whole file before it changes the store, so a failed or cancelled open adds nothing.
class TOpenSaveThread : public QThread
{
    Q_OBJECT
public:
    explicit TOpenSaveThread(QObject* parent = nullptr);

    Q_INVOKABLE bool openProject(QString filepath);
    Q_INVOKABLE bool saveProject(QString filepath, qlonglong count, QString time);
    // Stops a running open; it ends with openProjectComplated(0, 0, 0). Callable from any thread.
    // Once this returns the open writes nothing into the store: it waits only for a store write
    // under way, and those never touch a disk, so an open stuck in a read does not hold it.
    void cancelOpen();
    // Called before every piece an open reads, on the project thread; tests stand in a slow or
    // stuck disk with it. Null removes it.
    using ReadHook = void (*)(const QString& path);
    static void setReadHook(ReadHook hook);
    // Whether the last save wrote its file; read it once the thread has finished.
    bool lastSaveSucceeded() const { return saveSucceeded; }
    // Members the last open left out: outside the folders the project names, or in system
    // folders. Read it once the open has finished.
    int leftOut() const { return outside; }

    // Limits of what an open reads.
    static constexpr qint64 maxProjectBytes = qint64(1) << 30;
    static constexpr int maxDepth = 16;
    static constexpr qint64 maxMarkupBytes = 16 * 1024;
    // An item's text: a path is at most a few KiB, a deep tree's a few tens.
    static constexpr qint64 maxItemBytes = 64 * 1024;
    // Skipped items named one by one in the log before the rest are only counted.
    static constexpr int loggedRejections = 5;

    // The user's own similar-image setting. A project's similar groups are compared again no
    // looser than it: at the higher of its threshold and the project's, by its method, or by
    // the project's where the user lets the scan choose one by the number of pictures
    // (`methodByScan`). A project that names none is compared at it.
    SimilarBasis defaultBasis;
    bool methodByScan = false;
    static SimilarBasis basisFor(const QString& similarity, const QString& algorithm,
                                 const SimilarBasis& user, bool methodByScan);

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
    enum class Marked { Unknown, Entry, File };
    struct Item
    {
        QString text;
        bool selected = false;
        Marked similar = Marked::Unknown; // written by versions that record entries
        bool oversized = false;           // text holds only the start of a longer item
    };
    struct Group
    {
        QString key;
        QList<Item> items;
        QString similarity; // the group's similar-image threshold in percent, if given
        QString algorithm;
    };
    // What an open collected, written to the store only once the whole file was read.
    struct Loaded;

    bool openDocument();
    bool saveDocument();
    bool parse(QIODevice& device, QList<Group>& groups, QStringList& folders, QString* reason);
    void readGroup(const Group& group, Loaded& loaded);
    void readFolderGroup(const QString& key, const QStringList& folders, const QStringList& chosen,
                         Loaded& loaded);
    void rejectItem(const QString& text, const QString& reason);
    bool outOfScope(const QString& text, const QString& path);
    bool insideScanned(const QString& path) const;
    void summariseRejections();
    void failOpen(const QString& line, const QString& reason);
    void failRun(const QString& reason);

    QStringList scanned;     // the folders the opened project names
    QStringList scannedReal; // the same, resolved once for the scope test of every item
    int rejected = 0;
    int outside = 0;
    std::atomic<bool> cancelRequested{false};
    QMutex writeMutex;
    std::atomic<bool> saveSucceeded{false};
};
