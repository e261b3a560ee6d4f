/*
 * Rewraps the C library's file calls so that a test can make one folder act as a share that
 * answers, is slow, or has died, and can add QuirkyDisk's behaviour on top. stall() sets the
 * folder and the mode, and arms every wrapper. Each wrapped call first goes through pass(). pass()
 * resolves the call's path, or checks whether its descriptor is followed. If the call reaches
 * below the folder, pass() records it when it runs on the GUI thread, then lets it through,
 * sleeps, fails it, or holds it until revive(). Descriptors opened below the folder are flagged in
 * g_fds until they are closed. The QuirkyDisk helpers refuse calls, run held actions, or rewrite
 * stat and statfs answers, but only while QuirkyDisk is armed.
 */
#include "StallingDisk.h"

#include "QuirkyDisk.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The C library's file calls are defined here again: a program that links this file sees these
// definitions before the library's (the library's own are reached through RTLD_NEXT, which under
// a sanitizer is the sanitizer's interceptor). Everything below must stay cheap while no folder
// is set, as every file call of the program passes through it.

namespace {

using Clock = std::chrono::steady_clock;

// Every wrapper shares this state under one mutex. The stall settings, the waiter count and the
// GUI-call log all change only while that mutex is held.
struct State
{
    std::mutex mutex;
    // Notified in both directions: revive() wakes the held calls, and pass() wakes
    // waitForWaitingCalls() each time a new call starts waiting.
    std::condition_variable woken;
    // The folder as plain bytes: see below().
    char folder[4096] = {};
    // Zero means no folder is set, and below() then matches no path.
    size_t folderLength = 0;
    StallingDisk::Mode mode = StallingDisk::Mode::Answering;
    // Read only in Slow mode, as the sleep for each call below the folder.
    int delayMs = 0;
    unsigned generation = 0; // counts revive() calls: a waiting call goes on when it changes
    // The number of calls blocked right now in Dead, ReadsDead or FlushesDead mode.
    int waiting = 0;
    // Each entry is the call's name, a space, and either its path or "fd N". The list keeps
    // growing until clearGuiThreadCalls().
    std::vector<std::string> guiCalls;
};

// Never destroyed: file calls of other objects' destructors at exit still pass through here.
State& state()
{
    static State* s = new State;
    return *s;
}

// Every wrapper loads this first with a relaxed read. Until stall() sets it, a call costs one
// atomic load and nothing more.
std::atomic<bool> g_armed{false};
// Descriptors opened below the folder; larger ones are not followed.
constexpr int kFollowedFds = 1 << 15;
// Indexed by descriptor number. close(), fclose() and closedir() clear a slot, so a reused number
// starts out not followed.
std::array<std::atomic<bool>, kFollowedFds> g_fds{};

// The thread whose id equals the process id is the process's first thread, and it is taken here as
// the GUI thread. The process id is read once; the thread id is read once per thread.
bool onGuiThread()
{
    static const pid_t process = getpid();
    thread_local const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    return self == process;
}

// RTLD_NEXT finds the next definition after this file's, so a wrapper reaches the library's call
// and not itself.
template <typename F> F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// A function-local static, so each wrapper looks its symbol up only on its first call. The pointer
// type comes from the library's own declaration of the call.
#define REAL(name) static const auto real_##name = real<decltype(&::name)>(#name)

// A descriptor at or above kFollowedFds is never followed, so pass() lets calls on it go straight
// through.
bool followed(int fd)
{
    return fd >= 0 && fd < kFollowedFds && g_fds[fd].load(std::memory_order_relaxed);
}

void follow(int fd, bool on)
{
    if (fd >= 0 && fd < kFollowedFds)
        g_fds[fd].store(on, std::memory_order_relaxed);
}

// Makes a path absolute against the working directory, or against the target of dirfd read from
// /proc/self/fd. For example, dirfd open on /mnt/s with the path "a.jpg" gives "/mnt/s/a.jpg".
// When the lookup fails, the path comes back as given.
std::string absolute(int dirfd, const char* path)
{
    if (!path)
        return {};
    if (path[0] == '/')
        return path;
    std::string base;
    if (dirfd == AT_FDCWD) {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd))
            return path;
        base = cwd;
    } else {
        // Goes to the library's readlink directly: the wrapped readlink would call pass() and come
        // back here.
        REAL(readlink);
        char link[64];
        char target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        // readlink writes no terminator, so only the n bytes it returns are used.
        const ssize_t n = real_readlink(link, target, sizeof target - 1);
        if (n <= 0)
            return path;
        base.assign(target, static_cast<size_t>(n));
    }
    // An empty path, as with AT_EMPTY_PATH, stands for the directory itself.
    return *path ? base + "/" + path : base;
}

