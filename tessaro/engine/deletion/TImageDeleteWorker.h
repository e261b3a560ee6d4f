#pragma once

#include "EntryState.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// Deletes every selected member of every group in a thread of its own and hands back what is
// left of the tables. Failed and skipped paths stay in their group and in the selection. What
// may go the deletion check decides; which members are similar-image entries the store says.
// Every check and removal runs here, never on the thread that started it: a disk that stops
// answering holds this thread alone, and whoever started it may leave it (see leave).
class TFileData;

class TImageDeleteWorker : public QObject
{
    Q_OBJECT
public:
    using Tables = QHash<QString, QStringList>;

    // The tables a deletion works on, shared with whoever started it, so that what was done can
    // be taken at any moment, also after the worker itself is gone.
    struct Ledger
    {
        // Held while the tables change and while they are taken, never across a disk call.
        std::mutex lock;
        Tables files;
        Tables dirs;
        Tables selected;
        std::atomic<bool> cancelled{false};
        bool left = false;
        // The member being checked or removed: once left, a deletion may still remove it
        // (LeftRemovals) until it is done with it.
        QString inHand;
    };

    explicit TImageDeleteWorker(QObject* parent = nullptr);

    const std::shared_ptr<Ledger> ledger = std::make_shared<Ledger>();
    Tables& files = ledger->files; // key -> members (paths or similar-image entries)
    Tables& dirs = ledger->dirs;   // key -> folder paths
    Tables& selected = ledger->selected;
    std::atomic<bool>& cancelled = ledger->cancelled;
    int deleteMode = 0;
    QString targetFolder;

    // Hands `take` what the deletion has left of the tables so far (groups of fewer than two
    // members dropped), under the ledger's lock, and leaves the worker: it stops after the
    // member in hand and reports nothing more to anyone. A removal already under way when this
    // ran is taken out of the store by the worker itself once it is done, never lost; until
    // then what it has in hand counts as going (LeftRemovals). Any thread; never waits on a disk.
    static void leave(Ledger& ledger,
                      const std::function<void(const Tables& files, const Tables& dirs,
                                               const Tables& selected)>& take);

    // Of the groups with a choice in `selected`, how many would lose every copy that can stay
    // (`copies`: key -> the group's copies, see DeletionCheck::copiesOf). Looks at the disk.
    static int groupsLosingEveryCopy(const Tables& copies, const Tables& selected,
                                     const std::atomic<bool>* cancelled = nullptr);

    // Called on the deleting thread right after the result was sent, before the thread may end;
    // tests hold the thread there. An empty function removes it.
    static void setAfterResultHook(std::function<void()> hook);

signals:
    void progressChanged(int value);
    // A selected path that was left in place, and why.
    void deletionSkipped(QString path, QString reason);
    // A selected path the removal itself failed on, with the remover's code and the system's
    // error number (0 when the system gave none), and where it lies under a private name when
    // it could be neither removed nor given its name back (empty otherwise).
    void deletionFailed(QString path, int code, int error, QString keptAs);
    // What entries earlier steps left under a private name could not be given back, for the user
    // (LeftAsides::text); sent before everyCopyChecked.
    void notGivenBack(QString text);
    // A selected folder whose checked files went while what else it held stays, with it.
    void keptInPart(QString path, QString reason);
    // How many groups of the selection would lose every copy that can stay (checkEveryCopy).
    void everyCopyChecked(int groups);
    void finished(QHash<QString, QStringList> files, QHash<QString, QStringList> dirs,
                  QHash<QString, QStringList> selected);

public slots:
    // Gives back what earlier steps left under a private name, then gathers the facts for the
    // question before a deletion that leaves a group without a copy.
    void checkEveryCopy();
    void doDelete();
    void setCancelled();

private:
    void deleteSelected(Tables& groups, bool fileGroups);
    // Checks and removes one chosen member of group `key`; true when it went.
    bool removeChosen(Tables& groups, const QString& key, const QString& member, bool fileGroups,
                      const QSet<QString>& chosenPaths, const QSet<QString>& chosenHere);
    // Takes a member that went out of its group and the selection; true.
    bool taken(TFileData* store, Tables& groups, const QString& key, const QString& member,
               const QString& path, const QStringList& entries);
    void skip(const QString& path, const QString& reason);
    bool wentWithAFolder(const QString& path, const EntryState& now) const;

    int progress = 0;
    QStringList removedFolders; // folders this run removed
};
