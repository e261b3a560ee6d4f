#pragma once

#include "CorvaneExport.h"

#include <memory>
#include <string>

namespace Kolvex {

// A named block of memory shared between processes of this user, guarded by a named semaphore
// that works as a lock across processes, read and written through a cursor of this object's
// own. Callers bracket every access to shared data with Lock (or a successful TryLock) and
// Unlock; the lock is not re-entrant.
class CORVANE_EXPORT IKXShareMemory
{
public:
    virtual std::string GetName() = 0;
    virtual unsigned int GetSize() = 0;
    // Waits without limit: 0 when taken, 0xFFFFFFFF when the wait failed.
    virtual int Lock() = 0;
    // Non-zero when released, 0 when it was not taken.
    virtual int Unlock() = 0;
    // False when the lock is taken already, by anyone, this object included.
    virtual bool TryLock() = 0;
    // Both move at most the bytes left after the cursor, advance it and return the count.
    virtual unsigned int Write(const void* source, unsigned int length) = 0;
    virtual unsigned int Read(void* destination, unsigned int length) = 0;
    virtual unsigned int GetPosition() = 0;
    // A position beyond the block puts the cursor at its end.
    virtual void Seek(unsigned int position) = 0;

    // The block of that name, made or, when it exists already, opened; empty when the size is 0
    // or the block cannot be set up.
    static std::shared_ptr<IKXShareMemory> MallocShareMemory(const std::string& name,
                                                             unsigned int size);
};

} // namespace Kolvex
