#include "RemovalRights.h"

#include "LongPath.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// The longest entry of an account table read; a group of many thousand members still fits.
constexpr size_t maxEntryBytes = 16 * 1024 * 1024;

// Hands each entry that `next` gives to `visit`, growing the buffer for a long one; false when
// the table could not be read to its end.
template <typename Entry, typename Next, typename Visit> bool readAll(Next next, Visit visit)
{
    std::vector<char> buffer(16384);
    for (;;) {
        Entry entry;
        Entry* found = nullptr;
        const int error = next(&entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < maxEntryBytes) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error == ENOENT || (error == 0 && !found))
            return true;
        if (error != 0)
            return false;
        visit(*found);
    }
}

// Every entry of the passwd table, the system's (`file` empty) or a file's.
template <typename Visit> bool eachAccount(const QString& file, Visit visit)
{
    if (file.isEmpty()) {
        ::setpwent();
        const bool whole = readAll<passwd>(::getpwent_r, visit);
        ::endpwent();
        return whole;
    }
    FILE* stream = ::fopen(QFile::encodeName(file).constData(), "re");
    if (!stream)
        return false;
    const bool whole = readAll<passwd>(
        [stream](passwd* entry, char* buffer, size_t size, passwd** found) {
            return ::fgetpwent_r(stream, entry, buffer, size, found);
        },
        visit);
    ::fclose(stream);
    return whole;
}

// The same for the group table.
template <typename Visit> bool eachGroup(const QString& file, Visit visit)
{
    if (file.isEmpty()) {
        ::setgrent();
        const bool whole = readAll<group>(::getgrent_r, visit);
        ::endgrent();
        return whole;
    }
    FILE* stream = ::fopen(QFile::encodeName(file).constData(), "re");
    if (!stream)
        return false;
    const bool whole = readAll<group>(
        [stream](group* entry, char* buffer, size_t size, group** found) {
            return ::fgetgrent_r(stream, entry, buffer, size, found);
        },
        visit);
    ::fclose(stream);
    return whole;
}

std::atomic<const RemovalRights::User*> standingIn{nullptr};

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
    if (const User* user = standingIn.load(std::memory_order_acquire))
        return *user;
    static const User user = lookUp(::geteuid());
    return user;
}

void RemovalRights::User::standIn(const User* user)
{
    standingIn.store(user, std::memory_order_release);
}

RemovalRights::User RemovalRights::User::lookUp(uid_t uid, const QString& passwdFile,
                                                const QString& groupFile)
{
    User user;
    user.uid = uid;
    // The user's own entry is asked for directly: a directory service may list no one.
    bool known = false;
    QByteArray name;
    gid_t primary = 0;
    if (passwdFile.isEmpty()) {
        std::vector<char> buffer(16384);
        struct passwd account;
        struct passwd* found = nullptr;
        if (::getpwuid_r(uid, &account, buffer.data(), buffer.size(), &found) == 0 && found) {
            known = true;
            name = found->pw_name;
            primary = found->pw_gid;
        }
    }
    // Any other account whose primary group it is writes with the group's rights as well; one
    // of the user's name is given the groups that list the name at login.
    QSet<gid_t> othersPrimary;
    QSet<QByteArray> othersNames;
    const bool accountsRead = eachAccount(passwdFile, [&](const passwd& account) {
        if (account.pw_uid != uid) {
            othersPrimary.insert(account.pw_gid);
            othersNames.insert(QByteArray(account.pw_name));
        } else if (!known) {
            known = true;
            name = account.pw_name;
            primary = account.pw_gid;
        }
    });
    if (!accountsRead || !known || othersPrimary.contains(primary) || othersNames.contains(name))
        return user;
    // Every entry of the group's id (a group may be listed by more than one source) is named
    // after the user and has no other member.
    bool listed = false;
    bool shared = false;
    const auto look = [&](const group& entry) {
        if (entry.gr_gid != primary)
            return;
        listed = true;
        shared = shared || name != entry.gr_name;
        for (char** member = entry.gr_mem; member && *member; ++member)
            shared = shared || name != *member;
    };
    if (groupFile.isEmpty()) {
        std::vector<char> buffer(65536);
        struct group entry;
        struct group* found = nullptr;
        if (::getgrgid_r(primary, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
            look(*found);
    }
    if (!eachGroup(groupFile, look) || !listed || shared)
        return user;
    user.hasOwnGroup = true;
    user.ownGroup = primary;
    return user;
}

bool RemovalRights::onlyUser(const QList<Folder>& folders, const User& user)
{
    if (folders.isEmpty())
        return false;
    return std::all_of(folders.cbegin(), folders.cend(), [&user](const Folder& folder) {
        const bool othersWrite =
            (folder.mode & S_IWOTH) || ((folder.mode & S_IWGRP) && groupIsOthers(folder, user));
        // Root's folders that anyone may write, sticky as /tmp and /var/tmp are, are the
        // system's to clear.
        const bool systemClears =
            folder.owner == 0 && (folder.mode & S_IWOTH) && (folder.mode & S_ISVTX);
        return trusted(folder.owner, user) && (!othersWrite || (folder.mode & S_ISVTX)) &&
               !systemClears;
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
