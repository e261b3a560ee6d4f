#pragma once

#include <QString>
#include <QStringList>

// Entries of another user, made by a test. Root hands them over with chown; any other user
// does it inside a user namespace of the subordinate ids /etc/subuid grants it (newuidmap,
// from the uidmap package), so that these tests run without root too. What was handed over is
// taken back when the object goes, so that the test's tree can be removed: make it after the
// tree.
class OtherUser
{
public:
    OtherUser() = default;
    ~OtherUser();
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

    // Hands each path (a link as a link, a folder without what lies in it) to the other user;
    // false when this machine cannot, with why in error().
    bool give(const QStringList& paths);
    QString error() const { return m_error; }

private:
    QStringList m_given;
    QString m_error;
};
