// A FUSE file system for tests that passes a folder through, built on libfuse's high-level API
// as the file systems of cameras and phones are: a file still open when it is unlinked is kept
// under a hidden name by a rename, and renames may be refused.
//
//   tessaro-test-passfs SOURCE MOUNTPOINT -o renames=refused   every rename fails with EPERM
//   tessaro-test-passfs SOURCE MOUNTPOINT -o renames=none      the file system has no rename
//   tessaro-test-passfs SOURCE MOUNTPOINT -o renames=passed    renames are made
//   -o threads=many          requests are answered on several threads, as fuse_main does unless
//                            told otherwise: a file's release, which the kernel sends without
//                            waiting for it, may then be handled after a later unlink
//   -o release_delay=MS      each release reaches the file system that much later than the
//                            requests read after it, as on a busy or slow camera's
//   -o hard_remove           a file open is unlinked at once
//   -o locked_while=PATH     while PATH exists, unlinks and folder removals fail with EPERM, as
//                            on a camera whose card is locked
//   -o stall_while=PATH      while PATH exists, each look at attributes waits, as on a camera
//                            that stopped answering
//
// It runs single-threaded unless told otherwise, and goes to the background once mounted;
// unmounting ends it.
#define FUSE_USE_VERSION 35

#include <fuse.h>
#include <fuse_lowlevel.h>
#include <linux/fuse.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

int rootFd = -1;

struct Options
{
    char* renames = nullptr;
    char* threads = nullptr;
    int releaseDelay = 0; // milliseconds
    int hardRemove = 0;
    char* lockedWhile = nullptr;
    char* stallWhile = nullptr;
};

const fuse_opt optionSpec[] = {{"renames=%s", offsetof(Options, renames), 0},
                               {"threads=%s", offsetof(Options, threads), 0},
                               {"release_delay=%d", offsetof(Options, releaseDelay), 0},
                               {"hard_remove", offsetof(Options, hardRemove), 1},
                               {"locked_while=%s", offsetof(Options, lockedWhile), 0},
                               {"stall_while=%s", offsetof(Options, stallWhile), 0},
                               FUSE_OPT_END};

int hardRemove = 0;
const char* lockedWhile = nullptr;
const char* stallWhile = nullptr;

bool present(const char* path)
{
    return path && ::access(path, F_OK) == 0;
}

void* start(fuse_conn_info*, fuse_config* config)
{
    config->hard_remove = hardRemove;
    return nullptr;
}

// The path below the source folder, as the system calls relative to it take it.
const char* below(const char* path)
{
    return path[1] == '\0' ? "." : path + 1;
}

int result(int value)
{
    return value < 0 ? -errno : value;
}

int getAttr(const char* path, struct stat* st, fuse_file_info* fi)
{
    while (present(stallWhile))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (fi)
        return result(::fstat(int(fi->fh), st));
    return result(::fstatat(rootFd, below(path), st, AT_SYMLINK_NOFOLLOW));
}

int readDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags)
{
    const int fd = ::openat(rootFd, below(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        ::close(fd);
        return -error;
    }
    while (const dirent* entry = ::readdir(dir))
        fill(buffer, entry->d_name, nullptr, 0, fuse_fill_dir_flags(0));
    ::closedir(dir);
    return 0;
}

int openFile(const char* path, fuse_file_info* fi)
{
    const int fd = ::openat(rootFd, below(path), fi->flags | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    fi->fh = uint64_t(fd);
    return 0;
}

int createFile(const char* path, mode_t mode, fuse_file_info* fi)
{
    const int fd = ::openat(rootFd, below(path), fi->flags | O_CREAT | O_CLOEXEC, mode);
    if (fd < 0)
        return -errno;
    fi->fh = uint64_t(fd);
    return 0;
}

int readFile(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi)
{
    return result(int(::pread(int(fi->fh), buffer, size, offset)));
}

int writeFile(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* fi)
{
    return result(int(::pwrite(int(fi->fh), buffer, size, offset)));
}

int releaseFile(const char*, fuse_file_info* fi)
{
    ::close(int(fi->fh));
    return 0;
}

int syncFile(const char*, int dataOnly, fuse_file_info* fi)
{
    return result(dataOnly ? ::fdatasync(int(fi->fh)) : ::fsync(int(fi->fh)));
}

int truncateFile(const char* path, off_t size, fuse_file_info* fi)
{
    if (fi)
        return result(::ftruncate(int(fi->fh), size));
    const int fd = ::openat(rootFd, below(path), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    const int done = result(::ftruncate(fd, size));
    ::close(fd);
    return done;
}

int unlinkFile(const char* path)
{
    if (present(lockedWhile))
        return -EPERM;
    return result(::unlinkat(rootFd, below(path), 0));
}

int makeFolder(const char* path, mode_t mode)
{
    return result(::mkdirat(rootFd, below(path), mode));
}

int removeFolder(const char* path)
{
    if (present(lockedWhile))
        return -EPERM;
    return result(::unlinkat(rootFd, below(path), AT_REMOVEDIR));
}

int changeMode(const char* path, mode_t mode, fuse_file_info*)
{
    return result(::fchmodat(rootFd, below(path), mode, 0));
}

int changeOwner(const char* path, uid_t owner, gid_t group, fuse_file_info*)
{
    return result(::fchownat(rootFd, below(path), owner, group, AT_SYMLINK_NOFOLLOW));
}

int setTimes(const char* path, const struct timespec times[2], fuse_file_info*)
{
    return result(::utimensat(rootFd, below(path), times, AT_SYMLINK_NOFOLLOW));
}

int fileSystemFacts(const char*, struct statvfs* facts)
{
    return result(::fstatvfs(rootFd, facts));
}

int refuseRename(const char*, const char*, unsigned int)
{
    return -EPERM;
}

int renameEntry(const char* from, const char* to, unsigned int flags)
{
    return result(::renameat2(rootFd, below(from), rootFd, below(to), flags));
}

// Reads the kernel's requests on one thread and answers each at once, but a release, which is
// answered on a thread of its own `delay` later: libfuse counts its file open until then, as a
// daemon of several threads does when an unlink sent after the release is handled first.
int lateReleaseLoop(fuse_session* session, std::chrono::milliseconds delay)
{
    std::mutex mutex;
    std::vector<std::thread> late;
    int status = 0;
    while (!fuse_session_exited(session)) {
        fuse_buf* buffer = new fuse_buf{};
        const int got = fuse_session_receive_buf(session, buffer);
        const bool release =
            got > 0 && !(buffer->flags & FUSE_BUF_IS_FD) &&
            static_cast<const fuse_in_header*>(buffer->mem)->opcode == FUSE_RELEASE;
        if (release) {
            const std::lock_guard<std::mutex> locker(mutex);
            late.emplace_back([session, buffer, delay] {
                std::this_thread::sleep_for(delay);
                fuse_session_process_buf(session, buffer);
                std::free(buffer->mem);
                delete buffer;
            });
            continue;
        }
        if (got > 0)
            fuse_session_process_buf(session, buffer);
        std::free(buffer->mem);
        delete buffer;
        if (got == -EINTR)
            continue;
        if (got <= 0) {
            status = got < 0 && got != -ENODEV ? got : 0;
            break;
        }
    }
    for (std::thread& thread : late)
        thread.join();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s SOURCE MOUNTPOINT [-o renames=refused|none|passed] "
                     "[-o threads=one|many] [-o release_delay=MS]\n",
                     argv[0]);
        return 2;
    }
    rootFd = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    // What is left is FUSE's own command line: the mount point and its options.
    std::vector<char*> rest = {argv[0]};
    rest.insert(rest.end(), argv + 2, argv + argc);
    fuse_args args = FUSE_ARGS_INIT(int(rest.size()), rest.data());
    Options options;
    if (fuse_opt_parse(&args, &options, optionSpec, nullptr) != 0)
        return 1;
    const std::string threads = options.threads ? options.threads : "one";
    if (threads != "one" && threads != "many") {
        std::fprintf(stderr, "threads= takes one or many\n");
        return 2;
    }
    fuse_opt_add_arg(&args, "-odefault_permissions");

    hardRemove = options.hardRemove;
    lockedWhile = options.lockedWhile;
    stallWhile = options.stallWhile;
    fuse_operations operations = {};
    operations.init = start;
    operations.getattr = getAttr;
    operations.readdir = readDir;
    operations.open = openFile;
    operations.create = createFile;
    operations.read = readFile;
    operations.write = writeFile;
    operations.release = releaseFile;
    operations.fsync = syncFile;
    operations.truncate = truncateFile;
    operations.unlink = unlinkFile;
    operations.mkdir = makeFolder;
    operations.rmdir = removeFolder;
    operations.chmod = changeMode;
    operations.chown = changeOwner;
    operations.utimens = setTimes;
    operations.statfs = fileSystemFacts;
    const std::string renames = options.renames ? options.renames : "refused";
    if (renames == "refused")
        operations.rename = refuseRename;
    else if (renames == "passed")
        operations.rename = renameEntry;
    else if (renames != "none") {
        std::fprintf(stderr, "renames= takes refused, none or passed\n");
        return 2;
    }
    fuse_cmdline_opts command = {};
    if (fuse_parse_cmdline(&args, &command) != 0 || !command.mountpoint)
        return 2;
    fuse* fs = fuse_new(&args, &operations, sizeof operations, nullptr);
    int status = 1;
    if (fs && fuse_mount(fs, command.mountpoint) == 0) {
        fuse_session* session = fuse_get_session(fs);
        if (fuse_daemonize(command.foreground) == 0 && fuse_set_signal_handlers(session) == 0) {
            if (options.releaseDelay > 0)
                status = lateReleaseLoop(session, std::chrono::milliseconds(options.releaseDelay));
            else if (threads == "many") {
                fuse_loop_config* config = fuse_loop_cfg_create();
                fuse_loop_cfg_set_clone_fd(config, unsigned(command.clone_fd));
                fuse_loop_cfg_set_idle_threads(config, command.max_idle_threads);
                fuse_loop_cfg_set_max_threads(config, command.max_threads);
                status = fuse_loop_mt(fs, config);
                fuse_loop_cfg_destroy(config);
            } else
                status = fuse_loop(fs);
            fuse_remove_signal_handlers(session);
        }
        fuse_unmount(fs);
    }
    if (fs)
        fuse_destroy(fs);
    std::free(command.mountpoint);
    fuse_opt_free_args(&args);
    return status == 0 ? 0 : 1;
}
