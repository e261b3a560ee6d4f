#include "FileOps.h"

#include "AsideJournal.h"
#include "FreshStatus.h"
#include "HeldLock.h"
#include "LateRelease.h"
#include "LongPath.h"
#include "MountTable.h"
#include "PageBuffer.h"
#include "SystemErrorText.h"
#include "TLogger.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#ifndef STATX_ATTR_MOUNT_ROOT
#define STATX_ATTR_MOUNT_ROOT 0x00002000
#endif

namespace FileOps {
namespace {

enum class MountRoot { Yes, No, Unknown };

// The kernel marks the root of every mount, bind mounts included, which device numbers do not
// show.
MountRoot mountRootAt(int dirFd, const char* name)
{
    struct statx sx;
    if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &sx) != 0)
        return MountRoot::Unknown;
    if (!(sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT))
        return MountRoot::Unknown;
    return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) ? MountRoot::Yes : MountRoot::No;
}

bool listedAsMountPoint(const QByteArray& path)
{
    char resolved[PATH_MAX];
    if (!::realpath(path.constData(), resolved))
        return false;
    return MountTable::points().contains(QByteArray(resolved));
}

// A folder below the one being emptied that is not plain content of it.
bool isMountedAt(int folderFd, const char* name, const QByteArray& path)
{
    if (const MountRoot known = mountRootAt(folderFd, name); known != MountRoot::Unknown)
        return known == MountRoot::Yes;
    return listedAsMountPoint(path);
}

bool fail(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

bool failErrno(QString* reason, int error)
{
    return fail(reason, SystemErrorText::reason(error));
}

bool lstatPath(const QByteArray& path, struct stat& st)
{
    return LongPath::lstat(path, &st) == 0;
}

bool writeAll(int fd, const char* data, ssize_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, size_t(length));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        length -= written;
    }
    return true;
}

QMutex hookMutex;
std::shared_ptr<const BlockWrittenHook> blockWritten;

std::shared_ptr<const BlockWrittenHook> blockWrittenHook()
{
    QMutexLocker locker(&hookMutex);
    return blockWritten;
}

std::shared_ptr<const MovedAsideHook> movedAside;

void runMovedAsideHook(int folderFd, const QByteArray& aside)
{
    std::shared_ptr<const MovedAsideHook> hook;
    {
        QMutexLocker locker(&hookMutex);
        hook = movedAside;
    }
    if (hook)
        (*hook)(folderFd, aside);
}

const char partPrefix[] = ".tessaro-part-";

// Part files that copies of this user left when they were killed. A copy holds a lock on its
// part file while it writes, so one another running copy is writing is never touched.
void removeStaleParts(const QByteArray& folder, int ours)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    QList<QByteArray> parts;
    while (const dirent* entry = ::readdir(dir))
        if (std::strncmp(entry->d_name, partPrefix, sizeof partPrefix - 1) == 0)
            parts.append(folder + '/' + entry->d_name);
    ::closedir(dir);
    for (const QByteArray& part : std::as_const(parts))
        HeldLock::removeIfLeft(part, {}, ours);
}

// Once per folder and run: later leftovers can only come from copies killed since. ours is the
// part file this copy made there, which shows the owner the file system gives this user's files.
void removeStalePartsOnce(const QByteArray& folder, int ours)
{
    static QMutex mutex;
    static QSet<QByteArray> done;
    {
        QMutexLocker locker(&mutex);
        if (done.contains(folder))
            return;
        done.insert(folder);
    }
    removeStaleParts(folder, ours);
}

bool failMove(Failure* failure, const QString& text, int error = 0)
{
    if (failure) {
        failure->error = error;
        failure->reason = text;
    }
    return false;
}

bool failMoveErrno(Failure* failure, int error)
{
    return failMove(failure, SystemErrorText::reason(error), error);
}

// The source of a move: an entry of a folder held open, by its name there.
struct Source
{
    int folderFd;
    const QByteArray& name;
};

// Whether a removal of a move's source that failed left the source under a private name: the
// copy at d is then all that shows of it, and stays.
bool keepsCopy(Failure* failure, const QByteArray& d)
{
    if (!failure || failure->keptAs.isEmpty())
        return false;
    failure->reason += QStringLiteral("; its copy %1 stays").arg(QFile::decodeName(d));
    return true;
}

