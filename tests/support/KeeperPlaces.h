#pragma once

#include "MountGuard.h"
#include "OtherUser.h"
#include "RemovalRights.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TempTree;

// Where a test puts the copy, or the folder, meant to keep a chosen one: places from which it
// may go at any time, by kind, and one from which it may not. The tree's data folder
// ($XDG_DATA_HOME) is "home/.local/share" while the object lives (a kind may point it there
// through a link); it is restored, what another user was given taken back and a mount undone
// when the object goes, so make it after the tree.
class KeeperPlaces
{
public:
    explicit KeeperPlaces(TempTree& tree);
    ~KeeperPlaces();
    KeeperPlaces(const KeeperPlaces&) = delete;
    KeeperPlaces& operator=(const KeeperPlaces&) = delete;

    // A file `name` holding `bytes`, at a place of `kind`:
    //   "in the Trash", "in the Trash, reached through a link", "in the Trash, the data folder
    //   reached through a link", "another user's", "in another user's folder", "below another
    //   user's folder", "in a folder anyone may write", and "in the user's own shared folder"
    //   (sticky, so it stays). In a folder of the user's group that the group may write, with
    //   the user looked up in account tables of the tree's: "in a group folder another account
    //   has as its primary group", "in a group folder whose access list names another user",
    //   and "in the user's own group folder" (it stays). Where the system clears it: "in
    //   root's sticky folder anyone may write" (as /tmp; needs root), "on a tmpfs" (needs
    //   root), and "in a folder the system's rules clear" (rules of the tree's stand in for the
    //   system's). Where the system clears it under another name (needs root): "in a folder of
    //   /tmp bound into the home" and "on an overlay whose upper layer is a tmpfs" (as a live
    //   session's). On a loop-mounted disk of the tree's (needs root and a loop device): "in a
    //   folder bound in from a file system no mount shows whole" (its own mount undone), and
    //   "in a folder bound in from a file system mounted whole" (it stays). For root, the
    //   user's own sticky folder is one like /tmp: not made.
    // Returns the path a group would list it by; "" when this machine cannot make it (skip()).
    QString file(const QString& kind, const QString& name, const QByteArray& bytes);

    // A folder that holds a file `name` with `bytes`, of `kind`:
    //   "in the Trash", "another user's", "a link to another user's folder", "its Trash holds
    //   the file" (the data folder's home), the same with "the data folder reached through a
    //   link", "the Trash of its mount holds the file" (a mount of its own), "another user's
    //   file in the user's own shared folder", "a folder of /tmp bound into the home", "on an
    //   overlay whose upper layer is a tmpfs", and "the user's own shared folder" (it stays).
    // Returns the folder as a group would list it; "" when this machine cannot make it.
    QString folder(const QString& kind, const QString& name, const QByteArray& bytes);

    // Why the last one could not be made.
    QString skip() const { return m_skip; }

private:
    void dataFolderThroughALink();
    QString groupFolderFile(const QString& kind, const QString& name, const QByteArray& bytes);
    bool give(const QStringList& paths);
    // A tmpfs on the tree's folder `relative`, made for it.
    bool mountTmpfs(const QString& relative);
    // A new folder of the system's /tmp bound on the tree's folder `relative`.
    bool bindFromTmp(const QString& relative);
    // A folder of an ext4 disk of the tree's bound on the tree's folder `relative`; the disk's
    // own mount is undone unless `rootStays`.
    bool bindFromADisk(const QString& relative, bool rootStays);
    // An overlay on the tree's folder `relative` whose upper layer is on a tmpfs.
    bool overlayOnTmpfs(const QString& relative);

    TempTree& tree;
    OtherUser others;
    std::unique_ptr<QTemporaryDir> systemTemp;
    std::unique_ptr<MountGuard> mount;
    std::unique_ptr<MountGuard> onTop; // undone first
    QByteArray savedDataHome;
    std::unique_ptr<RemovalRights::User> user;
    QStringList ruleFolders;
    QString m_skip;
};
