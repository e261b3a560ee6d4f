#pragma once

#include <QList>
#include <QString>

#include <sys/types.h>

// Who besides the user may take an entry away from where it lies. Whoever may write the folder
// that holds an entry may remove or rename it; whoever may write a folder further up may move
// the whole branch out of the user's reach or put another in its place, so every folder up to
// the root counts. The sticky bit leaves an entry to its owner and the folder's owner. Root may
// do anything anyway and is no one else here, but a folder of root's that anyone may write, with
// the sticky bit (as /tmp and /var/tmp), is one the system clears.
class RemovalRights
{
public:
    // A folder as lstat gives it.
    struct Folder
    {
        uid_t owner = 0;
        gid_t group = 0;
        mode_t mode = 0;
        // With an access list the group bits bound what named users and groups may do.
        bool extendedAcl = false;
    };

    // The user who asks and, when there is one, the group of the user alone (a private group:
    // named after the user, the user's primary group, no other member, no other account's
    // primary group, and no other account of the user's name).
    struct User
    {
        uid_t uid = 0;
        bool hasOwnGroup = false;
        gid_t ownGroup = 0;

        // The effective user of this process, looked up once.
        static const User& current();

        // `uid` as the account tables tell: the system's, or files in the format of
        // /etc/passwd and /etc/group. A table that cannot be read whole leaves the user without
        // a group of their own. Accounts a directory service does not list are not seen.
        static User lookUp(uid_t uid, const QString& passwdFile = QString(),
                           const QString& groupFile = QString());

        // Tests stand in a user of their own for current(); nullptr ends it. `user` must live
        // until then.
        static void standIn(const User* user);
    };

    // True when no one but `user` may take away an entry of the user's held by folders[0]
    // (folders[1] holds folders[0], and so on up to the root): each folder is the user's or
    // root's, and no one else may write it unless it has the sticky bit. No folder, no answer:
    // false.
    static bool onlyUser(const QList<Folder>& folders, const User& user);

    // The same for `realFolder`, an absolute path with no link in it, each folder up to the root
    // looked at. A folder that cannot be looked at is not the user's alone.
    static bool onlyUser(const QString& realFolder, const User& user = User::current());
};
