#include "OtherUser.h"

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int otherId = 4242;

// Runs chown on paths as the owner of a user namespace whose root is this user and whose other
// ids are this user's subordinate ones: "0:0" is this user again.
bool chownInNamespace(const QString& owner, const QStringList& paths, QString* error)
{
    QProcess chown;
    chown.start(QStringLiteral("unshare"),
                QStringList{QStringLiteral("--user"), QStringLiteral("--map-auto"),
                            QStringLiteral("--map-root-user"), QStringLiteral("chown"),
                            QStringLiteral("-h"), owner, QStringLiteral("--")} +
                    paths);
    const bool done = chown.waitForFinished(30000) && chown.exitStatus() == QProcess::NormalExit &&
                      chown.exitCode() == 0;
    if (!done) {
        chown.kill();
        chown.waitForFinished(5000);
        *error = QStringLiteral("Making another user's entry needs root, or newuidmap (package "
                                "uidmap) with subordinate ids in /etc/subuid: %1")
                     .arg(QString::fromLocal8Bit(chown.readAllStandardError()).trimmed());
    }
    return done;
}

bool chownAsRoot(uid_t owner, gid_t group, const QStringList& paths, QString* error)
{
    for (const QString& path : paths) {
        if (::lchown(QFile::encodeName(path).constData(), owner, group) != 0) {
            *error = QStringLiteral("chown %1: %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    return true;
}

} // namespace

bool OtherUser::give(const QStringList& paths)
{
    const bool given =
        ::geteuid() == 0 ? chownAsRoot(otherId, otherId, paths, &m_error)
                         : chownInNamespace(QStringLiteral("%1:%1").arg(otherId), paths, &m_error);
    // Taken back even in part: a path that failed is still this user's.
    m_given << paths;
    return given;
}

OtherUser::~OtherUser()
{
    // What the test removed meanwhile is not taken back.
    QStringList left;
    for (const QString& path : std::as_const(m_given)) {
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
            left << path;
    }
    if (left.isEmpty())
        return;
    QString error;
    const bool back = ::geteuid() == 0 ? chownAsRoot(::geteuid(), ::getegid(), left, &error)
                                       : chownInNamespace(QStringLiteral("0:0"), left, &error);
    if (!back)
        qWarning("Could not take back what another user was given: %s", qPrintable(error));
}
