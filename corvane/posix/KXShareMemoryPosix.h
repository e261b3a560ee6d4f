#pragma once

#include "IKXShareMemory.h"

#include <semaphore.h>

namespace Kolvex {

// POSIX shared memory and a named semaphore stand for the named mapping and semaphore. Their
// names are system-wide, so each carries the user's id and is made with mode 0600; an entry
// that is already there (perhaps left by a crashed process) is checked before it is used. The
// object that created the names removes them when it goes; those who opened them keep their
// mapping.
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
    bool OpenMemory(const std::string& systemName, unsigned int size);
    bool OpenSemaphore(const std::string& systemName);

    int m_memoryFd = -1;
    char* m_view = nullptr;
    size_t m_mapped = 0;
    sem_t* m_semaphore = SEM_FAILED;
    unsigned int m_size = 0;
    std::string m_name;
    unsigned int m_cursor = 0;
    std::string m_memoryName;
    std::string m_semaphoreName;
    bool m_createdMemory = false;
    bool m_createdSemaphore = false;
};

} // namespace Kolvex
