#include "TFileDeleter.h"

#include "AppGlobals.h"
#include "CopyLocks.h"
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
#include <QScopeGuard>
#include <QSet>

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

// Why a path is never removed: it is a file-system root, the home folder, the data folder or a
// folder holding one of them (Protected), or a mount point or a folder with one below it, whose
// contents belong to another folder (HoldsMount). Done when it may go.
int protection(const QString& path, Kind kind)
{
    if (path == QLatin1String("/"))
        return Protected;
    if (kind == Kind::Folder && FileOps::holdsMountPoint(path))
        return HoldsMount;
    // Resolved, so that a linked parent cannot hide a protected folder.
    QString resolved = withResolvedParent(path);
    if (resolved.isEmpty())
        resolved = path;
    for (const QString& folder : {QDir::homePath(), appDataFolder()}) {
        for (const QString& guarded :
             {QDir::cleanPath(folder), QFileInfo(folder).canonicalFilePath()}) {
            if (!guarded.isEmpty() &&
                (pathIsSameOrInside(guarded, path) || pathIsSameOrInside(guarded, resolved)))
                return Protected;
        }
    }
    return Done;
}

// An entry of a folder held open, by its name there; path is how the user knows it.
struct At
{
    int folderFd = -1;
    QByteArray name;
    QString path;
};

// The folder holding path, opened, and the entry's name in it; -1 with errno set on failure.
At openAt(const QString& path)
{
    At at;
    at.path = path;
    at.folderFd = LongPath::openParent(QFile::encodeName(path), &at.name);
    return at;
}

// What one step did to an entry.
struct Step
{
    // Gone: nothing lay at the name when it was to go (another program took it away). Back: it
    // lies under its name again, put back by another running copy of the program.
    enum Outcome { Done, Changed, Busy, Gone, Back, Failed };
    Outcome outcome = Done;
    int code = Done;
    int error = 0;
    QString keptAs = {}; // where it lies under a private name, when it could not be given back

    static Step failed(int code, int error, const QString& keptAs = {})
    {
        return {Failed, code, error, keptAs};
    }
    static Step stopped() { return {Failed, Cancelled, 0}; }
};

// Asked after each step that may wait on a disk and right before anything goes: a deletion
// left waiting there must remove nothing once it is heard.
bool heard(const std::atomic<bool>* cancelled)
{
    return cancelled && cancelled->load();
}

Step failedErrno(const QString& what, int code, const At& at)
{
    const int error = errno;
    logFailure(what, errnoText(error), at.path);
    return Step::failed(code, error);
}

Step fromMove(FileOps::MoveResult result, const FileOps::Failure& failure, const QString& what,
              int code, const At& at)
{
    switch (result) {
    case FileOps::MoveResult::Moved:
        return {};
    case FileOps::MoveResult::Changed:
        splog_d(QStringLiteral("[TFileDeleter]: Kept %1: %2").arg(at.path, failure.reason));
        return {Step::Changed, Done, 0};
    default:
        logFailure(what, failure.reason, at.path);
        return Step::failed(failure.noTrash      ? NoTrash
                            : failure.notChecked ? Changed
                                                 : code,
                            failure.error, failure.keptAs);
    }
}

