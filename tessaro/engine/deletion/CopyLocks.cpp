/*
 * Takes file locks for a deletion check and turns each lock's outcome into a reason the file must
 * stay, or an empty string when it may go on. take asks FileLock for a shared or exclusive lock
 * and keeps each lock it gets in this object's held list until release removes it. stillHeld then
 * checks that every file is still under its name. Two process-wide states have their own mutexes:
 * the FUSE mounts already logged, which beginDeletion clears, and an optional hook run after each
 * lock is taken.
 */
#include "CopyLocks.h"

#include "SystemErrorText.h"
#include "TLogger.h"

#include <QMutex>
#include <QSet>

#include <algorithm>
#include <memory>

namespace {

QMutex toldMutex;
QSet<quint64> toldMounts; // the FUSE mounts the log has named in this deletion

QMutex hookMutex;
// The hook is kept as a shared_ptr so runTakenHook can copy it under the mutex and call it
// outside. A setTakenHook made meanwhile then swaps the pointer without destroying the function
// that is running.
std::shared_ptr<const CopyLocks::TakenHook> takenHook;

void runTakenHook(const QString& path)
{
    std::shared_ptr<const CopyLocks::TakenHook> hook;
    {
        const QMutexLocker locker(&hookMutex);
        hook = takenHook;
    }
    // The call happens with hookMutex released, so the hook may itself call setTakenHook without
    // deadlocking.
    if (hook)
        (*hook)(path);
}

// Said once per mount and deletion: a removal from a stick would say it for every file.
void tellFuseOnce(const FileLock& lock, const QString& path)
{
    const std::optional<quint64> mount = lock.fuseMount();
    if (!mount)
        return;
    {
        // The lookup and the insert share one lock, so two threads on the same mount log it only
        // once.
        const QMutexLocker locker(&toldMutex);
        if (toldMounts.contains(*mount))
            return;
        toldMounts.insert(*mount);
    }
    splog_d(QStringLiteral("[DeletionCheck]: %1 lies on a FUSE file system: its locks keep "
                           "another running copy of the program on this computer from its copies, "
                           "but not one on another computer that mounts the same share")
                .arg(path));
}

} // namespace

void CopyLocks::setTakenHook(TakenHook hook)
{
    const QMutexLocker locker(&hookMutex);
    // An empty function becomes nullptr, so runTakenHook skips it.
    takenHook = hook ? std::make_shared<const TakenHook>(std::move(hook)) : nullptr;
}

void CopyLocks::beginDeletion()
{
    const QMutexLocker locker(&toldMutex);
    toldMounts.clear();
}

QString CopyLocks::busyText()
{
    return tr("another program is working on this file or its copy");
}

QString CopyLocks::couldNotOpen(const QString& path, const QString& why)
{
    return tr("%1 could not be opened (%2)").arg(path, why);
}

QString CopyLocks::take(const QString& path, FileLock::Kind kind)
{
    FileLock lock = FileLock::take(path, kind);
    switch (lock.outcome()) {
    case FileLock::Outcome::Held:
        tellFuseOnce(lock, path);
        held.push_back({path, std::move(lock)});
        runTakenHook(path);
        return {};
    case FileLock::Outcome::Busy:
        return busyText();
    case FileLock::Outcome::Gone:
        // A copy that is gone is found so by the comparison, which says so in its own words.
        if (kind == FileLock::Kind::Exclusive)
            return tr("the file is gone");
        return {};
    // Unsupported returns empty, so the file goes on with no lock held.
    case FileLock::Outcome::Unsupported:
        splog_d(QStringLiteral("[DeletionCheck]: %1 takes no lock (%2); it is compared and "
                               "removed without one")
                    .arg(path, SystemErrorText::reason(lock.error())));
        return {};
    case FileLock::Outcome::Failed:
        break;
    }
    splog_d(QStringLiteral("[DeletionCheck]: %1 could not be locked: %2")
                .arg(path, SystemErrorText::reason(lock.error())));
    return couldNotOpen(path, SystemErrorText::reason(lock.error()));
}

QString CopyLocks::holdGoing(const QString& path)
{
    return take(path, FileLock::Kind::Exclusive);
}

bool CopyLocks::holdKeeper(const QString& path, QString* why)
{
    *why = take(path, FileLock::Kind::Shared);
    // The result is true for Held, for Gone on a shared lock, and for Unsupported.
    return why->isEmpty();
}

void CopyLocks::release(const QString& path)
{
    // Every entry with this path is dropped; an unknown path changes nothing.
    held.erase(std::remove_if(held.begin(), held.end(),
                              [&path](const Held& one) { return one.path == path; }),
               held.end());
}

bool CopyLocks::stillHeld() const
{
    // With no locks held this is true.
    return std::all_of(held.cbegin(), held.cend(),
                       [](const Held& one) { return one.lock.stillAt(one.path); });
}
