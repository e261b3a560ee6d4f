#include "TFileDeleter.h"

#include "AppGlobals.h"
#include "FileOps.h"
#include "FreeName.h"
#include "LongPath.h"
#include "TLogger.h"
#include "TUtils.h"
#include "Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace TFileDeleter {
namespace {

enum class Kind { Missing, File, Link, Folder, Other, Unreadable };

const QString fileFailed = QStringLiteral("Deletion failed.");

QMutex hookMutex;
std::shared_ptr<const BeforeDeleteHook> beforeDelete;
const QString folderFailed = QStringLiteral("Folder deletion failed.");

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void logFailure(const QString& what, const QString& reason, const QString& path)
{
    splog_d(
        QStringLiteral("[TFileDeleter]: %1 failed. Reason: %2. File: %3").arg(what, reason, path));
}

// The entry itself, never what a link points to.
Kind kindOf(const QString& path, int* error, uid_t* owner)
{
    struct stat st;
    if (LongPath::lstat(QFile::encodeName(path), &st) != 0) {
        *error = errno;
        return *error == ENOENT || *error == ENOTDIR ? Kind::Missing : Kind::Unreadable;
    }
    *owner = st.st_uid;
    if (S_ISLNK(st.st_mode))
        return Kind::Link;
    if (S_ISREG(st.st_mode))
        return Kind::File;
    return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
}

// A file-system root, the home folder, the data folder, or a folder holding one of them; a
// mount point, or a folder with one below it, whose contents belong to another folder.
bool isProtected(const QString& path, Kind kind)
{
    if (path == QLatin1String("/") || (kind == Kind::Folder && FileOps::holdsMountPoint(path)))
        return true;
    // Resolved, so that a linked parent cannot hide a protected folder.
    QString resolved = withResolvedParent(path);
    if (resolved.isEmpty())
        resolved = path;
    for (const QString& folder : {QDir::homePath(), appDataFolder()}) {
        for (const QString& guarded :
             {QDir::cleanPath(folder), QFileInfo(folder).canonicalFilePath()}) {
            if (!guarded.isEmpty() &&
                (pathIsSameOrInside(guarded, path) || pathIsSameOrInside(guarded, resolved)))
                return true;
        }
    }
    return false;
}

// No permission is granted first: unlinking needs none on the file itself, and a grant would
// stay behind on a file whose removal fails.
bool removePermanently(const QString& path, Kind kind)
{
    QString reason;
    if (kind == Kind::Folder) {
        if (FileOps::removeTree(path, &reason))
            return true;
        logFailure(QStringLiteral("Delete"), reason, path);
        return false;
    }
    // Relative to its folder when the path is longer than the kernel takes in one call.
    if (LongPath::unlink(QFile::encodeName(path)) == 0)
        return true;
    logFailure(QStringLiteral("Delete"), errnoText(errno), path);
    return false;
}

// Trashes or fails; nothing here ever falls back to removing the entry for good.
bool moveToRecycleBin(const QString& path)
{
    QString reason;
    if (Trash::moveToTrash(path, &reason))
        return true;
    splog_d(QStringLiteral("[TFileDeleter]: moveToTrash Failed. file: %1").arg(path));
    logFailure(QStringLiteral("Recycle"), reason, path);
    return false;
}

// Never replaces what the folder already holds: the moved entry takes the next free name.
bool moveToFolder(const QString& path, const QString& targetFolder, Kind kind,
                  const std::atomic<bool>* cancelled)
{
    if (!QDir::isAbsolutePath(targetFolder)) {
        logFailure(QStringLiteral("Move"), QStringLiteral("no absolute target folder"), path);
        return false;
    }
    const QString folder = QDir::cleanPath(targetFolder);
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        logFailure(QStringLiteral("Move"), QStringLiteral("cannot create %1").arg(folder), path);
        return false;
    }
    const QString name = QFileInfo(path).fileName();
    // "name (n).ext", shortened to fit; folders are numbered at the end. Each name found taken
    // is one more entry of the folder, so this ends.
    const auto destinationFor = [&](qint64 n) {
        return folder + QLatin1Char('/') +
               FreeName::numbered(name, n, FreeName::Style::Bracketed, kind != Kind::Folder);
    };
    QString reason;
    for (;;) {
        const qint64 n = FreeName::firstFree([&](qint64 k) {
            struct stat st;
            return LongPath::lstat(QFile::encodeName(destinationFor(k)), &st) == 0;
        });
        const FileOps::MoveResult result =
            FileOps::moveNoReplace(path, destinationFor(n), true, &reason, cancelled);
        if (result == FileOps::MoveResult::Moved)
            return true;
        if (result == FileOps::MoveResult::Failed)
            break;
    }
    logFailure(QStringLiteral("Move"), reason, path);
    return false;
}

DeleteResult failure(DeleteResult result, int code, const QString& message)
{
    result.ok = false;
    result.code = code;
    result.message = message;
    return result;
}

} // namespace

void setBeforeDeleteHook(BeforeDeleteHook hook)
{
    QMutexLocker locker(&hookMutex);
    beforeDelete = hook ? std::make_shared<const BeforeDeleteHook>(std::move(hook)) : nullptr;
}

DeleteResult deleteEntry(const QString& path, int method, const QString& targetFolder,
                         Expect expect, const std::atomic<bool>* cancelled)
{
    std::shared_ptr<const BeforeDeleteHook> hook;
    {
        QMutexLocker locker(&hookMutex);
        hook = beforeDelete;
    }
    if (hook)
        (*hook)(path);
    const DeleteResult done{path, true, Done, QString()};
    if (!QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path) {
        splog_d(QStringLiteral("[TFileDeleter]: Refused a path that is not absolute and clean: %1")
                    .arg(path));
        return failure(done, Failed, fileFailed);
    }
    int error = 0;
    uid_t owner = 0;
    const Kind kind = kindOf(path, &error, &owner);
    if (kind == Kind::Missing)
        return done;
    const QString& failedText = kind == Kind::Folder ? folderFailed : fileFailed;
    if (kind == Kind::Unreadable) {
        logFailure(QStringLiteral("Delete"), errnoText(error), path);
        return failure(done, Failed, failedText);
    }
    if (kind == Kind::Other || (expect == Expect::RegularFile && kind != Kind::File)) {
        logFailure(QStringLiteral("Delete"), QStringLiteral("not a regular file"), path);
        return failure(done, NotAFile, QStringLiteral("Target is not a file."));
    }
    if (isProtected(path, kind)) {
        splog_d(
            QStringLiteral("[TFileDeleter]: Refused to delete a protected folder: %1").arg(path));
        return failure(done, Failed, failedText);
    }

    switch (method) {
    case Permanent:
        if (removePermanently(path, kind))
            return done;
        break;
    case MoveToFolder:
        if (moveToFolder(path, targetFolder, kind, cancelled))
            return done;
        return failure(done, MoveFailed, failedText);
    case RecycleBin:
        // Another user's file would land where its owner cannot reach it.
        if (owner != ::geteuid()) {
            splog_d(QStringLiteral("[TFileDeleter]: Refused to move another user's file to the "
                                   "Trash: %1")
                        .arg(path));
            return failure(done, NotOwned, failedText);
        }
        if (moveToRecycleBin(path))
            return done;
        return failure(done, TrashFailed, failedText);
    default:
        splog_d(QStringLiteral("[TFileDeleter]: Unknown removal method %1. file: %2")
                    .arg(method)
                    .arg(path));
        break;
    }
    return failure(done, Failed, failedText);
}

} // namespace TFileDeleter