// No permission is granted first: unlinking needs none on the file itself, and a grant would
// stay behind on a file whose removal fails. What goes is `seen`, the entry just compared, and
// only it: another put under its name since stays.
Step removePermanently(const At& at, Kind kind, const EntryState& seen, const FileOps::LetGo& letGo)
{
    if (kind == Kind::Folder) {
        QString reason;
        if (FileOps::removeTree(at.path, &reason))
            return {};
        logFailure(QStringLiteral("Delete"), reason, at.path);
        return Step::failed(Failed, 0);
    }
    FileOps::Failure failure;
    switch (FileOps::removeSeen(at.folderFd, at.name, seen, &failure, letGo)) {
    case FileOps::RemoveResult::Removed:
        return {};
    case FileOps::RemoveResult::Gone:
        splog_d(QStringLiteral("[TFileDeleter]: %1 was no longer there").arg(at.path));
        return {Step::Gone, Done, 0};
    case FileOps::RemoveResult::Changed:
        splog_d(QStringLiteral("[TFileDeleter]: Kept %1: %2").arg(at.path, failure.reason));
        return {Step::Changed, Done, 0};
    case FileOps::RemoveResult::Back:
        splog_d(QStringLiteral("[TFileDeleter]: Kept %1: another running copy put it back under "
                               "its name")
                    .arg(at.path));
        return {Step::Back, Done, 0};
    case FileOps::RemoveResult::Failed:
        break;
    }
    logFailure(QStringLiteral("Delete"), failure.reason, at.path);
    return Step::failed(failure.notChecked ? Changed : Failed, failure.error, failure.keptAs);
}

