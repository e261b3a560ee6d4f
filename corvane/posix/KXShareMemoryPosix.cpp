#include "KXShareMemoryPosix.h"

#include "IKXLogConfig.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kolvex {

struct KXShareMemoryPosix::Header
{
    uint32_t magic;
    uint32_t layout;
    pthread_mutex_t mutex;
};

namespace {

// "KXSM" and a layout number: a block whose header does not carry both gets a new one.
constexpr uint32_t headerMagic = 0x4B58534D;
constexpr uint32_t headerLayout = 1;
// The caller's bytes start here, aligned and well past the header.
constexpr size_t headerSize = 128;

// Byte-range locks of the open file (not of the process, so two objects of one process count
// as two users): the first byte guards opening and closing, the second is held shared by each
// user for as long as it has the block.
constexpr off_t guardByte = 0;
constexpr off_t usersByte = 1;

bool lockByte(int fd, off_t byte, short type, bool wait)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// The locks belong to the open file, which a child forked without exec shares: closing alone
// would leave them held for as long as that child lives.
void closeHeld(int fd)
{
    lockByte(fd, usersByte, F_UNLCK, false);
    lockByte(fd, guardByte, F_UNLCK, false);
    ::close(fd);
}

// Someone else's entry, or one others may touch, is not ours to share.
bool isPrivate(const struct stat& info)
{
    return info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

void failed(const char* format, int error)
{
    IKXLogConfig::Info(format, error);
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
    if (Open(SystemName(name), size))
        m_size = size;
}

bool KXShareMemoryPosix::Open(const std::string& systemName, unsigned int size)
{
    // The last user may remove the name between our open and our guard: then again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        struct stat info;
        if (fd < 0 || ::fstat(fd, &info) != 0 || !isPrivate(info)) {
            failed("KXShareMemoryWin::Could not create file mapping object (%d)\n",
                   fd < 0 ? errno : EACCES);
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        if (!lockByte(fd, guardByte, F_WRLCK, true)) {
            failed("KXShareMemoryWin::Could not create semaphore(%d)\n", errno);
            ::close(fd);
            return false;
        }
        if (::fstat(fd, &info) != 0 || info.st_nlink == 0) {
            closeHeld(fd);
            continue;
        }
        m_memoryFd = fd;
        m_memoryName = systemName;
        const bool attached = Attach(fd, size);
        lockByte(fd, guardByte, F_UNLCK, false);
        return attached;
    }
    failed("KXShareMemoryWin::Could not create file mapping object (%d)\n", EAGAIN);
    return false;
}

// Under the guard: sizes and maps the block, gives it a lock when it has none, and joins its
// users.
bool KXShareMemoryPosix::Attach(int fd, unsigned int size)
{
    struct stat info;
    const size_t needed = headerSize + size_t(size);
    // A new block, or one left smaller by an earlier user, gets the size asked for; its bytes
    // are never taken on trust, only its size is made right.
    if (::fstat(fd, &info) != 0 ||
        (info.st_size < off_t(needed) && ::ftruncate(fd, off_t(needed)) != 0)) {
        failed("KXShareMemoryWin::Could not create file mapping object (%d)\n", errno);
        return false;
    }
    void* mapping = ::mmap(nullptr, needed, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapping == MAP_FAILED) {
        failed("KXShareMemoryWin::Could not map view of file(%d)\n", errno);
        return false;
    }
    m_mapping = static_cast<char*>(mapping);
    m_mapped = needed;
    m_view = m_mapping + headerSize;
    static_assert(sizeof(Header) <= headerSize);
    Header* header = GetHeader();
    if (header->magic != headerMagic || header->layout != headerLayout) {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
        // A second Lock by the holder fails instead of hanging, and only the holder unlocks.
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ERRORCHECK);
        const int result = pthread_mutex_init(&header->mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
        if (result != 0) {
            failed("KXShareMemoryWin::Could not create semaphore(%d)\n", result);
            return false;
        }
        header->layout = headerLayout;
        header->magic = headerMagic;
    }
    if (!lockByte(fd, usersByte, F_RDLCK, true)) {
        failed("KXShareMemoryWin::Could not create semaphore(%d)\n", errno);
        return false;
    }
    return true;
}

KXShareMemoryPosix::~KXShareMemoryPosix()
{
    if (m_mapping)
        ::munmap(m_mapping, m_mapped);
    if (m_memoryFd < 0)
        return;
    // The last user is the one whose shared hold can become the only one.
    if (lockByte(m_memoryFd, guardByte, F_WRLCK, true) &&
        lockByte(m_memoryFd, usersByte, F_WRLCK, false))
        ::shm_unlink(m_memoryName.c_str());
    closeHeld(m_memoryFd);
}

KXShareMemoryPosix::Header* KXShareMemoryPosix::GetHeader() const
{
    return reinterpret_cast<Header*>(m_mapping);
}

bool KXShareMemoryPosix::Taken(Header* header, int result)
{
    if (result == EOWNERDEAD) {
        // Its holder died with it; what it was writing may be half done, as after any crash.
        pthread_mutex_consistent(&header->mutex);
        return true;
    }
    return result == 0;
}

int KXShareMemoryPosix::Lock()
{
    if (!m_mapping)
        return int(0xFFFFFFFF);
    Header* header = GetHeader();
    return Taken(header, pthread_mutex_lock(&header->mutex)) ? 0 : int(0xFFFFFFFF);
}

int KXShareMemoryPosix::Unlock()
{
    // One step: the mutex refuses a release by anyone but its holder.
    if (!m_mapping)
        return 0;
    return pthread_mutex_unlock(&GetHeader()->mutex) == 0 ? 1 : 0;
}

bool KXShareMemoryPosix::TryLock()
{
    if (!m_mapping)
        return false;
    Header* header = GetHeader();
    return Taken(header, pthread_mutex_trylock(&header->mutex));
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