// Drops the source once the copy at d is complete, while the source is still what was copied;
// undoes the copy otherwise. An entry renamed onto the source's name as it goes stays, and so
// does the copy: the entry copied has left that name already, and the copy is all there is of it.
MoveResult dropSource(const Source& s, const EntryState& copied, const QByteArray& d,
                      Failure* failure, const LetGo& letGo)
{
    struct stat now;
    if (::fstatat(s.folderFd, s.name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        !copied.unchanged(now)) {
        ::unlink(d.constData());
        failMove(failure, QStringLiteral("it changed while it was copied"));
        return MoveResult::Changed;
    }
    switch (removeSeen(s.folderFd, s.name, copied, failure, letGo)) {
    case RemoveResult::Changed:
    case RemoveResult::Back:
        splog_d(QStringLiteral("[FileOps]: %1 arrived; what was put under its old name as it "
                               "went stays: %2")
                    .arg(QFile::decodeName(d), failure ? failure->reason : QString()));
        [[fallthrough]];
    case RemoveResult::Removed:
    case RemoveResult::Gone:
        return MoveResult::Moved;
    case RemoveResult::Failed:
        break;
    }
    // A source that stays under its private name has its only visible copy at d.
    if (!keepsCopy(failure, d))
        ::unlink(d.constData());
    return MoveResult::Failed;
}

// Copies in to out from where each stands, checking for Cancel between blocks.
bool copyBlocks(int in, int out, const std::atomic<bool>* cancelled, bool* stopped, int* error)
{
    PageBuffer buffer(1 << 20);
    const std::shared_ptr<const BlockWrittenHook> hook = blockWrittenHook();
    qint64 written = 0;
    for (;;) {
        // Between blocks, so that Cancel never waits for the rest of a large file.
        if (cancelled && *cancelled) {
            *stopped = true;
            return false;
        }
        const ssize_t got = ::read(in, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            *error = errno;
            return got == 0;
        }
        if (!writeAll(out, buffer.data(), got)) {
            *error = errno;
            return false;
        }
        written += got;
        if (hook)
            (*hook)(written);
    }
}

ssize_t readFullAt(int fd, char* data, ssize_t length, off_t offset)
{
    ssize_t total = 0;
    while (total < length) {
        const ssize_t got = ::pread(fd, data + total, size_t(length - total), offset + total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? got : total;
        total += got;
    }
    return total;
}

// Whether a and b hold the same bytes, read from the start.
bool sameBytes(int a, int b, const std::atomic<bool>* cancelled, bool* stopped)
{
    constexpr ssize_t chunk = 1 << 20;
    PageBuffer bufferA(chunk);
    PageBuffer bufferB(chunk);
    for (off_t offset = 0;; offset += chunk) {
        if (cancelled && *cancelled) {
            *stopped = true;
            return false;
        }
        const ssize_t gotA = readFullAt(a, bufferA.data(), chunk, offset);
        const ssize_t gotB = readFullAt(b, bufferB.data(), chunk, offset);
        if (gotA < 0 || gotA != gotB ||
            std::memcmp(bufferA.data(), bufferB.data(), size_t(gotA)) != 0)
            return false;
        if (gotA < chunk)
            return true;
    }
}

// The source's mode and times for its copy at d. A file system that gives every file the mode of
// its mount (FAT, exFAT) refuses another mode, and where it shows every file as another user's
// (such a stick mounted for all users) the times as well: neither is a reason to keep the source.
bool takeModeAndTimes(int out, const struct stat& st, const QByteArray& d)
{
    if (::fchmod(out, st.st_mode & 07777) != 0 && errno != EPERM)
        return false;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out, times) == 0)
        return true;
    if (errno != EPERM)
        return false;
    splog_d(QStringLiteral("[FileOps]: The times of %1 could not be kept: %2")
                .arg(QFile::decodeName(d), SystemErrorText::reason(EPERM)));
    return true;
}

// The source's bytes, mode and times written to out (to become d) and flushed; false with
// `error` set, or `stopped` when a cancel was heard.
bool writeCopy(int in, int out, const struct stat& st, const QByteArray& d,
               const std::atomic<bool>* cancelled, bool* stopped, int* error)
{
    if (!copyBlocks(in, out, cancelled, stopped, error))
        return false;
    if (takeModeAndTimes(out, st, d) && ::fsync(out) == 0)
        return true;
    *error = errno;
    return false;
}

// Removes what lies at path while it is the file open as fd.
void removeIfStill(const QByteArray& path, int fd)
{
    struct stat opened;
    struct stat named;
    if (::fstat(fd, &opened) == 0 && lstatPath(path, named) &&
        FileId::of(opened) == FileId::of(named))
        ::unlink(path.constData());
}

MoveResult failCopy(Failure* failure, bool stopped, int error)
{
    if (stopped) {
        failMove(failure, QStringLiteral("Cancelled"));
        return MoveResult::Failed;
    }
    if (error == EEXIST)
        return MoveResult::Exists;
    failMoveErrno(failure, error != 0 ? error : EIO);
    return MoveResult::Failed;
}

enum class Naming { Named, Failed, Stopped, Differs };

