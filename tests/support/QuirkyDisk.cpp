#include "QuirkyDisk.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>

// Defined beside the C library's calls in StallingDisk.cpp: reading it here brings them into
// every program that uses this class.
extern const bool stallingDiskWrapsCalls;

namespace {

struct State
{
    std::mutex mutex;
    std::string folder;
    QuirkyDisk::Kind kind = QuirkyDisk::Kind::Fat;
    std::string heldPath;
    int passing = 0;
    std::function<void()> meanwhile;
};

// Never destroyed: file calls of other objects' destructors at exit still pass through here.
State& state()
{
    static State* s = new State;
    return *s;
}

std::atomic<bool> g_armed{false};
std::atomic<int> g_mounts{0};

void wrapped()
{
    if (!stallingDiskWrapsCalls)
        std::abort();
}

bool below(const char* path, const std::string& folder)
{
    if (!path || folder.empty())
        return false;
    const size_t length = std::strlen(path);
    return length >= folder.size() && std::strncmp(path, folder.data(), folder.size()) == 0 &&
           (length == folder.size() || path[folder.size()] == '/');
}

// Whether the quirk of kind applies to path.
bool applies(const char* path, QuirkyDisk::Kind kind)
{
    if (!g_armed.load(std::memory_order_relaxed))
        return false;
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.kind == kind && below(path, s.folder);
}

bool appliesFat(const char* path)
{
    return applies(path, QuirkyDisk::Kind::Fat) ||
           applies(path, QuirkyDisk::Kind::FatForAllUsers) ||
           applies(path, QuirkyDisk::Kind::FatFull);
}

// Whether a FAT or exFAT stick can hold the last part of path as a name.
bool holdsName(const char* path)
{
    const char* name = std::strrchr(path, '/');
    for (const char* c = name ? name + 1 : path; *c; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || std::strchr("\"*:<>?\\|", *c))
            return false;
    return true;
}

} // namespace

void QuirkyDisk::actAs(const QString& folder, Kind kind)
{
    wrapped();
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.folder = folder.toStdString();
    s.kind = kind;
    g_mounts.fetch_add(1);
    g_armed.store(true);
}

int QuirkyDisk::mountNumber()
{
    return g_mounts.load();
}

void QuirkyDisk::whileHeld(const QString& path, std::function<void()> meanwhile, int passing)
{
    wrapped();
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.heldPath = path.toStdString();
    s.passing = passing;
    s.meanwhile = std::move(meanwhile);
    g_armed.store(true);
}

void QuirkyDisk::clear()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.folder.clear();
    s.heldPath.clear();
    s.meanwhile = {};
    g_armed.store(false);
}

bool QuirkyDisk::armed()
{
    return g_armed.load(std::memory_order_relaxed);
}

bool QuirkyDisk::refuses(const char* call, const char* from, const char* to, unsigned flags)
{
    if (std::strcmp(call, "make") == 0 || std::strncmp(call, "rename", 6) == 0 ||
        std::strncmp(call, "unlink", 6) == 0 || std::strncmp(call, "link", 4) == 0 ||
        std::strcmp(call, "rmdir") == 0) {
        if (applies(from, Kind::ReadOnly) || applies(to, Kind::ReadOnly)) {
            errno = EROFS;
            return true;
        }
    }
    if (std::strncmp(call, "rename", 6) == 0) {
        for (const auto& [kind, error] :
             {std::pair{Kind::RenamesRefused, EPERM}, {Kind::NoRenameCall, ENOSYS}}) {
            // A rename to another file system fails for that before the file system is asked.
            if (applies(from, kind) && applies(to, kind)) {
                errno = error;
                return true;
            }
        }
    }
    // A call between two file systems is refused before either is asked.
    if (std::strcmp(call, "renameat2") == 0 && flags != 0 &&
        applies(from, Kind::LinksWithoutNoReplace) && applies(to, Kind::LinksWithoutNoReplace)) {
        errno = EINVAL;
        return true;
    }
    if (!appliesFat(from) || !appliesFat(to))
        return false;
    if (std::strcmp(call, "make") == 0) {
        if (applies(to, Kind::FatFull)) {
            errno = ENOSPC;
            return true;
        }
        if (holdsName(to))
            return false;
        errno = ENOENT;
        return true;
    }
    if (std::strcmp(call, "link") == 0 || std::strcmp(call, "linkat") == 0) {
        errno = EPERM;
        return true;
    }
    // The mount decides the modes there; a change to another is refused.
    if (std::strcmp(call, "fchmod") == 0) {
        errno = EPERM;
        return true;
    }
    // Only an entry's owner may set its times.
    if (std::strcmp(call, "utimensat") == 0 && applies(from, Kind::FatForAllUsers)) {
        errno = EPERM;
        return true;
    }
    if (std::strcmp(call, "renameat2") == 0 && flags != 0) {
        errno = EINVAL;
        return true;
    }
    return false;
}

void QuirkyDisk::beforeMaking(const char* from, const char* to)
{
    if (!g_armed.load(std::memory_order_relaxed))
        return;
    std::function<void()> meanwhile;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        if (!s.meanwhile || !((from && s.heldPath == from) || (to && s.heldPath == to)))
            return;
        if (s.passing > 0) {
            --s.passing;
            return;
        }
        meanwhile.swap(s.meanwhile);
        s.heldPath.clear();
    }
    const int saved = errno;
    meanwhile();
    errno = saved;
}

bool QuirkyDisk::renumbers(const char* path, unsigned long* inode)
{
    if (!applies(path, Kind::NamesNumbered))
        return false;
    // Far above what a test's own files get, and never 0.
    *inode = (std::hash<std::string>{}(path) | (1ul << 62)) & ~(1ul << 63);
    return true;
}

bool QuirkyDisk::isFuse(const char* path)
{
    return applies(path, Kind::NamesNumbered) || applies(path, Kind::FilesNumbered);
}

bool QuirkyDisk::showsOwner(const char* path, unsigned* owner)
{
    if (!applies(path, Kind::FatForAllUsers))
        return false;
    *owner = ::getuid() == 0 ? 65534 : 0;
    return true;
}
