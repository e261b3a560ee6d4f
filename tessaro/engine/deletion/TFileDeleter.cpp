#include "TFileDeleter.h"

#include "AppGlobals.h"
#include "FileOps.h"
#include "FreeName.h"
#include "LongPath.h"
#include "TLogger.h"
#include "TUtils.h"
#include "Trash.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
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

// The folder moved entries go to, made when missing; empty when there is none.
QString readyTarget(const QString& targetFolder, const QString& path)
{
    if (!QDir::isAbsolutePath(targetFolder)) {
        logFailure(QStringLiteral("Move"), QStringLiteral("no absolute target folder"), path);
        return {};
    }
    const QString folder = QDir::cleanPath(targetFolder);
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        logFailure(QStringLiteral("Move"), QStringLiteral("cannot create %1").arg(folder), path);
        return {};
    }
    return folder;
}

// Never replaces what the folder already holds: the moved entry takes the next free name.
bool moveToFolder(const QString& path, const QString& targetFolder, Kind kind,
                  const std::atomic<bool>* cancelled)
{
    const QString folder = readyTarget(targetFolder, path);
    if (folder.isEmpty())
        return false;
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

void runBeforeDeleteHook(const QString& path)
{
    std::shared_ptr<const BeforeDeleteHook> hook;
    {
        QMutexLocker locker(&hookMutex);
        hook = beforeDelete;
    }
    if (hook)
        (*hook)(path);
}

bool isAbsoluteAndClean(const QString& path)
{
    if (QDir::isAbsolutePath(path) && QDir::cleanPath(path) == path)
        return true;
    splog_d(QStringLiteral("[TFileDeleter]: Refused a path that is not absolute and clean: %1")
                .arg(path));
    return false;
}

// Why nothing is done with done.path: it is missing (done), unreadable, not of the kind
// expected, or protected. Nothing when the removal may go on, with the entry's kind and owner.
std::optional<DeleteResult> stopBefore(const DeleteResult& done, Expect expect, bool folderOnly,
                                       Kind* kind, uid_t* owner)
{
    const QString& path = done.path;
    if (!isAbsoluteAndClean(path))
        return failure(done, Failed, folderOnly ? folderFailed : fileFailed);
    int error = 0;
    *kind = kindOf(path, &error, owner);
    if (*kind == Kind::Missing)
        return done;
    const QString& failedText = *kind == Kind::Folder ? folderFailed : fileFailed;
    if (*kind == Kind::Unreadable) {
        logFailure(QStringLiteral("Delete"), errnoText(error), path);
        return failure(done, Failed, failedText);
    }
    if (folderOnly && *kind != Kind::Folder) {
        logFailure(QStringLiteral("Delete"), QStringLiteral("not a folder"), path);
        return failure(done, NotAFolder, QStringLiteral("Target is not a folder."));
    }
    if (*kind == Kind::Other || (expect == Expect::RegularFile && *kind != Kind::File)) {
        logFailure(QStringLiteral("Delete"), QStringLiteral("not a regular file"), path);
        return failure(done, NotAFile, QStringLiteral("Target is not a file."));
    }
    if (isProtected(path, *kind)) {
        splog_d(
            QStringLiteral("[TFileDeleter]: Refused to delete a protected folder: %1").arg(path));
        return failure(done, Failed, failedText);
    }
    return std::nullopt;
}

// A new folder in targetFolder named after the one whose entries move into it, numbered
// while the name is taken: made here, so that it holds nothing of anyone else's.
QString freshFolderIn(const QString& targetFolder, const QString& path)
{
    const QString folder = readyTarget(targetFolder, path);
    if (folder.isEmpty())
        return {};
    const QString name = QFileInfo(path).fileName();
    const auto destinationFor = [&](qint64 n) {
        return folder + QLatin1Char('/') +
               FreeName::numbered(name, n, FreeName::Style::Bracketed, false);
    };
    for (;;) {
        const QString candidate = destinationFor(FreeName::firstFree([&](qint64 k) {
            struct stat st;
            return LongPath::lstat(QFile::encodeName(destinationFor(k)), &st) == 0;
        }));
        if (::mkdir(QFile::encodeName(candidate).constData(), 0777) == 0)
            return candidate;
        if (errno != EEXIST) {
            logFailure(QStringLiteral("Move"), errnoText(errno), candidate);
            return {};
        }
    }
}

enum class Step { Done, Changed, Failed };

// One checked entry of a folder, by method, only while it is still the entry compared.
Step removeChecked(const CheckedFolder::Entry& entry, int method, const QString& moveTo, int* code,
                   const std::atomic<bool>* cancelled)
{
    const QByteArray name = QFile::encodeName(entry.path);
    struct stat st;
    if (LongPath::lstat(name, &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Step::Done; // gone already: nothing of it is lost
        logFailure(QStringLiteral("Delete"), errnoText(errno), entry.path);
        *code = Failed;
        return Step::Failed;
    }
    if (!entry.sameAs(st))
        return Step::Changed;
    QString reason;
    switch (method) {
    case Permanent:
        if (LongPath::unlink(name) == 0)
            return Step::Done;
        logFailure(QStringLiteral("Delete"), errnoText(errno), entry.path);
        *code = Failed;
        return Step::Failed;
    case RecycleBin:
        if (st.st_uid != ::geteuid()) {
            splog_d(QStringLiteral("[TFileDeleter]: Refused to move another user's file to the "
                                   "Trash: %1")
                        .arg(entry.path));
            *code = NotOwned;
            return Step::Failed;
        }
        if (moveToRecycleBin(entry.path))
            return Step::Done;
        *code = TrashFailed;
        return Step::Failed;
    case MoveToFolder:
        if (QDir().mkpath(QFileInfo(moveTo).path()) &&
            FileOps::moveNoReplace(entry.path, moveTo, true, &reason, cancelled) ==
                FileOps::MoveResult::Moved)
            return Step::Done;
        logFailure(QStringLiteral("Move"), reason, entry.path);
        *code = MoveFailed;
        return Step::Failed;
    default:
        *code = Failed;
        return Step::Failed;
    }
}

// Folders below `folder` (and it last) that are empty now go, deepest first; never with
// anything in them.
bool removeEmptyFolders(const QString& folder, QStringList below)
{
    std::sort(below.begin(), below.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& sub : std::as_const(below))
        LongPath::unlink(QFile::encodeName(sub), AT_REMOVEDIR);
    return LongPath::unlink(QFile::encodeName(folder), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

// Something that stays in a folder kept in part, for the user.
QString keptInPart(const QString& folder, const QString& changed)
{
    if (!changed.isEmpty())
        return QCoreApplication::translate("TFileDeleter",
                                           "The folder was kept in part: %1 changed after it was "
                                           "compared, and stays in it.")
            .arg(changed);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QString found;
    while (it.hasNext()) {
        const QString path = it.next();
        if (found.isEmpty() || !it.fileInfo().isDir()) {
            found = path;
            if (!it.fileInfo().isDir())
                break;
        }
    }
    return QCoreApplication::translate(
               "TFileDeleter", "The folder was kept in part: %1 was not compared before the "
                               "deletion, and stays in it.")
        .arg(found.isEmpty() ? folder : found);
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
    runBeforeDeleteHook(path);
    const DeleteResult done{path, true, Done, QString()};
    Kind kind = Kind::Missing;
    uid_t owner = 0;
    if (const std::optional<DeleteResult> stop = stopBefore(done, expect, false, &kind, &owner))
        return *stop;
    const QString& failedText = kind == Kind::Folder ? folderFailed : fileFailed;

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

DeleteResult deleteCheckedFolder(const CheckedFolder& checked, int method,
                                 const QString& targetFolder, const std::atomic<bool>* cancelled)
{
    const QString& path = checked.folder;
    runBeforeDeleteHook(path);
    const DeleteResult done{path, true, Done, QString()};
    Kind kind = Kind::Missing;
    uid_t owner = 0;
    if (const std::optional<DeleteResult> stop =
            stopBefore(done, Expect::AnyKind, true, &kind, &owner))
        return *stop;
    if (method != Permanent && method != RecycleBin && method != MoveToFolder) {
        splog_d(QStringLiteral("[TFileDeleter]: Unknown removal method %1. folder: %2")
                    .arg(method)
                    .arg(path));
        return failure(done, Failed, folderFailed);
    }
    const auto below = [&path](const QString& entry) { return entry.mid(path.size() + 1); };
    QString moveTo;
    if (method == MoveToFolder) {
        moveTo = freshFolderIn(targetFolder, path);
        if (moveTo.isEmpty())
            return failure(done, MoveFailed, folderFailed);
        for (const QString& sub : checked.subfolders)
            QDir().mkpath(moveTo + QLatin1Char('/') + below(sub));
    }

    int code = Done;
    QString changed;
    bool stopped = false;
    for (const CheckedFolder::Entry& entry : checked.entries) {
        if (cancelled && *cancelled) {
            stopped = true;
            break;
        }
        const Step step = removeChecked(
            entry, method,
            moveTo.isEmpty() ? QString() : moveTo + QLatin1Char('/') + below(entry.path), &code,
            cancelled);
        if (step == Step::Changed && changed.isEmpty())
            changed = entry.path;
    }
    if (removeEmptyFolders(path, checked.subfolders))
        return done;
    if (!moveTo.isEmpty()) {
        QStringList made;
        for (const QString& sub : checked.subfolders)
            made << moveTo + QLatin1Char('/') + below(sub);
        removeEmptyFolders(moveTo, made);
    }
    if (stopped)
        return failure(done, Failed, QStringLiteral("Cancelled"));
    if (code != Done)
        return failure(done, code, folderFailed);
    return failure(done, KeptInPart, keptInPart(path, changed));
}

} // namespace TFileDeleter