// Where no name can be given without a risk of replacing another entry (FAT and exFAT know no
// RENAME_NOREPLACE and no hard links), the real name is reserved with an empty file made
// exclusively, and the copy renamed onto it while it is still that empty file. Reserved only
// now, so that a copy cut off by a kill leaves nothing under the real name.
Naming renameOntoReservation(const QByteArray& part, int out, int in, const QByteArray& d,
                             const std::atomic<bool>* cancelled, int* error)
{
    // Anyone may write to a file on such a stick: the copy must still hold the source's bytes.
    bool stopped = false;
    if (!sameBytes(in, out, cancelled, &stopped))
        return stopped ? Naming::Stopped : Naming::Differs;
    // The comparison may have waited long.
    if (cancelled && *cancelled)
        return Naming::Stopped;
    const int reserved =
        ::open(d.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (reserved < 0) {
        *error = errno;
        return Naming::Failed;
    }
    struct stat made;
    struct stat named;
    bool ok = ::fstat(reserved, &made) == 0 && lstatPath(d, named) &&
              FileId::of(made) == FileId::of(named) && S_ISREG(named.st_mode) && named.st_size == 0;
    *error = EEXIST;
    if (ok) {
        ok = ::rename(part.constData(), d.constData()) == 0;
        *error = errno;
    }
    if (!ok)
        removeIfStill(d, reserved);
    ::close(reserved);
    return ok ? Naming::Named : Naming::Failed;
}

// Gives the complete copy at part (open as out, read from in) the name d, never over an entry
// that appeared there meanwhile.
Naming nameCopy(const QByteArray& part, int out, int in, const QByteArray& d,
                const std::atomic<bool>* cancelled, int* error)
{
    if (::renameat2(AT_FDCWD, part.constData(), AT_FDCWD, d.constData(), RENAME_NOREPLACE) == 0)
        return Naming::Named;
    *error = errno;
    if (*error != EINVAL)
        return Naming::Failed;
    if (::link(part.constData(), d.constData()) == 0) {
        ::unlink(part.constData());
        return Naming::Named;
    }
    *error = errno;
    if (*error == EEXIST)
        return Naming::Failed;
    return renameOntoReservation(part, out, in, d, cancelled, error);
}

// Written under a passing name beside the destination and given the real name only once
// complete, so an interrupted copy never leaves a cut-off file under the real name.
MoveResult copyFile(const Source& s, const QByteArray& d, const EntryState* expected,
                    Failure* failure, const std::atomic<bool>* cancelled, const LetGo& letGo)
{
    // Not blocking: a pipe put in the file's place is refused, never waited on.
    const int in =
        ::openat(s.folderFd, s.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        failMoveErrno(failure, errno);
        return MoveResult::Failed;
    }
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        failMove(failure, QStringLiteral("not a regular file"));
        ::close(in);
        return MoveResult::Failed;
    }
    if (expected && !(expected->unchanged(st) && expected->sameHead(in))) {
        failMove(failure, QStringLiteral("it is not the file that was checked"));
        ::close(in);
        return MoveResult::Changed;
    }
    ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
    struct stat existing;
    if (lstatPath(d, existing)) {
        ::close(in);
        return MoveResult::Exists;
    }
    const qsizetype slash = d.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : d.left(slash);
    // Locked for as long as it is open, so that no other copy takes it for a killed one's.
    QByteArray part = folder + '/' + partPrefix + "XXXXXX";
    const int out = HeldLock::create(part);
    if (out < 0) {
        failMoveErrno(failure, errno);
        ::close(in);
        return MoveResult::Failed;
    }
    removeStalePartsOnce(folder, out);
    bool stopped = false;
    int error = 0;
    Naming named = Naming::Failed;
    if (writeCopy(in, out, st, d, cancelled, &stopped, &error)) {
        // The flush may have waited long: a cancel heard meanwhile keeps the source where it is.
        if (cancelled && *cancelled)
            named = Naming::Stopped;
        else
            named = nameCopy(part, out, in, d, cancelled, &error);
    }
    if (named != Naming::Named)
        removeIfStill(part, out);
    if (::close(out) != 0 && named == Naming::Named) {
        // The data did not reach the disk whole: the copy under the real name is not kept.
        error = errno;
        ::unlink(d.constData());
        named = Naming::Failed;
    }
    struct stat now;
    const bool sourceChanged = ::fstat(in, &now) != 0 || !EntryState::of(st).unchanged(now);
    ::close(in);
    switch (named) {
    case Naming::Named:
        return dropSource(s, EntryState::of(st), d, failure, letGo);
    case Naming::Stopped:
        return failCopy(failure, true, 0);
    case Naming::Differs:
        if (sourceChanged) {
            failMove(failure, QStringLiteral("it changed while it was copied"));
            return MoveResult::Changed;
        }
        // Another program wrote to it, or the disk gave back other bytes than were written.
        failMove(failure, QStringLiteral("the copy differs from the file"), EIO);
        return MoveResult::Failed;
    case Naming::Failed:
        break;
    }
    return failCopy(failure, stopped, error);
}

