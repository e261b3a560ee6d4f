#include "RemovalRights.h"

#include "LongPath.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

RemovalRights::User lookUpCurrent()
{
    RemovalRights::User user;
    user.uid = ::geteuid();
    std::vector<char> buffer(16384);
    struct passwd account;
    struct passwd* found = nullptr;
    if (::getpwuid_r(user.uid, &account, buffer.data(), buffer.size(), &found) != 0 || !found)
        return user;
    const QByteArray name = account.pw_name;
    const gid_t primary = account.pw_gid;
    std::vector<char> groupBuffer(65536);
    struct group entry;
    struct group* group = nullptr;
    if (::getgrgid_r(primary, &entry, groupBuffer.data(), groupBuffer.size(), &group) != 0 ||
        !group || name != group->gr_name)
        return user;
    for (char** member = group->gr_mem; *member; ++member)
        if (name != *member)
            return user;
    user.hasOwnGroup = true;
    user.ownGroup = primary;
    return user;
}

bool trusted(uid_t owner, const RemovalRights::User& user)
{
    return owner == user.uid || owner == 0;
}

// Whether the group bits give anyone but the user a right: not for the user's own group,
// unless an access list names others under them.
bool groupIsOthers(const RemovalRights::Folder& folder, const RemovalRights::User& user)
{
    return !(user.hasOwnGroup && folder.group == user.ownGroup && !folder.extendedAcl);
}

} // namespace

const RemovalRights::User& RemovalRights::User::current()
{
    static const User user = lookUpCurrent();
    return user;
}

bool RemovalRights::onlyUser(const QList<Folder>& folders, const User& user)
{
    if (folders.isEmpty())
        return false;
    return std::all_of(folders.cbegin(), folders.cend(), [&user](const Folder& folder) {
        const bool othersWrite =
            (folder.mode & S_IWOTH) || ((folder.mode & S_IWGRP) && groupIsOthers(folder, user));
        return trusted(folder.owner, user) && (!othersWrite || (folder.mode & S_ISVTX));
    });
}

bool RemovalRights::onlyUser(const QString& realFolder, const User& user)
{
    if (!realFolder.startsWith(QLatin1Char('/')))
        return false;
    QList<Folder> folders;
    QByteArray path = QFile::encodeName(realFolder);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    for (;;) {
        struct stat st;
        if (LongPath::lstat(path, &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        Folder folder{st.st_uid, st.st_gid, st.st_mode, false};
        // The access list is read only where it can change the answer.
        if ((st.st_mode & S_IWGRP) && user.hasOwnGroup && st.st_gid == user.ownGroup)
            folder.extendedAcl =
                ::lgetxattr(path.constData(), "system.posix_acl_access", nullptr, 0) >= 0 ||
                (errno != ENODATA && errno != ENOTSUP);
        folders.append(folder);
        if (path == "/")
            break;
        const qsizetype cut = path.lastIndexOf('/');
        path = cut <= 0 ? QByteArray("/") : path.left(cut);
    }
    return onlyUser(folders, user);
}
