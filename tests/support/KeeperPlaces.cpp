#include "KeeperPlaces.h"

#include "ClearedFolders.h"
#include "TempTree.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Relative to the tree; with XDG_DATA_HOME at home/.local/share this is the files folder of the
// user's Trash.
const QString trashFiles = QStringLiteral("home/.local/share/Trash/files/");
const QString asRoot = QStringLiteral(
    "as root, a sticky folder of one's own that anyone may write is one the system clears");

bool setMode(const QString& path, mode_t mode)
{
    // True when chmod succeeds; chmod follows links.
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Gives user 65534 (nobody) every right on a folder through its access list, as
// `setfacl -m u:nobody:rwx` does; the reason when the file system cannot.
QString letNobodyWrite(const QString& folder)
{
    // One entry of the system.posix_acl_access value, written after the version word in host byte
    // order.
    struct Entry
    {
        quint16 tag;
        quint16 rights;
        quint32 id;
    };
    // Entries other than a named user carry no id.
    constexpr quint32 none = 0xffffffff;
    // In the kernel's order: owner, named users, owning group, mask, others.
    const Entry entries[] = {
        {0x01, 7, none}, {0x02, 7, 65534}, {0x04, 7, none}, {0x10, 7, none}, {0x20, 5, none}};
    QByteArray list;
    const quint32 version = 2;
    list.append(reinterpret_cast<const char*>(&version), sizeof version);
    list.append(reinterpret_cast<const char*>(entries), sizeof entries);
    // lsetxattr sets the attribute on the path itself without following a link.
    if (::lsetxattr(QFile::encodeName(folder).constData(), "system.posix_acl_access",
                    list.constData(), size_t(list.size()), 0) == 0)
        return {};
    // The errno text of the failed call, for instance when the file system keeps no access lists.
    return QStringLiteral("no access lists here: ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

KeeperPlaces::KeeperPlaces(TempTree& tree) : tree(tree), savedDataHome(qgetenv("XDG_DATA_HOME"))
{
    // savedDataHome has already been read by the initialiser, so the destructor puts back the
    // value from before this change.
    qputenv("XDG_DATA_HOME", QFile::encodeName(tree.path(QStringLiteral("home/.local/share"))));
}

KeeperPlaces::~KeeperPlaces()
{
    RemovalRights::User::standIn(nullptr);
    ClearedFolders::standIn(nullptr);
    qputenv("XDG_DATA_HOME", savedDataHome);
}

void KeeperPlaces::dataFolderThroughALink()
{
    // The real files stay under home; only XDG_DATA_HOME goes through home-link, so the data
    // folder's path differs from the real one by a link.
    tree.folder(QStringLiteral("home"));
    tree.symlink(QStringLiteral("home-link"), tree.path(QStringLiteral("home")));
    qputenv("XDG_DATA_HOME",
            QFile::encodeName(tree.path(QStringLiteral("home-link/.local/share"))));
}

bool KeeperPlaces::mountTmpfs(const QString& relative)
{
    // Each call replaces mount, and the guard it held is destroyed when the new one is assigned. A
    // guard that failed stays in mount, and its error becomes the skip reason.
    mount = std::make_unique<MountGuard>(MountGuard::tmpfs(tree.folder(relative)));
    if (mount->isMounted())
        return true;
    m_skip = mount->error();
    return false;
}

bool KeeperPlaces::bindFromTmp(const QString& relative)
{
    // The system's own /tmp, whatever the tests' temporary folder is.
    systemTemp = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/tessaro-keeper-XXXXXX"));
    if (!systemTemp->isValid()) {
        m_skip = QStringLiteral("cannot make a folder in /tmp");
        return false;
    }
    mount =
        std::make_unique<MountGuard>(MountGuard::bind(systemTemp->path(), tree.folder(relative)));
    if (mount->isMounted())
        return true;
    m_skip = mount->error();
    return false;
}

bool KeeperPlaces::bindFromADisk(const QString& relative, bool rootStays)
{
    // An ext4 file system from an image in the tree is mounted on disk, and its subfolder mine is
    // then bound onto `relative`.
    mount = std::make_unique<MountGuard>(MountGuard::ext4(tree.path(QStringLiteral("disk.img")),
                                                          tree.folder(QStringLiteral("disk")), 8));
    if (!mount->isMounted()) {
        m_skip = mount->error();
        return false;
    }
    onTop = std::make_unique<MountGuard>(
        MountGuard::bind(tree.folder(QStringLiteral("disk/mine")), tree.folder(relative)));
    if (!onTop->isMounted()) {
        m_skip = onTop->error();
        return false;
    }
    // The bound folder alone now holds the file system, as a container's volume may.
    if (!rootStays)
        mount.reset();
    return true;
}

bool KeeperPlaces::overlayOnTmpfs(const QString& relative)
{
    // The upper and work folders must share a file system, so both are made inside the tmpfs at
    // ram; the lower layer is a plain folder of the tree.
    if (!mountTmpfs(QStringLiteral("ram")))
        return false;
    onTop = std::make_unique<MountGuard>(MountGuard::overlay(
        tree.folder(QStringLiteral("lower")), tree.folder(QStringLiteral("ram/upper")),
        tree.folder(QStringLiteral("ram/work")), tree.folder(relative)));
    if (onTop->isMounted())
        return true;
    m_skip = onTop->error();
    return false;
}

bool KeeperPlaces::give(const QStringList& paths)
{
    // others.give hands the paths to another user; if that fails, its error becomes the skip
    // reason.
    if (others.give(paths))
        return true;
    m_skip = others.error();
    return false;
}

QString KeeperPlaces::file(const QString& kind, const QString& name, const QByteArray& bytes)
{
    // Every branch that fails below sets m_skip and returns an empty path.
    m_skip.clear();
    if (kind.startsWith(QLatin1String("in the Trash"))) {
        const QString real = tree.file(trashFiles + name, bytes);
        if (kind.endsWith(QLatin1String("the data folder reached through a link")))
            dataFolderThroughALink();
        // The returned path reaches the file through to-trash, a link to the Trash's files folder,
        // not through the Trash's own path.
        if (kind == QLatin1String("in the Trash, reached through a link"))
            return tree.symlink(QStringLiteral("to-trash"), QFileInfo(real).path()) +
                   QLatin1Char('/') + name;
        return real;
    }
    if (kind == QLatin1String("another user's")) {
        // Only the file is given; its folder stays the user's.
        const QString path = tree.file(QStringLiteral("shared/") + name, bytes);
        return give({path}) ? path : QString();
    }
    if (kind == QLatin1String("in another user's folder")) {
        // Only the folder inbox is given, while the file inside it stays the user's.
        const QString path = tree.file(QStringLiteral("inbox/") + name, bytes);
        return give({QFileInfo(path).path()}) ? path : QString();
    }
    if (kind == QLatin1String("below another user's folder")) {
        // Only theirs is given, and the file lies below it in theirs/mine.
        const QString path = tree.file(QStringLiteral("theirs/mine/") + name, bytes);
        return give({tree.path(QStringLiteral("theirs"))}) ? path : QString();
    }
    if (kind == QLatin1String("in a folder anyone may write") ||
        kind == QLatin1String("in the user's own shared folder") ||
        kind == QLatin1String("in root's sticky folder anyone may write")) {
        // Root skips the user's-own kind for asRoot's reason. Any other user skips the
        // root's-folder kind, since common is owned by whoever made it.
        if (kind.startsWith(QLatin1String("in the user's")) && ::geteuid() == 0)
            m_skip = asRoot;
        if (kind.startsWith(QLatin1String("in root's")) && ::geteuid() != 0)
            m_skip = QStringLiteral("only root makes a folder of root's");
        if (!m_skip.isEmpty())
            return {};
        const QString path = tree.file(QStringLiteral("common/") + name, bytes);
        // 0777 lets anyone write there; 01777 adds the sticky bit, so only the owner of an entry
        // or of the folder may remove it.
        const mode_t mode = kind.startsWith(QLatin1String("in a folder")) ? 0777 : 01777;
        if (!setMode(QFileInfo(path).path(), mode))
            m_skip = QStringLiteral("cannot set the folder's mode");
        return m_skip.isEmpty() ? path : QString();
    }
    // The mount kinds make their file only once the mount is up; otherwise the helper's error
    // stays in m_skip.
    if (kind == QLatin1String("on a tmpfs"))
        return mountTmpfs(QStringLiteral("ram")) ? tree.file(QStringLiteral("ram/") + name, bytes)
                                                 : QString();
    if (kind == QLatin1String("in a folder of /tmp bound into the home"))
        return bindFromTmp(QStringLiteral("home/work"))
                   ? tree.file(QStringLiteral("home/work/") + name, bytes)
                   : QString();
    if (kind.startsWith(QLatin1String("in a folder bound in from a file system")))
        return bindFromADisk(QStringLiteral("home/work"),
                             kind.endsWith(QLatin1String("mounted whole")))
                   ? tree.file(QStringLiteral("home/work/") + name, bytes)
                   : QString();
    if (kind == QLatin1String("on an overlay whose upper layer is a tmpfs"))
        return overlayOnTmpfs(QStringLiteral("home/live"))
                   ? tree.file(QStringLiteral("home/live/") + name, bytes)
                   : QString();
    // The rule file in the tree marks cache as a folder whose contents older than ten days are
    // cleared. ClearedFolders then reads rules from that folder instead of the system's.
    if (kind == QLatin1String("in a folder the system's rules clear")) {
        const QString path = tree.file(QStringLiteral("cache/thumbs/") + name, bytes);
        // Emptied of what is older than ten days, as a cache folder may be.
        tree.file(
            QStringLiteral("tmpfiles.d/cache.conf"),
            QStringLiteral("d %1 0755 - - 10d\n").arg(tree.path(QStringLiteral("cache"))).toUtf8());
        ruleFolders = QStringList{tree.path(QStringLiteral("tmpfiles.d"))};
        ClearedFolders::standIn(&ruleFolders);
        return path;
    }
    if (kind.contains(QLatin1String("group folder")))
        return groupFolderFile(kind, name, bytes);
    // An unknown kind is reported as a skip and not as a failure of the code under test.
    m_skip = QStringLiteral("no such kind: ") + kind;
    return {};
}

QString KeeperPlaces::groupFolderFile(const QString& kind, const QString& name,
                                      const QByteArray& bytes)
{
    const QString path = tree.file(QStringLiteral("team/") + name, bytes);
    const QString folder = QFileInfo(path).path();
    // 0775: owner and group may write, others only read and search.
    if (!setMode(folder, 0775)) {
        m_skip = QStringLiteral("cannot set the folder's mode");
        return {};
    }
    struct stat st;
    // lstat gives the folder's group id, which the account files written below use.
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) {
        m_skip = QStringLiteral("cannot look at the folder");
        return {};
    }
    // The user's group is the folder's, named after the user; another account may share it.
    QByteArray accounts =
        QStringLiteral("me:x:%1:%2::/home/me:/bin/sh\n").arg(::geteuid()).arg(st.st_gid).toUtf8();
    if (kind.contains(QLatin1String("another account")))
        accounts +=
            QStringLiteral("lodger:x:4243:%1::/home/lodger:/bin/sh\n").arg(st.st_gid).toUtf8();
    // passwd and group files in the tree, with the folder's group as the user's. User::lookUp
    // reads them in place of the system's.
    const QString passwd = tree.file(QStringLiteral("etc/passwd"), accounts);
    const QString group = tree.file(QStringLiteral("etc/group"),
                                    QStringLiteral("me:x:%1:\n").arg(st.st_gid).toUtf8());
    user = std::make_unique<RemovalRights::User>(
        RemovalRights::User::lookUp(::geteuid(), passwd, group));
    RemovalRights::User::standIn(user.get());
    // Access-list kinds also give nobody rwx on the folder; a file system without access lists
    // turns this into a skip.
    if (kind.contains(QLatin1String("access list")))
        m_skip = letNobodyWrite(folder);
    return m_skip.isEmpty() ? path : QString();
}

QString KeeperPlaces::folder(const QString& kind, const QString& name, const QByteArray& bytes)
{
    m_skip.clear();
    // The kinds that return a folder holding the file put it under accounts/, so the folder
    // returned is the file's own folder.
    const QString file = QStringLiteral("accounts/") + name;
    if (kind == QLatin1String("in the Trash"))
        return QFileInfo(tree.file(trashFiles + file, bytes)).path();
    if (kind == QLatin1String("another user's")) {
        const QString path = tree.file(QStringLiteral("shared/") + file, bytes);
        const QString folder = QFileInfo(path).path();
        // Both the file and its folder are given, so the returned folder and what it holds belong
        // to the other user.
        return give({path, folder}) ? folder : QString();
    }
    if (kind == QLatin1String("a link to another user's folder")) {
        const QString path = tree.file(QStringLiteral("theirs/") + file, bytes);
        if (!give({path, QFileInfo(path).path()}))
            return {};
        // The link team is returned, not the real folder it points to.
        return tree.symlink(QStringLiteral("team"), QFileInfo(path).path());
    }
    if (kind.startsWith(QLatin1String("its Trash holds the file"))) {
        // The file goes straight into the user's Trash, and the returned home holds it only
        // through .local/share/Trash.
        tree.file(trashFiles + name, bytes);
        if (kind.endsWith(QLatin1String("the data folder reached through a link")))
            dataFolderThroughALink();
        return tree.path(QStringLiteral("home"));
    }
    if (kind == QLatin1String("the Trash of its mount holds the file")) {
        if (!mountTmpfs(QStringLiteral("stick")))
            return {};
        // A Trash at the mount's top named .Trash- followed by the effective user id, the name the
        // Trash rules give a user's Trash on another mount.
        tree.file(QStringLiteral("stick/.Trash-%1/files/").arg(::geteuid()) + name, bytes);
        return tree.path(QStringLiteral("stick"));
    }
    if (kind == QLatin1String("a folder of /tmp bound into the home")) {
        if (!bindFromTmp(QStringLiteral("home/work")))
            return {};
        tree.file(QStringLiteral("home/work/") + name, bytes);
        return tree.path(QStringLiteral("home/work"));
    }
    if (kind == QLatin1String("on an overlay whose upper layer is a tmpfs")) {
        if (!overlayOnTmpfs(QStringLiteral("home/live")))
            return {};
        return QFileInfo(tree.file(QStringLiteral("home/live/") + file, bytes)).path();
    }
    if (kind == QLatin1String("another user's file in the user's own shared folder") ||
        kind == QLatin1String("the user's own shared folder")) {
        // Root skips this for asRoot's reason, as in file.
        if (kind.startsWith(QLatin1String("the user's")) && ::geteuid() == 0) {
            m_skip = asRoot;
            return {};
        }
        const QString path = tree.file(QStringLiteral("common/") + name, bytes);
        const QString folder = QFileInfo(path).path();
        // Sticky and writable by anyone, owned by the user who made it.
        if (!setMode(folder, 01777)) {
            m_skip = QStringLiteral("cannot set the folder's mode");
            return {};
        }
        // For another user's file only the file is given; the shared folder stays the user's.
        if (kind.startsWith(QLatin1String("another")) && !give({path}))
            return {};
        return folder;
    }
    // An unknown kind becomes a skip reason with an empty path, as in file.
    m_skip = QStringLiteral("no such kind: ") + kind;
    return {};
}