// Plain reads of plain bytes, nothing of the standard library's: the sanitizer's symbolizer
// opens its files through here while it writes a report, and a read of shared data there by an
// instrumented copy of the library's inline code (a string's size, say) is taken for another
// race inside the report, which then waits on itself for ever.
bool below(const std::string& path, const State& s)
{
    const char* const text = path.c_str();
    const size_t length = path.size();
    const size_t n = s.folderLength;
    if (n == 0 || length < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (text[i] != s.folder[i])
            return false;
    // With the folder "/tmp/x", both "/tmp/x" and "/tmp/x/a" match, but "/tmp/xy" does not.
    return length == n || text[n] == '/';
}

// Waits as the share would. False when the call must fail instead (a GUI-thread call on a dead
// share), with errno set.
bool pass(const char* call, int dirfd, const char* path, int fd = -1, bool reading = false,
          bool flushing = false)
{
    if (!g_armed.load(std::memory_order_relaxed))
        return true;
    std::string where;
    // A call by descriptor is judged only by whether that descriptor is followed. Its path is
    // never read here.
    if (fd >= 0) {
        if (!followed(fd))
            return true;
        where = "fd " + std::to_string(fd);
    } else {
        // A path relative to a followed directory is below the folder already, so it is taken as
        // given without being resolved.
        if (dirfd >= 0 && followed(dirfd)) {
            where = path ? path : "";
        } else {
            where = absolute(dirfd, path);
            State& s = state();
            std::lock_guard lock(s.mutex);
            if (!below(where, s))
                return true;
        }
    }

    State& s = state();
    std::unique_lock lock(s.mutex);
    const bool gui = onGuiThread();
    // GUI-thread calls below the folder are logged in every mode, Answering included.
    if (gui)
        s.guiCalls.push_back(std::string(call) + " " + where);
    switch (s.mode) {
    case StallingDisk::Mode::Answering:
        return true;
    // The lock is released before sleeping, so other calls and the test's own control calls can go
    // on meanwhile.
    case StallingDisk::Mode::Slow: {
        const int delay = s.delayMs;
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        return true;
    }
    // ReadsDead holds only reading calls (read, pread, readv, fread), and FlushesDead holds only
    // fsync. Any other call passes at once.
    case StallingDisk::Mode::ReadsDead:
    case StallingDisk::Mode::FlushesDead:
        if (s.mode == StallingDisk::Mode::ReadsDead ? !reading : !flushing)
            return true;
        [[fallthrough]];
    case StallingDisk::Mode::Dead:
        // The GUI thread is failed with EIO at once instead of being held, so a test can see such
        // calls without hanging.
        if (gui) {
            errno = EIO;
            return false;
        }
        // The wait depends on the generation, not on the mode. A call released by revive()
        // therefore goes on even if the mode has been set back to Dead before it wakes.
        const unsigned generation = s.generation;
        ++s.waiting;
        // Wakes waitForWaitingCalls(), so that it sees the new count.
        s.woken.notify_all();
        s.woken.wait(lock, [&] { return s.generation != generation; });
        --s.waiting;
        return true;
    }
    return true;
}

// Whether a path call opens something below the folder, for the descriptors it returns.
bool opensBelow(int dirfd, const char* path)
{
    if (!g_armed.load(std::memory_order_relaxed))
        return false;
    if (dirfd >= 0 && followed(dirfd))
        return true;
    const std::string where = absolute(dirfd, path);
    State& s = state();
    std::lock_guard lock(s.mutex);
    return below(where, s);
}

// A share, like most FUSE and network file systems, makes no unnamed file (O_TMPFILE): a
// program falls back to a named temporary file there.
bool refusesUnnamed(int dirfd, const char* path, int flags)
{
    // O_TMPFILE carries more than one bit, so the whole mask must be present in the flags. A plain
    // O_DIRECTORY open does not match.
    if ((flags & O_TMPFILE) != O_TMPFILE || !opensBelow(dirfd, path))
        return false;
    errno = EOPNOTSUPP;
    return true;
}

int openMode(int flags, va_list args)
{
    // The mode argument is read only when the flags say one was passed. Otherwise the mode is 0.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, int) : 0;
}

// QuirkyDisk's part: the paths are made absolute only while it is set.
void beforeMaking(int fromDir, const char* from, int toDir, const char* to)
{
    // Returns before any path is resolved while QuirkyDisk is not armed.
    if (!QuirkyDisk::armed())
        return;
    const std::string a = from ? absolute(fromDir, from) : std::string();
    const std::string b = to ? absolute(toDir, to) : std::string();
    // An absent side stays null, so QuirkyDisk compares its held path only with the sides given.
    QuirkyDisk::beforeMaking(from ? a.c_str() : nullptr, to ? b.c_str() : nullptr);
}

bool refused(const char* call, int fromDir, const char* from, int toDir, const char* to,
             unsigned flags = 0)
{
    return QuirkyDisk::armed() && QuirkyDisk::refuses(call, absolute(fromDir, from).c_str(),
                                                      absolute(toDir, to).c_str(), flags);
}

// Empty when /proc gives nothing back, and an empty path matches no folder.
std::string fdPath(int fd)
{
    REAL(readlink);
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = real_readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

// A call on the open file fd, refused as on its path.
bool refusedOn(const char* call, int fd)
{
    if (!QuirkyDisk::armed())
        return false;
    const std::string path = fdPath(fd);
    // Both sides are the same path, because the FAT checks in refuses() need both sides to be in
    // the folder.
    return QuirkyDisk::refuses(call, path.c_str(), path.c_str());
}

// The inode is left as it is when the quirk does not apply. Otherwise the number is cast to the
// field's own type, st_ino or stx_ino.
template <typename Ino> void renumber(const std::string& path, Ino* inode)
{
    unsigned long number = 0;
    if (QuirkyDisk::renumbers(path.c_str(), &number))
        *inode = static_cast<Ino>(number);
}

template <typename Ino> void renumberAt(int dirfd, const char* path, Ino* inode)
{
    if (QuirkyDisk::armed())
        renumber(absolute(dirfd, path), inode);
}

template <typename Ino> void renumberFd(int fd, Ino* inode)
{
    if (QuirkyDisk::armed())
        renumber(fdPath(fd), inode);
}

template <typename Id> void showOwner(const std::string& path, Id* uid, Id* gid)
{
    // The owner and the group are both set to the one id that QuirkyDisk shows.
    if (unsigned owner = 0; QuirkyDisk::showsOwner(path.c_str(), &owner))
        *uid = *gid = static_cast<Id>(owner);
}

template <typename Id> void ownerAt(int dirfd, const char* path, Id* uid, Id* gid)
{
    if (QuirkyDisk::armed())
        showOwner(absolute(dirfd, path), uid, gid);
}

template <typename Id> void ownerFd(int fd, Id* uid, Id* gid)
{
    if (QuirkyDisk::armed())
        showOwner(fdPath(fd), uid, gid);
}

template <typename Fs> void fuseType(const std::string& path, Fs* fs)
{
    if (QuirkyDisk::armed() && QuirkyDisk::isFuse(path.c_str())) {
        fs->f_type = 0x65735546; // FUSE_SUPER_MAGIC
        // Each actAs() counts as a new mount, so a file system id read before and after it
        // differs.
        fs->f_fsid.__val[0] = QuirkyDisk::mountNumber();
    }
}

} // namespace

// Replaces the folder and the mode under the lock. Calls that are already waiting stay held until
// revive().
void StallingDisk::stall(const QString& folder, Mode mode, int delayMs)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    const QByteArray bytes = folder.toUtf8();
    // A shortened folder would take in its neighbours.
    if (size_t(bytes.size()) >= sizeof s.folder)
        qFatal("StallingDisk: the folder's path is too long");
    s.folderLength = size_t(bytes.size());
    // No terminator is stored: below() goes by folderLength alone.
    std::copy_n(bytes.constData(), s.folderLength, s.folder);
    s.mode = mode;
    s.delayMs = delayMs;
    g_armed.store(true);
}

