/*
 * Creates or checks per-user folders that should be closed to everyone else. folderUnder validates
 * the name and the base and creates the base with mkpath. It then passes the final path to
 * ensurePrivate, which makes it with mode 0700 or accepts an existing entry only if lstat shows a
 * real folder owned by the effective user with no group or other bits. cacheFolder and tempFolder
 * choose the base; tempFolder first puts its per-user folder through the same check.
 */
#include "PrivateCacheDir.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

bool validName(const QString& name)
{
    // "..", "." and any "/" would leave the base. A NUL would cut the native path short.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// Makes path as a private folder or accepts an existing one that already is private.
bool ensurePrivate(const QString& path, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    // EEXIST is accepted so that an existing entry goes through the same checks below. The umask
    // can narrow 0700 but never widen it.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        return fail(error, QStringLiteral("Cannot create %1: %2")
                               .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    struct stat info;
    // lstat rather than stat, so a link in place of the folder is reported instead of followed.
    if (::lstat(native.constData(), &info) != 0) {
        return fail(error, QStringLiteral("Cannot examine %1: %2")
                               .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (S_ISLNK(info.st_mode))
        return fail(error, QStringLiteral("%1 is a symbolic link").arg(path));
    if (!S_ISDIR(info.st_mode))
        return fail(error, QStringLiteral("%1 is not a folder").arg(path));
    if (info.st_uid != ::geteuid())
        return fail(error, QStringLiteral("%1 belongs to another user").arg(path));
    // 077 covers every group and other bit: 0755 fails, 0700 passes.
    if ((info.st_mode & 077) != 0)
        return fail(error, QStringLiteral("%1 is open to other users").arg(path));
    return true;
}

} // namespace

QString PrivateCacheDir::folderUnder(const QString& base, const QString& name, QString* error)
{
    if (!validName(name)) {
        fail(error, QStringLiteral("Invalid folder name \"%1\"").arg(name));
        return {};
    }
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        fail(error, QStringLiteral("No absolute base folder for %1").arg(name));
        return {};
    }
    // mkpath creates any missing parents with default modes; only the last component is checked
    // for privacy.
    if (!QDir().mkpath(base)) {
        fail(error, QStringLiteral("Cannot create %1").arg(base));
        return {};
    }
    const QString path = QDir::cleanPath(base) + QLatin1Char('/') + name;
    return ensurePrivate(path, error) ? path : QString();
}

QString PrivateCacheDir::cacheFolder(const QString& name, QString* error)
{
    return folderUnder(QStandardPaths::writableLocation(QStandardPaths::CacheLocation), name,
                       error);
}

QString PrivateCacheDir::tempFolder(const QString& name, QString* error)
{
    // The effective uid in the name gives each user a separate folder inside a shared temporary
    // folder.
    const QString user =
        QDir::tempPath() + QStringLiteral("/tessaro-%1").arg(static_cast<qulonglong>(::geteuid()));
    if (!ensurePrivate(user, error))
        return {};
    return folderUnder(user, name, error);
}
