#pragma once

#include <QReadWriteLock>

#if defined(__SANITIZE_THREAD__)
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#endif

// A scoped read or write lock on a QReadWriteLock; code that shares data under such a lock
// takes it through this class.
//
// The system Qt is not built for ThreadSanitizer, which therefore cannot see QReadWriteLock
// and reports every access under it. In sanitizer builds the guarded lock is stood in for by
// a standard shared mutex of its own, which the sanitizer understands; other builds use the
// Qt lock itself.
class RwLocker
{
public:
    enum Mode { Read, Write };

    RwLocker(QReadWriteLock& lock, Mode mode) : m_lock(lock), m_mode(mode)
    {
#if defined(__SANITIZE_THREAD__)
        if (mode == Read)
            standIn(&lock).lock_shared();
        else
            standIn(&lock).lock();
#else
        if (mode == Read)
            m_lock.lockForRead();
        else
            m_lock.lockForWrite();
#endif
    }

    ~RwLocker()
    {
#if defined(__SANITIZE_THREAD__)
        if (m_mode == Read)
            standIn(&m_lock).unlock_shared();
        else
            standIn(&m_lock).unlock();
#else
        m_lock.unlock();
#endif
    }

    RwLocker(const RwLocker&) = delete;
    RwLocker& operator=(const RwLocker&) = delete;

private:
#if defined(__SANITIZE_THREAD__)
    static std::shared_mutex& standIn(const QReadWriteLock* lock)
    {
        static std::mutex tableMutex;
        static std::unordered_map<const QReadWriteLock*, std::unique_ptr<std::shared_mutex>> table;
        std::lock_guard guard(tableMutex);
        auto& entry = table[lock];
        if (!entry)
            entry = std::make_unique<std::shared_mutex>();
        return *entry;
    }
#endif

    QReadWriteLock& m_lock;
    Mode m_mode;
};
