#pragma once

#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>

#include "TFileData.h"

#include <atomic>
#include <mutex>

class QIODevice;
class QXmlStreamWriter;

// Name of the project file's root element.
extern const QString AppIdentifier;

// Writes the result store to a project file ("*.tesproj") and reads one back into it, on a
// thread of its own. One request at a time: a request while the thread runs is refused. An open
// reads the whole file, and looks at everything it names on disk, before it changes the store,
// so a failed or cancelled open adds nothing; the caller's thread never touches the file.
class TOpenSaveThread : public QThread
{
    Q_OBJECT
public:
    explicit TOpenSaveThread(QObject* parent = nullptr);
    ~TOpenSaveThread() override;

    // False only while the thread is busy: a file that cannot be read ends the open with
    // openProjectComplated(0, 0, 0).
    Q_INVOKABLE bool openProject(QString filepath);
    // Without `replace`, a file already at filepath is left alone: the save then ends with
    // saveComplated(saveTargetExists).
    Q_INVOKABLE bool saveProject(QString filepath, qlonglong count, QString time,
                                 bool replace = true);
    // Stops a running open; it ends with openProjectComplated(0, 0, 0). Callable from any thread.
    // Once this returns the open writes nothing into the store: it waits only for a store write
    // under way, and those never touch a disk, so an open stuck in a read does not hold it.
    // True when the open had written into the store already.
    bool cancelOpen();
    // A running save writes nothing more and never puts its file in place of the target; it
    // ends with saveComplated(0). Never waits. Its temporary file goes once the write under way
    // returns; when the program ends first, the next save to that folder removes it.
    void cancelSave();
    // Called on the project thread before every piece an open reads and before every file or
    // folder it looks at; tests stand in a slow or stuck disk with it. Null removes it.
    using ReadHook = void (*)(const QString& path);
    static void setReadHook(ReadHook hook);
    // Called on the project thread once a save has made its temporary file (its path), before
    // anything is written to it; tests hold a save there. Null removes it.
    static void setWriteHook(ReadHook hook);

    // The outcome of a save that wrote nothing because a file of that name was there.
    static constexpr int saveTargetExists = 2;

    // What the last open read, handed over with its completion: the project it read, the file
    // count and scan time stored in it, and how many members it left out (outside the folders
    // the project names, or in system folders).
    struct Opened
    {
        QString path;
        qlonglong count = 0;
        QString time;
        int leftOut = 0;
    };
    // Callable from any thread; complete once openProjectComplated(1, ...) was sent.
    Opened opened() const;

    // Limits of what an open reads.
    static constexpr qint64 maxProjectBytes = qint64(1) << 30;
    static constexpr int maxDepth = 16;
    static constexpr qint64 maxMarkupBytes = 16 * 1024;
    // An item's text: a path is at most a few KiB, a deep tree's a few tens.
    static constexpr qint64 maxItemBytes = 64 * 1024;
    // Files and links recorded as the contents of scanned folders, in all.
    static constexpr int maxRecordedEntries = 1 << 20;
    // Skipped items named one by one in the log before the rest are only counted.
    static constexpr int loggedRejections = 5;

    // Whether a recorded entry of a folder's contents names something inside that folder:
    // relative, clean, and never leading out of it.
    static bool isRecordedEntry(const QString& relative);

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
    qlonglong count = 0; // scanned files given with a save
    QString time;        // scan time "hh:mm:ss" given with a save
    bool replaceTarget = true;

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
        bool unnamed = false;             // text as written, in a form that stands for no path
    };
    struct Group
    {
        QString key;
        QList<Item> items;
        QString similarity; // the group's similar-image threshold in percent, if given
        QString algorithm;
    };
    // What a project says the scan found in its folders: folder -> contents, and the folders
    // whose record was refused, with the reason.
    struct Records
    {
        QHash<QString, TFileData::FolderContents> contents;
        QHash<QString, QString> refused;
        int entries = 0;
    };
    // What an open collected, written to the store only once the whole file was read.
    struct Loaded;

    bool openDocument();
    bool saveDocument();
    // `folders` gets the scanned folders the project names, an empty one for each that stands
    // for no path.
    bool parse(QIODevice& device, QList<Group>& groups, QStringList& folders, Records& records,
               Opened& read, QString* reason);
    void readGroup(const Group& group, Loaded& loaded);
    void readFolderGroup(const QString& key, const QStringList& folders, const QStringList& chosen,
                         Loaded& loaded);
    // Before each look at the disk: runs the hook, and answers false once the open is cancelled.
    bool mayRead(const QString& path) const;
    void rejectItem(const QString& text, const QString& reason);
    bool outOfScope(const QString& text, const QString& path);
    bool insideScanned(const QString& path) const;
    void summariseRejections();
    void failOpen(const QString& line, const QString& reason);
    void failRun(const QString& reason);
    void writeRecords(QXmlStreamWriter& xml, const QList<GroupRecord>& records,
                      const QSet<QString>& folderKeys);

    QStringList scanned;     // the folders the opened project names
    QStringList scannedReal; // the same, resolved once for the scope test of every item
    int rejected = 0;
    int outside = 0;
    std::atomic<bool> cancelRequested{false};
    std::atomic<bool> saveCancelled{false};
    // Held while an open writes into the store; never across a look at the disk.
    QMutex writeMutex;
    bool storeWritten = false; // under writeMutex
    // Guards `outcome`, and is the last thing a run takes: whoever takes it after the thread has
    // ended sees all that the run did.
    mutable std::mutex outcomeMutex;
    Opened outcome;
};
