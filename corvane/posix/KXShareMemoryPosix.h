#pragma once

#include "IKXShareMemory.h"

#include <cstddef>

namespace Kolvex {

// POSIX shared memory stands for the named mapping. Its name is system-wide, so it carries the
// user's id and is made with mode 0600; an entry that is already there (perhaps left by a
// crashed process) is checked before it is used.
//
// The lock is a process-shared, robust mutex in a header before the caller's bytes: a holder
// that dies frees it for the next one, where a semaphore would stay taken for every later
// process. Unlike the semaphore it is released by the thread that took it.
//
// Every user holds a shared file lock on the block for as long as it has it open; the last one
// to leave (the only one that can turn it into an exclusive lock) removes the name, so a
// creator that leaves first does not split the block in two.
class KXShareMemoryPosix final : public IKXShareMemory
{
public:
    KXShareMemoryPosix(const std::string& name, unsigned int size);
    ~KXShareMemoryPosix();
    KXShareMemoryPosix(const KXShareMemoryPosix&) = delete;
    KXShareMemoryPosix& operator=(const KXShareMemoryPosix&) = delete;

    std::string GetName() override { return m_name; }
    unsigned int GetSize() override { return m_size; }
    int Lock() override;
    int Unlock() override;
    bool TryLock() override;
    unsigned int Write(const void* source, unsigned int length) override;
    unsigned int Read(void* destination, unsigned int length) override;
    unsigned int GetPosition() override { return m_cursor; }
    void Seek(unsigned int position) override;

    // The system's name for a block name: "/", the name with every character other than
    // letters, digits, '.', '-' and '_' made '_', a '.' and the user's id.
    static std::string SystemName(const std::string& name);

private:
    struct Header;

    bool Open(const std::string& systemName, unsigned int size);
    bool Attach(int fd, unsigned int size);
    Header* GetHeader() const;
    // A result of the mutex: taken (a dead holder's lock made whole again) or not.
    static bool Taken(Header* header, int result);

    int m_memoryFd = -1;
    char* m_mapping = nullptr;
    size_t m_mapped = 0;
    char* m_view = nullptr;
    unsigned int m_size = 0;
    std::string m_name;
    unsigned int m_cursor = 0;
    std::string m_memoryName;
};

} // namespace Kolvex
