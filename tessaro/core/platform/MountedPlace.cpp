#include "MountedPlace.h"

#include "ClearedFolders.h"
#include "LongPath.h"

#include <QFile>

#include <sys/stat.h>

namespace {

using Mount = MountTable::Mount;

// An overlay's upper layer may itself lie on one; no machine stacks them this deep.
constexpr int maxLayers = 8;

// `below` is empty or starts with "/".
QByteArray joined(const QByteArray& folder, const QByteArray& below)
{
    if (folder == "/")
        return below.isEmpty() ? QByteArray("/") : below;
    return folder + below;
}

// Where nothing of its file system lies above the folder a mount shows, as far as anyone here
// can reach: the root, a subvolume mounted as such, or the folder of a share (what is above it
// is the server's).
bool isTop(const Mount& mount)
{
    if (mount.root == "/")
        return true;
    if (mount.type == "btrfs")
        return mount.root == mount.option("subvol");
    return mount.type == "nfs" || mount.type == "nfs4" || mount.type == "cifs" ||
           mount.type == "smb3";
}

QByteArray parentOf(const QByteArray& path)
{
    const qsizetype cut = path.lastIndexOf('/');
    return cut <= 0 ? QByteArray("/") : path.left(cut);
}

bool sameEntry(const QByteArray& one, const QByteArray& other)
{
    struct stat a;
    struct stat b;
    return LongPath::lstat(one, &a) == 0 && LongPath::lstat(other, &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The rights are asked of the folder that holds `path`, or of `path` itself when it is a folder
// whose entries are meant (`itsFolder`).
bool judged(const QByteArray& path, bool itsFolder, const RemovalRights::User& user, int layers)
{
    if (layers > maxLayers)
        return false;
    // The id first: a mount made since is then in the table asked for next.
    const int id = MountTable::mountIdOf(path);
    const std::shared_ptr<const MountTable::Table> table = MountTable::current();
    const Mount* mount = table->whole ? MountTable::holding(*table, path, id) : nullptr;
    if (!mount)
        return false;
    const MountedPlace::Seen seen = MountedPlace::seen(*table, *mount, path);
    if (!seen.known || seen.inMemory)
        return false;
    const auto folderOf = [itsFolder](const QByteArray& entry) {
        return QFile::decodeName(itsFolder ? entry : parentOf(entry));
    };
    // A mount that shows its file system from its root names no other place by the path within.
    if (ClearedFolders::clears(QFile::decodeName(path)) ||
        (mount->root != "/" && ClearedFolders::ruled(QFile::decodeName(seen.inFileSystem))) ||
        !RemovalRights::onlyUser(folderOf(path), user))
        return false;
    // Seen from the top of its file system, the folders above it are those of its source; a
    // name there that is not this entry (another mount over it) shows nothing of them.
    if (!seen.source.isEmpty() &&
        (!sameEntry(path, seen.source) || ClearedFolders::ruled(QFile::decodeName(seen.source)) ||
         !RemovalRights::onlyUser(folderOf(seen.source), user)))
        return false;
    if (!seen.upperDir.isEmpty())
        return seen.upperDir.startsWith('/') && judged(seen.upperDir, true, user, layers + 1);
    return true;
}

} // namespace

MountedPlace::Seen MountedPlace::seen(const MountTable::Table& table,
                                      const MountTable::Mount& mount, const QByteArray& realPath)
{
    Seen seen;
    if (!MountTable::shows(mount.point, realPath))
        return seen;
    const QByteArray below = mount.point == "/" ? (realPath == "/" ? QByteArray() : realPath)
                                                : realPath.mid(mount.point.size());
    seen.inFileSystem = joined(mount.root, below);
    seen.inMemory = ClearedFolders::heldInMemory(mount.type);
    if (mount.type == "overlay")
        seen.upperDir = mount.option("upperdir");
    // The mount of the same file system that shows the most of what lies above: the shortest
    // root, this mount's own on a tie, else the one mounted last.
    const Mount* source = &mount;
    for (const Mount& other : table.mounts) {
        if (&other == &mount || !other.sameFileSystem(mount) ||
            !MountTable::shows(other.root, mount.root))
            continue;
        if (other.root.size() < source->root.size() ||
            (other.root.size() == source->root.size() && source != &mount))
            source = &other;
    }
    seen.known = isTop(*source);
    if (seen.known && source->root != mount.root)
        seen.source = joined(
            source->point,
            (source->root == "/" ? mount.root : mount.root.mid(source->root.size())) + below);
    return seen;
}

bool MountedPlace::onlyUser(const QString& realPath, const RemovalRights::User& user)
{
    return realPath.startsWith(QLatin1Char('/')) &&
           judged(QFile::encodeName(realPath), false, user, 0);
}