MoveResult copyLink(const Source& s, const struct stat& st, const QByteArray& d, Failure* failure,
                    const LetGo& letGo)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t length =
        ::readlinkat(s.folderFd, s.name.constData(), target.data(), size_t(target.size()));
    if (length < 0 || length >= target.size()) {
        failMoveErrno(failure, length < 0 ? errno : ENAMETOOLONG);
        return MoveResult::Failed;
    }
    target.truncate(int(length));
    if (::symlink(target.constData(), d.constData()) != 0) {
        if (errno == EEXIST)
            return MoveResult::Exists;
        failMoveErrno(failure, errno);
        return MoveResult::Failed;
    }
    return dropSource(s, EntryState::of(st), d, failure, letGo);
}

MoveResult moveAcross(const Source& s, const QByteArray& d, const EntryState* expected,
                      Failure* failure, const std::atomic<bool>* cancelled, const LetGo& letGo)
{
    struct stat st;
    if (::fstatat(s.folderFd, s.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        failMoveErrno(failure, errno);
        return MoveResult::Failed;
    }
    if (S_ISREG(st.st_mode))
        return copyFile(s, d, expected, failure, cancelled, letGo);
    if (expected && !expected->unchanged(st)) {
        failMove(failure, QStringLiteral("it is not the entry that was checked"));
        return MoveResult::Changed;
    }
    if (S_ISLNK(st.st_mode))
        return copyLink(s, st, d, failure, letGo);
    failMove(failure, QStringLiteral("a folder cannot move to another file system"), EXDEV);
    return MoveResult::Failed;
}

// After a rename: the entry that arrived must be the one expected, else it goes back.
MoveResult checkArrived(const Source& s, int toFd, const QByteArray& toName,
                        const EntryState* expected, Failure* failure)
{
    struct stat st;
    if (!expected || (::fstatat(toFd, toName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                      expected->sameAfterMove(st) && expected->sameHead(toFd, toName.constData())))
        return MoveResult::Moved;
    if (::renameat2(toFd, toName.constData(), s.folderFd, s.name.constData(), RENAME_NOREPLACE) ==
        0)
        failMove(failure, QStringLiteral("another entry took its place; it was moved back"));
    else
        failMove(failure,
                 QStringLiteral("another entry took its place and stays where it was moved"));
    return MoveResult::Changed;
}

// A folder onto a file system that knows no RENAME_NOREPLACE: a rename replaces only an empty
// folder, so it goes onto one made for it here.
MoveResult moveFolderWithoutFlag(const Source& s, int toFd, const QByteArray& toName,
                                 const EntryState* expected, Failure* failure)
{
    if (::mkdirat(toFd, toName.constData(), 0700) != 0) {
        if (errno == EEXIST)
            return MoveResult::Exists;
        failMoveErrno(failure, errno);
        return MoveResult::Failed;
    }
    if (::renameat(s.folderFd, s.name.constData(), toFd, toName.constData()) == 0)
        return checkArrived(s, toFd, toName, expected, failure);
    failMoveErrno(failure, errno);
    ::unlinkat(toFd, toName.constData(), AT_REMOVEDIR);
    return MoveResult::Failed;
}

// For file systems that do not know RENAME_NOREPLACE. Nothing is renamed onto a name that
// could have been taken since it was found free: a file or link gets its new name as a hard
// link, or else as a copy.
MoveResult moveWithoutFlag(const Source& s, int toFd, const QByteArray& toName, const QByteArray& d,
                           bool allowCopy, const EntryState* expected, Failure* failure,
                           const std::atomic<bool>* cancelled, const LetGo& letGo)
{
    struct stat st;
    if (::fstatat(s.folderFd, s.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        failMoveErrno(failure, errno);
        return MoveResult::Failed;
    }
    if (S_ISDIR(st.st_mode))
        return moveFolderWithoutFlag(s, toFd, toName, expected, failure);
    if (::linkat(s.folderFd, s.name.constData(), toFd, toName.constData(), 0) == 0) {
        // Linking moves the change time: the second name must lead to the same entry.
        struct stat arrived;
        struct stat left;
        const EntryState linked = expected ? *expected : EntryState::of(st);
        if (::fstatat(toFd, toName.constData(), &arrived, AT_SYMLINK_NOFOLLOW) != 0 ||
            !linked.sameAfterMove(arrived) ||
            ::fstatat(s.folderFd, s.name.constData(), &left, AT_SYMLINK_NOFOLLOW) != 0 ||
            !linked.sameAfterMove(left)) {
            ::unlinkat(toFd, toName.constData(), 0);
            failMove(failure, QStringLiteral("another entry took its place"));
            return MoveResult::Changed;
        }
        // As for a copy: an entry renamed onto the source's name meanwhile stays.
        if (removeSeen(s.folderFd, s.name, linked, failure, letGo) != RemoveResult::Failed)
            return MoveResult::Moved;
        if (!keepsCopy(failure, d))
            ::unlinkat(toFd, toName.constData(), 0);
        return MoveResult::Failed;
    }
    const int error = errno;
    if (error == EEXIST)
        return MoveResult::Exists;
    if (error == EXDEV) {
        if (allowCopy)
            return moveAcross(s, d, expected, failure, cancelled, letGo);
        failMoveErrno(failure, error);
        return MoveResult::Failed;
    }
    // No hard links either (FAT, exFAT): a copy within the file system.
    return moveAcross(s, d, expected, failure, cancelled, letGo);
}

// A step that found "no such entry" while both the source and the destination's folder are
// there: the file system cannot hold the name (a FAT or exFAT stick and a name with ':', '?' and
// the like, as FUSE's exFAT answers). The folder must still be the one its path names: one held
// open on a drive unmounted meanwhile still shows itself whole.
bool nameRefused(const Source& s, int toFd, const QByteArray& destination)
{
    struct stat st;
    struct stat held;
    struct stat named;
    const qsizetype slash = destination.lastIndexOf('/');
    return ::fstatat(s.folderFd, s.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(toFd, &held) == 0 && held.st_nlink > 0 && slash >= 0 &&
           LongPath::stat(slash == 0 ? QByteArray("/") : destination.left(slash), &named) == 0 &&
           FileId::of(held) == FileId::of(named);
}

bool emptyFolder(int folderFd, dev_t device, const QByteArray& folderPath, QString* reason)
{
    const int listFd = ::dup(folderFd);
    DIR* dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return failErrno(reason, errno);
    }
    bool ok = true;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat st;
        if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = failErrno(reason, errno);
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            if (::unlinkat(folderFd, name, 0) != 0)
                ok = failErrno(reason, errno);
            continue;
        }
        const QByteArray childPath = folderPath + '/' + name;
        if (st.st_dev != device || isMountedAt(folderFd, name, childPath)) {
            ok = fail(reason, QStringLiteral("another file system is mounted inside"));
            continue;
        }
        const int childFd =
            ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (childFd < 0) {
            ok = failErrno(reason, errno);
            continue;
        }
        const bool emptied = emptyFolder(childFd, device, childPath, reason);
        ::close(childFd);
        if (!emptied)
            ok = false;
        else if (::unlinkat(folderFd, name, AT_REMOVEDIR) != 0)
            ok = failErrno(reason, errno);
    }
    ::closedir(dir);
    return ok;
}

// Renames name to aside within the folder, replacing nothing. Where the file system knows no
// RENAME_NOREPLACE, aside is first made as an empty file of ours, exclusively: the rename then
// replaces only that.
bool moveAside(int folderFd, const QByteArray& name, const QByteArray& aside)
{
    if (::renameat2(folderFd, name.constData(), folderFd, aside.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    bool opened = false;
    if (LateRelease::makeFile(folderFd, aside.constData(), &opened) != 0)
        return false;
    if (::renameat(folderFd, name.constData(), folderFd, aside.constData()) == 0)
        return true;
    const int error = errno;
    LateRelease::unlinkMade(folderFd, aside.constData(), opened);
    errno = error;
    return false;
}

// Gives the entry at aside its name back, replacing nothing: renamed, or linked where the file
// system knows no RENAME_NOREPLACE, or renamed onto a file of ours made there where it knows no
// links either (FAT, exFAT).
bool moveBack(int folderFd, const QByteArray& aside, const QByteArray& name)
{
    if (::renameat2(folderFd, aside.constData(), folderFd, name.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    if (::linkat(folderFd, aside.constData(), folderFd, name.constData(), 0) == 0) {
        ::unlinkat(folderFd, aside.constData(), 0);
        return true;
    }
    return errno != EEXIST && moveAside(folderFd, aside, name);
}

// Whether the entry meant is the one at `at`. Where the look itself failed (its drive went away,
// say), `error` tells why; it stays 0 where another entry was found.
using Still = std::function<bool(const QByteArray& at, int* error)>;

// Unlinks name while it is still `seen`, looked at by its status alone just before each try, as
// the file system answers it then.
RemoveResult unlinkSeen(int folderFd, const QByteArray& name, const EntryState& seen,
                        Failure* failure)
{
    RemoveResult kept = RemoveResult::Failed;
    const auto still = [&] {
        struct stat now;
        if (FreshStatus::at(folderFd, name.constData(), &now) != 0) {
            kept = errno == ENOENT ? RemoveResult::Gone : RemoveResult::Failed;
            return false;
        }
        if (!seen.unchanged(now)) {
            kept = RemoveResult::Changed;
            errno = 0;
            return false;
        }
        return true;
    };
    if (LateRelease::unlinkAt(folderFd, name.constData(), still) == 0)
        return RemoveResult::Removed;
    if (errno == ENOENT)
        return RemoveResult::Gone;
    if (kept == RemoveResult::Changed)
        failMove(failure, QStringLiteral("it is not the entry that was checked"));
    else
        failMoveErrno(failure, errno);
    return kept;
}

// Where the entry cannot move aside, it goes by its name, once it is still the one meant there.
// `still` may read the file through a descriptor of its own, so it looks before the entry is let
// go of; after that only the entry's status is looked at, which opens nothing whose release could
// come after the unlink. The entry is held meanwhile by a descriptor that opens nothing either:
// it keeps the number the entry has now, which a FUSE file system may otherwise give anew to a
// name nothing holds, so that the last look tells this entry from any other put under its name.
RemoveResult removeByName(int folderFd, const QByteArray& name, const Still& still,
                          Failure* failure, const LetGo& letGo)
{
    const int held = ::openat(folderFd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (held < 0) {
        if (errno == ENOENT)
            return RemoveResult::Gone;
        failMoveErrno(failure, errno);
        return RemoveResult::Failed;
    }
    const auto closeHeld = qScopeGuard([held] { ::close(held); });
    struct stat before;
    if (FreshStatus::at(held, "", &before) != 0) {
        failMoveErrno(failure, errno);
        return RemoveResult::Failed;
    }
    int error = 0;
    if (!still(name, &error)) {
        if (error == ENOENT)
            return RemoveResult::Gone;
        if (error != 0) {
            failMoveErrno(failure, error);
            return RemoveResult::Failed;
        }
        failMove(failure, QStringLiteral("it is not the entry that was checked"));
        return RemoveResult::Changed;
    }
    if (letGo)
        letGo();
    return unlinkSeen(folderFd, name, EntryState::of(before), failure);
}

// A refusal of the move aside that still lets the entry go by its name: a full FAT or exFAT
// stick has no room for one more name, and a full stick is where files are removed to make
// room; a camera's or phone's file system may remove but rename nothing.
bool takesNoNewName(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EPERM || error == ENOSYS ||
           error == EOPNOTSUPP;
}

// Moves the entry aside, judges it there with `still` (given the name it is judged under), and
// removes it or puts it back. The move is recorded first, so that an entry a cut-off step leaves
// under its private name is given back later; where it cannot be recorded, it never moves aside.
RemoveResult removeEntryIf(int folderFd, const QByteArray& name, const Still& still,
                           Failure* failure, bool ownFile, const LetGo& letGo)
{
    QByteArray aside;
    qint64 ticket = -1;
    for (int attempt = 0;; ++attempt) {
        ticket = AsideJournal::note(folderFd, name, ownFile, &aside);
        if (ticket < 0) {
            splog_d(QStringLiteral("[FileOps]: %1 goes by its name: its move aside cannot be "
                                   "recorded")
                        .arg(QFile::decodeName(name)));
            return removeByName(folderFd, name, still, failure, letGo);
        }
        if (moveAside(folderFd, name, aside))
            break;
        const int error = errno;
        AsideJournal::settled(ticket);
        if (error == ENOENT)
            return RemoveResult::Gone;
        if (takesNoNewName(error))
            return removeByName(folderFd, name, still, failure, letGo);
        if (error != EEXIST || attempt == 3) {
            failMoveErrno(failure, error);
            return RemoveResult::Failed;
        }
    }
    // Its record lost with its journal, nothing more is done to it aside.
    if (!AsideJournal::movedAside(ticket) && moveBack(folderFd, aside, name)) {
        AsideJournal::settled(ticket);
        return removeByName(folderFd, name, still, failure, letGo);
    }
    runMovedAsideHook(folderFd, aside);
    // Nothing could be told of it where the look failed (its drive went away, say): that, not a
    // change, is why it did not go.
    int error = 0;
    const bool wanted = still(aside, &error);
    const bool other = !wanted && error == 0;
    QString why;
    if (wanted) {
        if (letGo)
            letGo();
        if (::unlinkat(folderFd, aside.constData(), 0) == 0) {
            AsideJournal::settled(ticket);
            LateRelease::removedOn(folderFd);
            return RemoveResult::Removed;
        }
        error = errno;
    }
    why = other ? QStringLiteral("it is not the entry that was checked")
                : SystemErrorText::reason(error);
    if (moveBack(folderFd, aside, name)) {
        AsideJournal::settled(ticket);
        failMove(failure, why, error);
        return other ? RemoveResult::Changed : RemoveResult::Failed;
    }
    const int backError = errno;
    // Taken away from its private name meanwhile: nothing of it is left to give back. Another
    // copy's start may have given it its name back, as it gives back what a copy that ended left.
    if (error == ENOENT && backError == ENOENT) {
        AsideJournal::settled(ticket);
        int lookError = 0;
        return still(name, &lookError) ? RemoveResult::Back : RemoveResult::Gone;
    }
    // What kept it from its name is all the user can be told of an entry that was not to go.
    if (other)
        error = backError;
    // Whatever it is, it is out of sight now: never reported as one that stays.
    const QString keptAs = AsideJournal::strand(ticket);
    failMove(
        failure,
        why +
            QStringLiteral("; it stays as %1 (%2)").arg(keptAs, SystemErrorText::reason(backError)),
        error);
    if (failure) {
        failure->keptAs = keptAs;
        failure->notChecked = other;
    }
    return RemoveResult::Failed;
}

} // namespace

void setBlockWrittenHook(BlockWrittenHook hook)
{
    QMutexLocker locker(&hookMutex);
    blockWritten = hook ? std::make_shared<const BlockWrittenHook>(std::move(hook)) : nullptr;
}

void setMovedAsideHook(MovedAsideHook hook)
{
    QMutexLocker locker(&hookMutex);
    movedAside = hook ? std::make_shared<const MovedAsideHook>(std::move(hook)) : nullptr;
}

MoveResult moveEntry(int folderFd, const QByteArray& name, const QString& destination,
                     bool allowCopy, const EntryState* expected, Failure* failure,
                     const std::atomic<bool>* cancelled, const LetGo& letGo)
{
    const Source s{folderFd, name};
    EntryState held;
    if (expected) {
        struct stat st;
        if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            failMoveErrno(failure, errno);
            return MoveResult::Failed;
        }
        if (!expected->unchanged(st) || !expected->sameHead(folderFd, name.constData())) {
            failMove(failure, QStringLiteral("it is not the entry that was checked"));
            return MoveResult::Changed;
        }
        held = expected->heldAt(folderFd, name.constData());
        expected = &held;
    }
    const QByteArray d = QFile::encodeName(destination);
    QByteArray toName;
    const int toFd = LongPath::openParent(d, &toName);
    if (toFd < 0) {
        failMoveErrno(failure, errno);
        return MoveResult::Failed;
    }
    // Opening the destination's folder may have waited on a disk.
    if (cancelled && *cancelled) {
        ::close(toFd);
        failMove(failure, QStringLiteral("Cancelled"));
        return MoveResult::Failed;
    }
    MoveResult result = MoveResult::Failed;
    if (::renameat2(folderFd, name.constData(), toFd, toName.constData(), RENAME_NOREPLACE) == 0) {
        result = checkArrived(s, toFd, toName, expected, failure);
    } else if (const int error = errno; error == EEXIST) {
        result = MoveResult::Exists;
    } else if (error == EINVAL) {
        result =
            moveWithoutFlag(s, toFd, toName, d, allowCopy, expected, failure, cancelled, letGo);
    } else if (error == EXDEV && allowCopy) {
        result = moveAcross(s, d, expected, failure, cancelled, letGo);
    } else {
        failMoveErrno(failure, error);
    }
    if (result == MoveResult::Failed && failure && failure->error == ENOENT &&
        nameRefused(s, toFd, d))
        failMoveErrno(failure, EILSEQ);
    ::close(toFd);
    return result;
}

RemoveResult removeOpenFile(int folderFd, const QByteArray& name, int fd,
                            const std::function<bool(int fd)>& still, QString* reason, bool ownFile)
{
    Failure failure;
    RemoveResult result = RemoveResult::Failed;
    if (struct stat opened; ::fstat(fd, &opened) != 0) {
        failMoveErrno(&failure, errno);
    } else {
        result =
            removeEntryIf(folderFd, name,
                          [&](const QByteArray& aside, int* error) {
                              struct stat arrived;
                              if (FreshStatus::at(folderFd, aside.constData(), &arrived) != 0) {
                                  *error = errno;
                                  return false;
                              }
                              return arrived.st_dev == opened.st_dev &&
                                     arrived.st_ino == opened.st_ino && still(fd);
                          },
                          &failure, ownFile, {});
    }
    if (reason)
        *reason = failure.reason;
    return result;
}

RemoveResult removeSeen(int folderFd, const QByteArray& name, const EntryState& seen,
                        Failure* failure, const LetGo& letGo)
{
    const EntryState held = seen.heldAt(folderFd, name.constData());
    return removeEntryIf(
        folderFd, name,
        [&](const QByteArray& at, int* error) {
            struct stat st;
            if (FreshStatus::at(folderFd, at.constData(), &st) != 0) {
                *error = errno;
                return false;
            }
            return held.sameAfterMove(st) && held.sameHead(folderFd, at.constData(), error);
        },
        failure, false, letGo);
}

GiveBack giveBack(const QByteArray& folder, const QByteArray& aside, const QByteArray& name,
                  bool ownFile)
{
    const int folderFd = LongPath::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return GiveBack::Failed;
    GiveBack result = GiveBack::Failed;
    struct stat st;
    if (::fstatat(folderFd, aside.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            result = GiveBack::Gone;
    } else if (ownFile) {
        // Recorded as the program's own when it moved: nobody else knows the private name, but
        // another user's file put there stays, as HeldLock leaves another user's part file.
        if (!S_ISREG(st.st_mode))
            errno = EINVAL;
        else if (st.st_uid != ::geteuid())
            errno = EPERM;
        else if (::unlinkat(folderFd, aside.constData(), 0) == 0)
            result = GiveBack::Done;
    } else if (moveBack(folderFd, aside, name)) {
        result = GiveBack::Done;
    } else if (errno == EEXIST) {
        // On a stick an empty file holds the private name before the entry moves onto it: one
        // cut off there holds nothing, and the entry never left its name.
        result = S_ISREG(st.st_mode) && st.st_size == 0 &&
                         ::unlinkat(folderFd, aside.constData(), 0) == 0
                     ? GiveBack::Done
                     : GiveBack::NameTaken;
    }
    const int error = errno;
    ::close(folderFd);
    errno = error;
    return result;
}

bool removeTree(const QString& folder, QString* reason)
{
    const QByteArray path = QFile::encodeName(folder);
    if (isMountPoint(folder))
        return fail(reason, QStringLiteral("a file system is mounted there"));
    const int fd = LongPath::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return failErrno(reason, errno);
    struct stat st;
    bool ok =
        ::fstat(fd, &st) == 0 ? emptyFolder(fd, st.st_dev, path, reason) : failErrno(reason, errno);
    ::close(fd);
    if (ok && ::rmdir(path.constData()) != 0)
        ok = failErrno(reason, errno);
    return ok;
}

bool isMountPoint(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat self;
    struct stat parent;
    if (!lstatPath(path, self) || !S_ISDIR(self.st_mode))
        return false;
    if (const MountRoot known = mountRootAt(AT_FDCWD, path.constData());
        known != MountRoot::Unknown)
        return known == MountRoot::Yes;
    if (!lstatPath(path + "/..", parent))
        return true;
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino || listedAsMountPoint(path);
}

bool holdsMountPoint(const QString& folder)
{
    if (isMountPoint(folder))
        return true;
    char resolved[PATH_MAX];
    if (!::realpath(QFile::encodeName(folder).constData(), resolved))
        return false;
    QByteArray prefix(resolved);
    if (!prefix.endsWith('/'))
        prefix.append('/');
    const QSet<QByteArray> points = MountTable::points();
    return std::any_of(points.cbegin(), points.cend(),
                       [&prefix](const QByteArray& point) { return point.startsWith(prefix); });
}

bool isRegularOrMissing(const QString& path)
{
    struct stat st;
    if (LongPath::stat(QFile::encodeName(path), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

int openRegularFile(const QString& path, QString* reason)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before;
    if (LongPath::stat(name, &before) != 0) {
        failErrno(reason, errno);
        return -1;
    }
    // Checked before opening too: opening a device can already act on it.
    if (!S_ISREG(before.st_mode)) {
        fail(reason, QStringLiteral("not a regular file"));
        return -1;
    }
    const int fd = LongPath::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failErrno(reason, errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        fail(reason, QStringLiteral("not a regular file"));
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool sameContents(const QString& a, const QString& b, const std::atomic<bool>* cancelled,
                  QString* reason, Unopened* unopened)
{
    if (unopened)
        *unopened = Unopened::Neither;
    const auto openRegular = [reason, unopened](const QString& name, struct stat& st,
                                                Unopened which) {
        const int fd =
            LongPath::open(QFile::encodeName(name), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            failErrno(reason, errno);
            if (unopened)
                *unopened = which;
            return -1;
        }
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            fail(reason,
                 QCoreApplication::translate("FileOps", "%1 is not a regular file").arg(name));
            ::close(fd);
            return -1;
        }
        return fd;
    };
    struct stat sa;
    struct stat sb;
    const int fa = openRegular(a, sa, Unopened::First);
    if (fa < 0)
        return false;
    const int fb = openRegular(b, sb, Unopened::Second);
    if (fb < 0) {
        ::close(fa);
        return false;
    }
    bool same = false;
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) {
        fail(reason, QCoreApplication::translate("FileOps", "both names lead to one file"));
    } else if (sa.st_size != sb.st_size) {
        fail(reason, QCoreApplication::translate("FileOps", "the sizes differ"));
    } else {
        constexpr ssize_t chunk = 1 << 20;
        PageBuffer bufferA(chunk);
        PageBuffer bufferB(chunk);
        for (off_t offset = 0;; offset += chunk) {
            if (cancelled && *cancelled) {
                fail(reason, QCoreApplication::translate("FileOps", "cancelled"));
                break;
            }
            const ssize_t gotA = readFullAt(fa, bufferA.data(), chunk, offset);
            const ssize_t gotB = readFullAt(fb, bufferB.data(), chunk, offset);
            if (gotA < 0 || gotB < 0) {
                failErrno(reason, errno);
                break;
            }
            if (gotA != gotB || std::memcmp(bufferA.data(), bufferB.data(), size_t(gotA)) != 0) {
                fail(reason, QCoreApplication::translate("FileOps", "the contents differ"));
                break;
            }
            if (gotA == 0) {
                same = true;
                break;
            }
        }
    }
    ::close(fa);
    ::close(fb);
    return same;
}

} // namespace FileOps
