#include "KXShareMemoryPosix.h"

#include "IKXLogConfig.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kolvex {

namespace {

// Someone else's entry, or one others may touch, is not ours to share.
bool isPrivate(const struct stat& info)
{
    return info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

} // namespace

std::string KXShareMemoryPosix::SystemName(const std::string& name)
{
    std::string result = "/";
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        result += plain ? c : '_';
    }
    return result + "." + std::to_string(::geteuid());
}

KXShareMemoryPosix::KXShareMemoryPosix(const std::string& name, unsigned int size) : m_name(name)
{
    if (size == 0)
        return;
    const std::string systemName = SystemName(name);
    if (!OpenMemory(systemName, size))
        return;
    if (!OpenSemaphore(systemName + "Semaphore"))
        return;
    m_size = size;
}

bool KXShareMemoryPosix::OpenMemory(const std::string& systemName, unsigned int size)
{
    m_memoryFd = ::shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_memoryFd >= 0) {
        m_createdMemory = true;
        m_memoryName = systemName;
    } else if (errno == EEXIST) {
        m_memoryFd = ::shm_open(systemName.c_str(), O_RDWR | O_CLOEXEC, 0);
    }
    struct stat info;
    if (m_memoryFd < 0 || ::fstat(m_memoryFd, &info) != 0 || !isPrivate(info)) {
        IKXLogConfig::Info("KXShareMemoryWin::Could not create file mapping object (%d)\n",
                           m_memoryFd < 0 ? errno : EACCES);
        return false;
    }
    // A new block, or one left smaller by an earlier user, gets the size asked for; its bytes
    // are never taken on trust, only its size is made right.
    if (info.st_size < off_t(size) && ::ftruncate(m_memoryFd, off_t(size)) != 0) {
        IKXLogConfig::Info("KXShareMemoryWin::Could not create file mapping object (%d)\n", errno);
        return false;
    }
    void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, m_memoryFd, 0);
    if (view == MAP_FAILED) {
        IKXLogConfig::Info("KXShareMemoryWin::Could not map view of file(%d)\n", errno);
        return false;
    }
    m_view = static_cast<char*>(view);
    m_mapped = size;
    return true;
}

bool KXShareMemoryPosix::OpenSemaphore(const std::string& systemName)
{
    m_semaphore = ::sem_open(systemName.c_str(), O_CREAT | O_EXCL, 0600, 1);
    if (m_semaphore != SEM_FAILED) {
        m_createdSemaphore = true;
        m_semaphoreName = systemName;
        return true;
    }
    if (errno == EEXIST) {
        // Semaphores live as files named "sem.<name>" in the shared-memory folder.
        struct stat info;
        const std::string file = "/dev/shm/sem." + systemName.substr(1);
        if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && isPrivate(info))
            m_semaphore = ::sem_open(systemName.c_str(), 0);
        else
            errno = EACCES;
    }
    if (m_semaphore == SEM_FAILED) {
        IKXLogConfig::Info("KXShareMemoryWin::Could not create semaphore(%d)\n", errno);
        return false;
    }
    return true;
}

KXShareMemoryPosix::~KXShareMemoryPosix()
{
    if (m_semaphore != SEM_FAILED)
        ::sem_close(m_semaphore);
    if (m_createdSemaphore)
        ::sem_unlink(m_semaphoreName.c_str());
    if (m_view)
        ::munmap(m_view, m_mapped);
    if (m_memoryFd >= 0)
        ::close(m_memoryFd);
    if (m_createdMemory)
        ::shm_unlink(m_memoryName.c_str());
}

int KXShareMemoryPosix::Lock()
{
    while (::sem_wait(m_semaphore) != 0) {
        if (errno != EINTR)
            return int(0xFFFFFFFF);
    }
    return 0;
}

int KXShareMemoryPosix::Unlock()
{
    // The semaphore counts to one at most, as a lock does.
    int value = 0;
    if (::sem_getvalue(m_semaphore, &value) != 0 || value > 0)
        return 0;
    return ::sem_post(m_semaphore) == 0 ? 1 : 0;
}

bool KXShareMemoryPosix::TryLock()
{
    while (::sem_trywait(m_semaphore) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

unsigned int KXShareMemoryPosix::Write(const void* source, unsigned int length)
{
    const unsigned int n = std::min(length, m_size - m_cursor);
    if (n == 0 || !source)
        return 0;
    std::memcpy(m_view + m_cursor, source, n);
    m_cursor += n;
    return n;
}

unsigned int KXShareMemoryPosix::Read(void* destination, unsigned int length)
{
    const unsigned int n = std::min(length, m_size - m_cursor);
    if (n == 0 || !destination)
        return 0;
    std::memcpy(destination, m_view + m_cursor, n);
    m_cursor += n;
    return n;
}

void KXShareMemoryPosix::Seek(unsigned int position)
{
    m_cursor = std::min(position, m_size);
}

} // namespace Kolvex