// Trashes or fails; nothing here ever falls back to removing the entry for good. Another
// user's entry would land where its owner cannot reach it.
Step moveToRecycleBin(const At& at, uid_t owner, const EntryState* checked,
                      const std::atomic<bool>* cancelled)
{
    if (owner != ::geteuid()) {
        splog_d(QStringLiteral("[TFileDeleter]: Refused to move another user's file to the "
                               "Trash: %1")
                    .arg(at.path));
        return Step::failed(NotOwned, 0);
    }
    FileOps::Failure failure;
    const FileOps::MoveResult result =
        Trash::moveToTrashAt(at.folderFd, at.name, at.path, checked, &failure, cancelled);
    if (result == FileOps::MoveResult::Failed)
        splog_d(QStringLiteral("[TFileDeleter]: moveToTrash Failed. file: %1").arg(at.path));
    return fromMove(result, failure, QStringLiteral("Recycle"), TrashFailed, at);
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
Step moveToFolder(const At& at, const QString& targetFolder, Kind kind, const EntryState* checked,
                  const std::atomic<bool>* cancelled, const FileOps::LetGo& letGo)
{
    const QString folder = readyTarget(targetFolder, at.path);
    if (folder.isEmpty())
        return Step::failed(MoveFailed, 0);
    const QString name = QFileInfo(at.path).fileName();
    // "name (n).ext", shortened to fit; folders are numbered at the end. Each name found taken
    // is one more entry of the folder, so this ends.
    const auto destinationFor = [&](qint64 n) {
        return folder + QLatin1Char('/') +
               FreeName::numbered(name, n, FreeName::Style::Bracketed, kind != Kind::Folder);
    };
    for (;;) {
        const qint64 n = FreeName::firstFree([&](qint64 k) {
            struct stat st;
            return LongPath::lstat(QFile::encodeName(destinationFor(k)), &st) == 0;
        });
        if (heard(cancelled))
            return Step::stopped();
        FileOps::Failure failure;
        const FileOps::MoveResult result = FileOps::moveEntry(
            at.folderFd, at.name, destinationFor(n), true, checked, &failure, cancelled, letGo);
        if (result != FileOps::MoveResult::Exists)
            return fromMove(result, failure, QStringLiteral("Move"), MoveFailed, at);
    }
}

DeleteResult failure(DeleteResult result, int code, const QString& message, int error = 0,
                     const QString& keptAs = {})
{
    result.ok = false;
    result.code = code;
    result.message = message;
    result.error = error;
    result.keptAs = keptAs;
    return result;
}

// What a removal of a checked entry that found nothing at its name reports: it was not removed,
// and lives on wherever another program took it.
DeleteResult vanished(const DeleteResult& done)
{
    return failure(done, Vanished,
                   QCoreApplication::translate("DeletionCheck", "the file is gone"));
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
        return failure(done, Failed, failedText, error);
    }
    if (folderOnly && *kind != Kind::Folder) {
        logFailure(QStringLiteral("Delete"), QStringLiteral("not a folder"), path);
        return failure(done, NotAFolder, QStringLiteral("Target is not a folder."));
    }
    if (*kind == Kind::Other || (expect == Expect::RegularFile && *kind != Kind::File)) {
        logFailure(QStringLiteral("Delete"), QStringLiteral("not a regular file"), path);
        return failure(done, NotAFile, QStringLiteral("Target is not a file."));
    }
    if (const int code = protection(path, *kind); code != Done) {
        splog_d(
            QStringLiteral("[TFileDeleter]: Refused to delete a protected folder: %1").arg(path));
        return failure(done, code, failedText);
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

// The folders below a checked folder, reached from its handle one at a time, each only while
// it is the folder the check recorded: a folder swapped for a link or another folder since is
// never entered. Holds the handles of one line of folders at a time.
class FolderWalk
{
public:
    FolderWalk(int top, const CheckedFolder& checked) : top(top)
    {
        for (const CheckedFolder::Entry& sub : checked.subfolders)
            recorded.insert(sub.path.mid(checked.folder.size() + 1), sub.state);
    }
    ~FolderWalk()
    {
        for (const Open& open : std::as_const(line))
            ::close(open.fd);
    }
    FolderWalk(const FolderWalk&) = delete;
    FolderWalk& operator=(const FolderWalk&) = delete;

    // The handle of a folder by its path below the top ("" for the top), or -1.
    int folder(const QString& relative)
    {
        if (relative.isEmpty())
            return top;
        while (!line.isEmpty() && !(relative == line.last().relative ||
                                    relative.startsWith(line.last().relative + QLatin1Char('/')))) {
            ::close(line.last().fd);
            line.removeLast();
        }
        const QStringList parts = relative.split(QLatin1Char('/'));
        for (qsizetype depth = line.size(); depth < parts.size(); ++depth) {
            const QString path = parts.mid(0, depth + 1).join(QLatin1Char('/'));
            const auto state = recorded.constFind(path);
            const int parent = line.isEmpty() ? top : line.last().fd;
            const int fd = state == recorded.cend()
                               ? -1
                               : ::openat(parent, QFile::encodeName(parts.at(depth)).constData(),
                                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            struct stat st;
            if (fd >= 0 && (::fstat(fd, &st) != 0 || !state->sameObject(st))) {
                ::close(fd);
                return -1;
            }
            if (fd < 0)
                return -1;
            line.append({path, fd});
        }
        return line.last().fd;
    }

    // Removes the recorded folder at relative while it is that folder and empty, unless
    // `cancelled` was heard first.
    void removeIfEmpty(const QString& relative, const std::atomic<bool>* cancelled)
    {
        const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
        const int parent = folder(slash < 0 ? QString() : relative.left(slash));
        const QByteArray name = QFile::encodeName(relative.mid(slash + 1));
        struct stat st;
        if (parent >= 0 && ::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            recorded.value(relative).sameObject(st) && !heard(cancelled))
            ::unlinkat(parent, name.constData(), AT_REMOVEDIR);
    }

private:
    struct Open
    {
        QString relative;
        int fd;
    };
    int top;
    QHash<QString, EntryState> recorded;
    QList<Open> line;
};

// Locks the file that keeps the bytes of a checked file of a folder as one that stays, then the
// checked file as one that goes, that keeper still as it was compared (CopyLocks): held until
// the step has ended.
Step::Outcome lockChecked(const CheckedFolder::Entry& entry, CopyLocks& locks)
{
    QString why;
    if (!entry.keeper.isEmpty())
        locks.holdKeeper(entry.keeper, &why);
    if (why.isEmpty())
        why = locks.holdGoing(entry.path);
    if (why == CopyLocks::busyText())
        return Step::Busy;
    if (!why.isEmpty())
        return Step::Changed;
    struct stat kept;
    if (!entry.keeper.isEmpty() && (LongPath::lstat(QFile::encodeName(entry.keeper), &kept) != 0 ||
                                    !entry.keeperState.unchanged(kept) || !locks.stillHeld()))
        return Step::Changed;
    return Step::Done;
}

// One checked entry of a folder, by method, only while it is still the entry compared.
Step removeChecked(const At& at, const CheckedFolder::Entry& entry, int method,
                   const QString& moveTo, const std::atomic<bool>* cancelled)
{
    const EntryState& state = entry.state;
    struct stat st;
    if (::fstatat(at.folderFd, at.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return {}; // gone already: nothing of it is lost
        return failedErrno(QStringLiteral("Delete"), Failed, at);
    }
    if (!state.unchanged(st) || !state.sameHead(at.folderFd, at.name.constData()))
        return {Step::Changed, Done, 0};
    CopyLocks locks;
    if (S_ISREG(st.st_mode))
        if (const Step::Outcome locked = lockChecked(entry, locks); locked != Step::Done)
            return {locked, Done, 0};
    const auto letGo = [&locks, &entry] { locks.release(entry.path); };
    runBeforeDeleteHook(entry.path);
    if (heard(cancelled))
        return Step::stopped();
    switch (method) {
    case Permanent:
        if (const Step step = removePermanently(at, Kind::File, state, letGo);
            step.outcome != Step::Gone)
            return step;
        return {}; // gone already: nothing of it is lost
    case RecycleBin:
        return moveToRecycleBin(at, st.st_uid, &state, cancelled);
    default: {
        if (!QDir().mkpath(QFileInfo(moveTo).path())) {
            logFailure(QStringLiteral("Move"), QStringLiteral("cannot create its folder"), at.path);
            return Step::failed(MoveFailed, 0);
        }
        if (heard(cancelled))
            return Step::stopped();
        FileOps::Failure failure;
        const FileOps::MoveResult result = FileOps::moveEntry(at.folderFd, at.name, moveTo, true,
                                                              &state, &failure, cancelled, letGo);
        return fromMove(result == FileOps::MoveResult::Exists ? FileOps::MoveResult::Failed
                                                              : result,
                        failure, QStringLiteral("Move"), MoveFailed, at);
    }
    }
}

// Folders below `folder` (and it last) that are empty now go, deepest first; never with
// anything in them. Only for the folders made for a move.
bool removeEmptyFolders(const QString& folder, QStringList below)
{
    std::sort(below.begin(), below.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& sub : std::as_const(below))
        LongPath::unlink(QFile::encodeName(sub), AT_REMOVEDIR);
    return LongPath::unlink(QFile::encodeName(folder), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

// Something that stays in a folder kept in part, for the user.
QString keptInPart(const QString& folder, const QString& changed, const QString& busy)
{
    if (!busy.isEmpty())
        return QCoreApplication::translate("TFileDeleter",
                                           "The folder was kept in part: another program is "
                                           "working on %1 or its copy, and it stays in it.")
            .arg(busy);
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

QString changedText(bool folder)
{
    return folder ? QCoreApplication::translate(
                        "TFileDeleter", "The folder was replaced after it was compared, and stays.")
                  : QCoreApplication::translate(
                        "TFileDeleter", "The file changed after it was compared, and stays.");
}

DeleteResult fromStep(const DeleteResult& done, const Step& step, bool folder)
{
    switch (step.outcome) {
    case Step::Done:
        return done;
    case Step::Gone:
        return vanished(done);
    case Step::Changed:
    case Step::Busy:
        return failure(done, Changed, changedText(folder));
    case Step::Back:
        return failure(done, Changed,
                       QCoreApplication::translate("TFileDeleter",
                                                   "Another running copy of the program put the "
                                                   "file back under its name, and it stays."));
    case Step::Failed:
        break;
    }
    if (step.code == Cancelled)
        return failure(done, Cancelled, QStringLiteral("Cancelled"));
    return failure(done, step.code, folder ? folderFailed : fileFailed, step.error, step.keptAs);
}

} // namespace

void setBeforeDeleteHook(BeforeDeleteHook hook)
{
    QMutexLocker locker(&hookMutex);
    beforeDelete = hook ? std::make_shared<const BeforeDeleteHook>(std::move(hook)) : nullptr;
}

EntryState lookAt(const QString& path)
{
    QByteArray name;
    const int folderFd = LongPath::openParent(QFile::encodeName(path), &name);
    if (folderFd < 0) {
        // A folder that may be passed through but not read.
        struct stat st;
        if (LongPath::lstat(QFile::encodeName(path), &st) != 0)
            return {};
        return EntryState::of(st);
    }
    const EntryState state = EntryState::at(folderFd, name.constData());
    ::close(folderFd);
    return state;
}

DeleteResult deleteEntry(const QString& path, int method, const QString& targetFolder,
                         Expect expect, const std::atomic<bool>* cancelled,
                         const EntryState* checked, const FileOps::LetGo& letGo)
{
    runBeforeDeleteHook(path);
    const DeleteResult done{path, true, Done, QString()};
    Kind kind = Kind::Missing;
    uid_t owner = 0;
    if (const std::optional<DeleteResult> stop = stopBefore(done, expect, false, &kind, &owner))
        return checked && kind == Kind::Missing ? vanished(done) : *stop;
    const bool folder = kind == Kind::Folder;
    if (heard(cancelled))
        return fromStep(done, Step::stopped(), folder);
    if (method != Permanent && method != RecycleBin && method != MoveToFolder) {
        splog_d(QStringLiteral("[TFileDeleter]: Unknown removal method %1. file: %2")
                    .arg(method)
                    .arg(path));
        return failure(done, Failed, folder ? folderFailed : fileFailed);
    }

    At at = openAt(path);
    if (at.folderFd < 0)
        return fromStep(done, failedErrno(QStringLiteral("Delete"), Failed, at), folder);
    const auto closeFolder = qScopeGuard([&at] { ::close(at.folderFd); });
    if (heard(cancelled))
        return fromStep(done, Step::stopped(), folder);
    // Looked at again in the folder held open: what goes is what is there now.
    struct stat st;
    if (::fstatat(at.folderFd, at.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno != ENOENT
                   ? fromStep(done, failedErrno(QStringLiteral("Delete"), Failed, at), folder)
               : checked ? vanished(done)
                         : done;
    if (checked ? !checked->unchanged(st) || !checked->sameHead(at.folderFd, at.name.constData())
                : (kind == Kind::File) != S_ISREG(st.st_mode) ||
                      (kind == Kind::Folder) != S_ISDIR(st.st_mode)) {
        splog_d(
            QStringLiteral("[TFileDeleter]: Kept %1: it changed after it was checked").arg(path));
        return failure(done, Changed, changedText(folder));
    }
    if (heard(cancelled))
        return fromStep(done, Step::stopped(), folder);
    switch (method) {
    case Permanent: {
        const Step step =
            removePermanently(at, kind, checked ? *checked : EntryState::of(st), letGo);
        // Without a check behind it, a path with nothing at it counts as removed.
        return step.outcome == Step::Gone && !checked ? done : fromStep(done, step, folder);
    }
    case MoveToFolder:
        return fromStep(done, moveToFolder(at, targetFolder, kind, checked, cancelled, letGo),
                        folder);
    default:
        return fromStep(done, moveToRecycleBin(at, st.st_uid, checked, cancelled), folder);
    }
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
    if (heard(cancelled))
        return fromStep(done, Step::stopped(), true);
    if (method != Permanent && method != RecycleBin && method != MoveToFolder) {
        splog_d(QStringLiteral("[TFileDeleter]: Unknown removal method %1. folder: %2")
                    .arg(method)
                    .arg(path));
        return failure(done, Failed, folderFailed);
    }
    const At parent = openAt(path);
    if (parent.folderFd < 0)
        return fromStep(done, failedErrno(QStringLiteral("Delete"), Failed, parent), true);
    const auto closeParent = qScopeGuard([&parent] { ::close(parent.folderFd); });
    const int top = ::openat(parent.folderFd, parent.name.constData(),
                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (top < 0 || ::fstat(top, &st) != 0 || !checked.folderState.sameObject(st)) {
        const int error = errno;
        if (top >= 0)
            ::close(top);
        if (top < 0 && error == ENOENT)
            return done;
        splog_d(QStringLiteral("[TFileDeleter]: Kept %1: it was replaced after it was checked")
                    .arg(path));
        return failure(done, Changed, changedText(true));
    }
    const auto closeTop = qScopeGuard([top] { ::close(top); });
    const auto below = [&path](const QString& entry) { return entry.mid(path.size() + 1); };
    QString moveTo;
    if (method == MoveToFolder) {
        moveTo = freshFolderIn(targetFolder, path);
        if (moveTo.isEmpty())
            return failure(done, MoveFailed, folderFailed);
    }

    // Entry by entry, each folder's together, so that each folder is opened once.
    QList<CheckedFolder::Entry> entries = checked.entries;
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.path.left(a.path.lastIndexOf(QLatin1Char('/'))) <
               b.path.left(b.path.lastIndexOf(QLatin1Char('/')));
    });
    FolderWalk walk(top, checked);
    QSet<QString> holding; // recorded folders that held a checked entry
    Step failed;
    QString changed;
    QString busy;
    QString keptAs; // the first checked file left under a private name, for the user
    bool stopped = false;
    for (const CheckedFolder::Entry& entry : std::as_const(entries)) {
        if (heard(cancelled)) {
            stopped = true;
            break;
        }
        const QString relative = below(entry.path);
        const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
        const QString folder = slash < 0 ? QString() : relative.left(slash);
        for (QString up = folder; !up.isEmpty();
             up = up.left(std::max<qsizetype>(up.lastIndexOf(QLatin1Char('/')), 0)))
            holding.insert(up);
        const At at{walk.folder(folder), QFile::encodeName(relative.mid(slash + 1)), entry.path};
        const Step step =
            at.folderFd < 0
                ? Step{Step::Changed, Done, 0}
                : removeChecked(at, entry, method,
                                moveTo.isEmpty() ? QString() : moveTo + QLatin1Char('/') + relative,
                                cancelled);
        if (step.outcome == Step::Failed && step.code == Cancelled) {
            stopped = true;
            break;
        }
        // One put back by another running copy stays in the folder as one that changed does.
        if ((step.outcome == Step::Changed || step.outcome == Step::Back) && changed.isEmpty())
            changed = entry.path;
        if (step.outcome == Step::Busy && busy.isEmpty())
            busy = entry.path;
        if (step.outcome == Step::Failed)
            failed = step;
        if (keptAs.isEmpty())
            keptAs = step.keptAs;
    }
    // Deepest first; only folders that held what went, each still the one recorded.
    QStringList folders(holding.cbegin(), holding.cend());
    std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
        return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
    });
    for (const QString& folder : std::as_const(folders)) {
        if (heard(cancelled)) {
            stopped = true;
            break;
        }
        walk.removeIfEmpty(folder, cancelled);
    }
    if (!stopped &&
        ::fstatat(parent.folderFd, parent.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        checked.folderState.sameObject(st) && !heard(cancelled) &&
        ::unlinkat(parent.folderFd, parent.name.constData(), AT_REMOVEDIR) == 0)
        return done;
    if (!moveTo.isEmpty()) {
        QStringList made;
        for (const QString& folder : std::as_const(folders))
            made << moveTo + QLatin1Char('/') + folder;
        removeEmptyFolders(moveTo, made);
    }
    if (stopped || heard(cancelled))
        return failure(done, Cancelled, QStringLiteral("Cancelled"));
    if (failed.outcome == Step::Failed)
        return failure(done, failed.code, folderFailed, failed.error, keptAs);
    return failure(done, KeptInPart, keptInPart(path, changed, busy));
}

} // namespace TFileDeleter
