/*
 * Writes a file's new contents to a fresh staging file beside it, flushes that to disk and renames
 * it over the old name, then syncs the folder. Any failure up to the rename unlinks the staging
 * file and returns false.
 */
#include "KXReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kolvex {

namespace {
bool writeAll(int fd, const std::string& contents)
{
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t wrote = ::write(fd, contents.data() + done, contents.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += std::size_t(wrote);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // Examples: "/a/b" gives "/a", "/b" gives "/", and "b" gives ".".
    return slash == 0 ? "/" : path.substr(0, slash);
}
} // namespace

bool KXReplaceFile::Write(const std::string& path, const std::string& contents)
{
    if (path.empty())
        return false;
    std::string staged = path + ".XXXXXX";
    // mkostemp replaces the six X's with a unique suffix and creates the file exclusively with
    // mode 0600.
    const int fd = ::mkostemp(staged.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // The replaced file keeps its mode; a new one stays private to the user.
    struct stat old;
    bool ok = true;
    if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, contents) && ::fsync(fd) == 0;
    // The result of close is checked because close can report a write that failed late.
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(staged.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(staged.c_str());
        return false;
    }
    // The new name lasts a power cut only once the folder is synced too.
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

} // namespace Kolvex