// Every held call resumes, and calls that arrive later pass at once until the next stall().
void StallingDisk::revive()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.mode = Mode::Answering;
    ++s.generation;
    s.woken.notify_all();
}

// Copies the log under the lock, so calls that pass during the copy cannot change it.
QStringList StallingDisk::guiThreadCalls()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    QStringList calls;
    for (const std::string& call : s.guiCalls)
        calls << QString::fromStdString(call);
    return calls;
}

void StallingDisk::clearGuiThreadCalls()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.guiCalls.clear();
}

int StallingDisk::waitingCalls()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.waiting;
}

// Returns true as soon as count calls are held, and false on timeout. For example, with two reads
// blocked, a count of 2 returns at once.
bool StallingDisk::waitForWaitingCalls(int count, int timeoutMs)
{
    State& s = state();
    std::unique_lock lock(s.mutex);
    return s.woken.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [&] { return s.waiting >= count; });
}

// --- The C library's calls -------------------------------------------------------------------

extern const bool stallingDiskWrapsCalls;
// QuirkyDisk's wrapped() aborts when this is false, so its quirks run only where these wrappers
// are linked.
const bool stallingDiskWrapsCalls = true;

// Visible, as the program builds with hidden symbols: the libraries must find these.
#pragma GCC visibility push(default)
extern "C" {

// The fortified forms of open that glibc's checked builds call. They have no mode argument.
int __open_2(const char* path, int flags);
int __open64_2(const char* path, int flags);
int __openat_2(int dirfd, const char* path, int flags);
int __openat64_2(int dirfd, const char* path, int flags);

// Order: hold the call, refuse unnamed files, refuse creation under QuirkyDisk, run any held
// action, and only then call the library. Whether to track the result is decided before the real
// call, while the path does not yet exist. On failure fd is -1, and follow() ignores it.
#define OPEN_AT(name, dirfd, path, flags, ...)                                                     \
    do {                                                                                           \
        if (!pass(#name, dirfd, path))                                                             \
            return -1;                                                                             \
        if (refusesUnnamed(dirfd, path, flags))                                                    \
            return -1;                                                                             \
        if ((flags & O_CREAT) && refused("make", dirfd, path, dirfd, path))                        \
            return -1;                                                                             \
        if (flags & O_CREAT)                                                                       \
            beforeMaking(-1, nullptr, dirfd, path);                                                \
        const bool track = opensBelow(dirfd, path);                                                \
        const int fd = real_##name(__VA_ARGS__);                                                   \
        if (track)                                                                                 \
            follow(fd, true);                                                                      \
        return fd;                                                                                 \
    } while (false)

int open(const char* path, int flags, ...)
{
    REAL(open);
    va_list args;
    va_start(args, flags);
    // The variadic mode is read here, because the macro has no access to the va_list.
    const int mode = openMode(flags, args);
    va_end(args);
    OPEN_AT(open, AT_FDCWD, path, flags, path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    REAL(open64);
    va_list args;
    va_start(args, flags);
    const int mode = openMode(flags, args);
    va_end(args);
    OPEN_AT(open64, AT_FDCWD, path, flags, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...)
{
    REAL(openat);
    va_list args;
    va_start(args, flags);
    const int mode = openMode(flags, args);
    va_end(args);
    OPEN_AT(openat, dirfd, path, flags, dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...)
{
    REAL(openat64);
    va_list args;
    va_start(args, flags);
    const int mode = openMode(flags, args);
    va_end(args);
    OPEN_AT(openat64, dirfd, path, flags, dirfd, path, flags, mode);
}

// Without O_CREAT no mode is needed, so these pass their two arguments on unchanged.
int __open_2(const char* path, int flags)
{
    REAL(__open_2);
    OPEN_AT(__open_2, AT_FDCWD, path, flags, path, flags);
}

int __open64_2(const char* path, int flags)
{
    REAL(__open64_2);
    OPEN_AT(__open64_2, AT_FDCWD, path, flags, path, flags);
}

int __openat_2(int dirfd, const char* path, int flags)
{
    REAL(__openat_2);
    OPEN_AT(__openat_2, dirfd, path, flags, dirfd, path, flags);
}

int __openat64_2(int dirfd, const char* path, int flags)
{
    REAL(__openat64_2);
    OPEN_AT(__openat64_2, dirfd, path, flags, dirfd, path, flags);
}

// Held like any path call. Its answer is left as the library gives it.
#define PATH_CALL(name, ret, params, dirfd, path, args)                                            \
    ret name params                                                                                \
    {                                                                                              \
        REAL(name);                                                                                \
        if (!pass(#name, dirfd, path))                                                             \
            return -1;                                                                             \
        return real_##name args;                                                                   \
    }

// Held only when the descriptor is followed. The last argument marks the reading calls that
// ReadsDead holds.
#define FD_CALL(name, ret, params, fd, args, reading)                                              \
    ret name params                                                                                \
    {                                                                                              \
        REAL(name);                                                                                \
        if (!pass(#name, -1, nullptr, fd, reading))                                                \
            return -1;                                                                             \
        return real_##name args;                                                                   \
    }

// A stat call whose answer a quirk may renumber.
#define STAT_CALL(name, params, dirfd, path, args, inode, uid, gid)                                \
    int name params                                                                                \
    {                                                                                              \
        REAL(name);                                                                                \
        if (!pass(#name, dirfd, path))                                                             \
            return -1;                                                                             \
        const int result = real_##name args;                                                       \
        if (result == 0) {                                                                         \
            renumberAt(dirfd, path, inode);                                                        \
            ownerAt(dirfd, path, uid, gid);                                                        \
        }                                                                                          \
        return result;                                                                             \
    }

// The stat forms have their inode and owner rewritten only on success, and only for paths under
// QuirkyDisk's folder.
STAT_CALL(stat, (const char* p, struct stat* b), AT_FDCWD, p, (p, b), &b->st_ino, &b->st_uid,
          &b->st_gid)
STAT_CALL(stat64, (const char* p, struct stat64* b), AT_FDCWD, p, (p, b), &b->st_ino, &b->st_uid,
          &b->st_gid)
STAT_CALL(lstat, (const char* p, struct stat* b), AT_FDCWD, p, (p, b), &b->st_ino, &b->st_uid,
          &b->st_gid)
STAT_CALL(lstat64, (const char* p, struct stat64* b), AT_FDCWD, p, (p, b), &b->st_ino, &b->st_uid,
          &b->st_gid)
STAT_CALL(fstatat, (int d, const char* p, struct stat* b, int f), d, p, (d, p, b, f), &b->st_ino,
          &b->st_uid, &b->st_gid)
STAT_CALL(fstatat64, (int d, const char* p, struct stat64* b, int f), d, p, (d, p, b, f),
          &b->st_ino, &b->st_uid, &b->st_gid)
STAT_CALL(statx, (int d, const char* p, int f, unsigned m, struct statx* b), d, p, (d, p, f, m, b),
          &b->stx_ino, &b->stx_uid, &b->stx_gid)
PATH_CALL(access, int, (const char* p, int m), AT_FDCWD, p, (p, m))
PATH_CALL(faccessat, int, (int d, const char* p, int m, int f), d, p, (d, p, m, f))
PATH_CALL(readlink, ssize_t, (const char* p, char* b, size_t n), AT_FDCWD, p, (p, b, n))
PATH_CALL(readlinkat, ssize_t, (int d, const char* p, char* b, size_t n), d, p, (d, p, b, n))
int statfs(const char* p, struct statfs* b)
{
    REAL(statfs);
    if (!pass("statfs", AT_FDCWD, p))
        return -1;
    const int result = real_statfs(p, b);
    // The type is changed only on success, and only while QuirkyDisk is armed.
    if (result == 0 && QuirkyDisk::armed())
        fuseType(absolute(AT_FDCWD, p), b);
    return result;
}

int fstatfs(int fd, struct statfs* b)
{
    REAL(fstatfs);
    if (!pass("fstatfs", -1, nullptr, fd))
        return -1;
    const int result = real_fstatfs(fd, b);
    if (result == 0 && QuirkyDisk::armed())
        fuseType(fdPath(fd), b);
    return result;
}
// Held only: neither the type nor the id is changed here.
PATH_CALL(statvfs, int, (const char* p, struct statvfs* b), AT_FDCWD, p, (p, b))
// A call that puts an entry at a path or takes one from there: another program may act while it
// is held.
#define MAKING_CALL(name, params, dirfd, path, fromDir, from, toDir, to, args)                     \
    int name params                                                                                \
    {                                                                                              \
        REAL(name);                                                                                \
        if (!pass(#name, dirfd, path))                                                             \
            return -1;                                                                             \
        if (refused("make", toDir, to, toDir, to) || refused(#name, fromDir, from, fromDir, from)) \
            return -1;                                                                             \
        beforeMaking(fromDir, from, toDir, to);                                                    \
        return real_##name args;                                                                   \
    }

MAKING_CALL(mkdir, (const char* p, mode_t m), AT_FDCWD, p, -1, nullptr, AT_FDCWD, p, (p, m))
MAKING_CALL(mkdirat, (int d, const char* p, mode_t m), d, p, -1, nullptr, d, p, (d, p, m))
MAKING_CALL(symlink, (const char* t, const char* p), AT_FDCWD, p, -1, nullptr, AT_FDCWD, p, (t, p))
MAKING_CALL(symlinkat, (const char* t, int d, const char* p), d, p, -1, nullptr, d, p, (t, d, p))
MAKING_CALL(unlink, (const char* p), AT_FDCWD, p, AT_FDCWD, p, -1, nullptr, (p))
MAKING_CALL(unlinkat, (int d, const char* p, int f), d, p, d, p, -1, nullptr, (d, p, f))
MAKING_CALL(rmdir, (const char* p), AT_FDCWD, p, AT_FDCWD, p, -1, nullptr, (p))

int rename(const char* a, const char* b)
{
    // The refusals come before pass(), so a refused rename fails at once, is not held, and is not
    // logged. pass() is given only the source path.
    REAL(rename);
    if (refused("rename", AT_FDCWD, a, AT_FDCWD, b) || refused("make", AT_FDCWD, b, AT_FDCWD, b))
        return -1;
    if (!pass("rename", AT_FDCWD, a))
        return -1;
    // Runs after pass(), so a held action sees the state the rename is about to change.
    beforeMaking(AT_FDCWD, a, AT_FDCWD, b);
    return real_rename(a, b);
}

int renameat(int d, const char* a, int e, const char* b)
{
    REAL(renameat);
    if (refused("renameat", d, a, e, b) || refused("make", e, b, e, b))
        return -1;
    if (!pass("renameat", d, a))
        return -1;
    beforeMaking(d, a, e, b);
    return real_renameat(d, a, e, b);
}

int renameat2(int d, const char* a, int e, const char* b, unsigned f)
{
    // The flags go to refuses(), where FAT and LinksWithoutNoReplace answer EINVAL to any flag.
    REAL(renameat2);
    if (refused("renameat2", d, a, e, b, f) || refused("make", e, b, e, b))
        return -1;
    if (!pass("renameat2", d, a))
        return -1;
    beforeMaking(d, a, e, b);
    return real_renameat2(d, a, e, b, f);
}

int fchmod(int fd, mode_t mode)
{
    // Not held by pass(); it is only refused as its file's path would be.
    REAL(fchmod);
    if (refusedOn("fchmod", fd))
        return -1;
    return real_fchmod(fd, mode);
}

// Followed by its path: a file made through the C library's own calls (mkstemp) is not among
// the descriptors followed.
int fsync(int fd)
{
    REAL(fsync);
    // The g_armed check spares the readlink of /proc while nothing is set. The last argument marks
    // this as the flushing call that FlushesDead holds.
    if (g_armed.load(std::memory_order_relaxed) &&
        !pass("fsync", AT_FDCWD, fdPath(fd).c_str(), -1, false, true))
        return -1;
    return real_fsync(fd);
}

int futimens(int fd, const struct timespec times[2])
{
    REAL(futimens);
    // Checked under the name "utimensat", so FatForAllUsers refuses it as it would refuse
    // utimensat.
    if (refusedOn("utimensat", fd))
        return -1;
    return real_futimens(fd, times);
}

int utimensat(int d, const char* p, const struct timespec times[2], int f)
{
    REAL(utimensat);
    if (refused("utimensat", d, p, d, p))
        return -1;
    return real_utimensat(d, p, times, f);
}

int mknodat(int d, const char* p, mode_t mode, dev_t dev)
{
    REAL(mknodat);
    // Unlike rename, this is held before the refusal is checked.
    if (!pass("mknodat", d, p) || refused("make", d, p, d, p))
        return -1;
    beforeMaking(-1, nullptr, d, p);
    return real_mknodat(d, p, mode, dev);
}

int link(const char* a, const char* b)
{
    REAL(link);
    if (refused("link", AT_FDCWD, a, AT_FDCWD, b))
        return -1;
    if (!pass("link", AT_FDCWD, a))
        return -1;
    // A link puts an entry only at b, so only b is given to the held-path check.
    beforeMaking(-1, nullptr, AT_FDCWD, b);
    return real_link(a, b);
}

int linkat(int d, const char* a, int e, const char* b, int f)
{
    REAL(linkat);
    // The name "linkat" matches the FAT link refusal as well as the ReadOnly one.
    if (refused("linkat", d, a, e, b))
        return -1;
    if (!pass("linkat", d, a))
        return -1;
    beforeMaking(-1, nullptr, e, b);
    return real_linkat(d, a, e, b, f);
}

int fstat(int fd, struct stat* b)
{
    REAL(fstat);
    if (!pass("fstat", -1, nullptr, fd))
        return -1;
    const int result = real_fstat(fd, b);
    if (result == 0) {
        // The descriptor's path comes from /proc, so a file opened elsewhere and moved into the
        // folder is also renumbered.
        renumberFd(fd, &b->st_ino);
        ownerFd(fd, &b->st_uid, &b->st_gid);
    }
    return result;
}

int fstat64(int fd, struct stat64* b)
{
    REAL(fstat64);
    if (!pass("fstat64", -1, nullptr, fd))
        return -1;
    const int result = real_fstat64(fd, b);
    if (result == 0) {
        renumberFd(fd, &b->st_ino);
        ownerFd(fd, &b->st_uid, &b->st_gid);
    }
    return result;
}
// These four calls are the reads that ReadsDead holds.
FD_CALL(read, ssize_t, (int fd, void* b, size_t n), fd, (fd, b, n), true)
FD_CALL(pread, ssize_t, (int fd, void* b, size_t n, off_t o), fd, (fd, b, n, o), true)
FD_CALL(pread64, ssize_t, (int fd, void* b, size_t n, off64_t o), fd, (fd, b, n, o), true)
FD_CALL(readv, ssize_t, (int fd, const struct iovec* v, int n), fd, (fd, v, n), true)

char* realpath(const char* path, char* resolved)
{
    REAL(realpath);
    // Fails with nullptr, as realpath does, when the GUI thread meets a dead share.
    if (!pass("realpath", AT_FDCWD, path))
        return nullptr;
    return real_realpath(path, resolved);
}

DIR* opendir(const char* path)
{
    REAL(opendir);
    if (!pass("opendir", AT_FDCWD, path))
        return nullptr;
    // Decided before opening. The DIR's descriptor is then followed, so the readdir calls on it
    // are held.
    const bool track = opensBelow(AT_FDCWD, path);
    DIR* dir = real_opendir(path);
    if (dir && track)
        follow(dirfd(dir), true);
    return dir;
}

struct dirent* readdir(DIR* dir)
{
    REAL(readdir);
    // A GUI-thread call on a dead share gets nullptr with errno set to EIO.
    if (!pass("readdir", -1, nullptr, dirfd(dir)))
        return nullptr;
    return real_readdir(dir);
}

struct dirent64* readdir64(DIR* dir)
{
    REAL(readdir64);
    if (!pass("readdir64", -1, nullptr, dirfd(dir)))
        return nullptr;
    return real_readdir64(dir);
}

int closedir(DIR* dir)
{
    REAL(closedir);
    // The flag is cleared before the real close, because the number may be handed out again as
    // soon as the close returns.
    follow(dirfd(dir), false);
    return real_closedir(dir);
}

FILE* fopen(const char* path, const char* how)
{
    REAL(fopen);
    if (!pass("fopen", AT_FDCWD, path))
        return nullptr;
    const bool track = opensBelow(AT_FDCWD, path);
    FILE* file = real_fopen(path, how);
    if (file && track)
        follow(fileno(file), true);
    return file;
}

FILE* fopen64(const char* path, const char* how)
{
    REAL(fopen64);
    if (!pass("fopen64", AT_FDCWD, path))
        return nullptr;
    const bool track = opensBelow(AT_FDCWD, path);
    FILE* file = real_fopen64(path, how);
    if (file && track)
        follow(fileno(file), true);
    return file;
}

size_t fread(void* buffer, size_t size, size_t count, FILE* file)
{
    REAL(fread);
    // A null stream is passed through to the library without being checked here.
    if (file && !pass("fread", -1, nullptr, fileno(file), true))
        return 0;
    return real_fread(buffer, size, count, file);
}

int fclose(FILE* file)
{
    REAL(fclose);
    // The stream's descriptor is cleared before it is closed, for the same reason as in
    // closedir().
    if (file)
        follow(fileno(file), false);
    return real_fclose(file);
}

int close(int fd)
{
    REAL(close);
    // Clearing a slot for a number that was never followed does nothing.
    follow(fd, false);
    return real_close(fd);
}

} // extern "C"
#pragma GCC visibility pop
