/*
 * Keeps a process-wide table of the entry each left deletion run still holds, keyed by the run's
 * pointer, behind one mutex. add and done open and close a run's entry, mayGo checks a path
 * against all open entries, and anyInHand returns one of them.
 */
#include "LeftRemovals.h"

#include "TUtils.h"

#include <QDir>
#include <QHash>
#include <QMutex>

namespace {

QMutex mutex;
// One path per run; a second add for the same run replaces the first.
QHash<const void*, QString> inHand;

} // namespace

void LeftRemovals::add(const void* run, const QString& path)
{
    const QMutexLocker locker(&mutex);
    inHand.insert(run, QDir::cleanPath(path));
}

void LeftRemovals::done(const void* run)
{
    const QMutexLocker locker(&mutex);
    inHand.remove(run);
}

bool LeftRemovals::mayGo(const QString& path)
{
    // Cleaned the same way as stored paths, so that "a//b/" and "a/b" compare equal.
    const QString clean = QDir::cleanPath(path);
    const QMutexLocker locker(&mutex);
    for (const QString& going : std::as_const(inHand))
        if (pathIsSameOrInside(clean, going))
            return true;
    return false;
}

QString LeftRemovals::anyInHand()
{
    const QMutexLocker locker(&mutex);
    // Hash order, so which entry is returned when several are open is unspecified.
    return inHand.isEmpty() ? QString() : *inHand.cbegin();
}
