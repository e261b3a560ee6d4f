#include "CopyLocks.h"

#include "SystemErrorText.h"
#include "TLogger.h"

#include <algorithm>

QString CopyLocks::busyText()
{
    return tr("another program is working on this file or its copy");
}

QString CopyLocks::take(const QString& path, FileLock::Kind kind, bool* held)
{
    *held = false;
    FileLock lock = FileLock::take(path, kind);
    switch (lock.outcome()) {
    case FileLock::Outcome::Held:
        *held = true;
        this->held.push_back({path, std::move(lock)});
        return {};
    case FileLock::Outcome::Busy:
        return busyText();
    case FileLock::Outcome::Gone:
        // A copy that is gone is found so by the comparison, which says so in its own words.
        if (kind == FileLock::Kind::Exclusive)
            return tr("the file is gone");
        return {};
    case FileLock::Outcome::Unsupported:
    case FileLock::Outcome::Failed:
        break;
    }
    splog_d(QStringLiteral("[DeletionCheck]: %1 takes no lock (%2); it is compared and removed "
                           "without one")
                .arg(path, SystemErrorText::reason(lock.error())));
    return {};
}

QString CopyLocks::holdGoing(const QString& path)
{
    bool locked = false;
    return take(path, FileLock::Kind::Exclusive, &locked);
}

bool CopyLocks::holdKeeper(const QString& path, QString* why)
{
    bool locked = false;
    *why = take(path, FileLock::Kind::Shared, &locked);
    return why->isEmpty();
}

void CopyLocks::release(const QString& path)
{
    held.erase(std::remove_if(held.begin(), held.end(),
                              [&path](const Held& one) { return one.path == path; }),
               held.end());
}

bool CopyLocks::stillHeld() const
{
    return std::all_of(held.cbegin(), held.cend(),
                       [](const Held& one) { return one.lock.stillAt(one.path); });
}
