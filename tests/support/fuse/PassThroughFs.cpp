// A FUSE file system for tests that passes a folder through, built on libfuse's high-level API
// as the file systems of cameras and phones are: a file still open when it is unlinked is kept
// under a hidden name by a rename, and renames may be refused.
//
//   tessaro-test-passfs SOURCE MOUNTPOINT -o renames=refused   every rename fails with EPERM
//   tessaro-test-passfs SOURCE MOUNTPOINT -o renames=none      the file system has no rename
//   tessaro-test-passfs SOURCE MOUNTPOINT -o hard_remove       a file open is unlinked at once
//
// It runs single-threaded, so that a file closed before its unlink is let go of first, and goes
// to the background once mounted; unmounting ends it.
#define FUSE_USE_VERSION 35

#include <fuse.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

int rootFd = -1;

struct Options
{
    char* renames = nullptr;
    int hardRemove = 0;
};

const fuse_opt optionSpec[] = {{"renames=%s", offsetof(Options, renames), 0},
                               {"hard_remove", offsetof(Options, hardRemove), 1},
                               FUSE_OPT_END};

int hardRemove = 0;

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
    return result(::unlinkat(rootFd, below(path), 0));
}

int makeFolder(const char* path, mode_t mode)
{
    return result(::mkdirat(rootFd, below(path), mode));
}

int removeFolder(const char* path)
{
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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SOURCE MOUNTPOINT [-o renames=refused|none]\n", argv[0]);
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
    fuse_opt_add_arg(&args, "-s");
    fuse_opt_add_arg(&args, "-odefault_permissions");

    hardRemove = options.hardRemove;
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
    else if (renames != "none") {
        std::fprintf(stderr, "renames= takes refused or none\n");
        return 2;
    }
    const int status = fuse_main(args.argc, args.argv, &operations, nullptr);
    fuse_opt_free_args(&args);
    return status;
}
