/*
 * Packs a folder tree into a new zip file, and unpacks a zip file into a folder, through libzip.
 * ZipArchive opens the archive exclusively and lets WalkDir recurse through the folder, adding
 * folders and regular files under their paths relative to the root; libzip writes the file only at
 * zip_close. UnzipArchive opens the output folder once as a descriptor and passes each entry to
 * ExtractEntry. ExtractEntry skips empty, absolute and ".." names and link entries, creates
 * folders with openat without following links, and copies the content in 16 KiB blocks. Results
 * reach the caller through the Completion as IKXError values, and progress reaches it in percent.
 */
#include "KXZipArchive.h"

#include "IKXError.h"
#include "IKXFileProvider.h"
#include "KXError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Kolvex {

namespace {

// Sets both the largest zip_fread request in ExtractEntry and the size of its copy buffer.
constexpr zip_uint64_t blockSize = 16384;

// The state is the Progress that ZipArchive received, and it is still alive because zip_close runs
// before ZipArchive returns. libzip's fraction from 0 to 1 becomes a percentage, so 0.25 gives 25.
void progressThunk(zip_t*, double fraction, void* state)
{
    (*static_cast<const KXZipArchive::Progress*>(state))(float(fraction * 100.0));
}

// The parts of an entry's name, or none when the name is empty, absolute or climbs out.
std::vector<std::string> safeComponents(const std::string& name)
{
    std::vector<std::string> parts;
    if (name.empty() || name.front() == '/')
        return {};
    size_t start = 0;
    // Loops while start <= size so that the last part is taken. For example, "a/./b/" gives "a"
    // and "b": the "." and the empty part after the trailing slash are dropped.
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        // Any ".." rejects the whole name, even one that stays inside, such as "a/../b".
        if (part == "..")
            return {};
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

// Unix archivers keep st_mode in the upper 16 bits of the external attributes. An entry whose
// attributes can't be read is treated as not a link.
bool isLinkEntry(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    return zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 &&
           system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Opens (making it when missing) each folder in turn below `fd`, never through a link. Takes
// ownership of `fd`; -1 when a part is not a real folder.
int openFolders(int fd, const std::vector<std::string>& parts, size_t count)
{
    // Each step opens the next part relative to the current descriptor and closes the old one, so
    // no descriptor is left open. A -1 from openat ends the loop and is returned. A count of 0
    // returns fd unchanged.
    for (size_t i = 0; i < count && fd >= 0; ++i) {
        ::mkdirat(fd, parts[i].c_str(), 0777);
        const int next =
            ::openat(fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    return fd;
}

bool writeAll(int fd, const char* bytes, size_t length)
{
    // write may accept fewer bytes than asked, so the loop continues from where it stopped. EINTR
    // retries, and an error or a zero-byte write returns false.
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        length -= size_t(written);
    }
    return true;
}

} // namespace

void KXZipArchive::CompleteWithZipError(int code, const Completion& completion)
{
    // With no completion there is nobody to tell, so the code is dropped.
    if (!completion)
        return;
    if (code == 0) {
        completion(KX_SUCCEED());
        return;
    }
    // The zip_error_t exists only to get the text for the code, and it is released after that text
    // has been formatted.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    completion(KX_FAILED("Zip Archive error %s", zip_error_strerror(&error)));
    zip_error_fini(&error);
}

void KXZipArchive::ZipArchive(const std::string& folder, const std::string& zipPath,
                              const Progress& progress, const Completion& completion)
{
    int code = 0;
    // ZIP_EXCL makes zip_open fail on an existing file at zipPath instead of adding to it.
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!archive) {
        CompleteWithZipError(code, completion);
        return;
    }
    if (progress)
        zip_register_progress_callback_with_state(archive, 0.0, progressThunk, nullptr,
                                                  const_cast<Progress*>(&progress));
    // Trailing slashes are trimmed so that WalkDir cuts exactly the root's prefix; for example,
    // "data//" becomes "data".
    std::string root = folder;
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    std::shared_ptr<const IKXError> result = WalkDir(root, root, archive);
    // The archive is only written here; a failed write must not pass for success.
    if (zip_close(archive) != 0) {
        std::shared_ptr<const IKXError> closing =
            KX_FAILED("Zip Archive error %s", zip_strerror(archive));
        // After a failed zip_close the archive is still open, so it is released here.
        zip_discard(archive);
        // A walk error takes precedence over the close error.
        if (result->Succeed())
            result = closing;
    }
    if (completion)
        completion(result);
}

// Adds everything under current and recurses into subfolders. It stops at the first failure and
// returns that error, or success.
std::shared_ptr<const IKXError> KXZipArchive::WalkDir(const std::string& root,
                                                      const std::string& current, zip_t* archive)
{
    DIR* dir = ::opendir(current.c_str());
    if (!dir) {
        const int number = errno;
        return KX_FAILED("Failed to open input directory: %d, %s", number, std::strerror(number));
    }
    std::shared_ptr<const IKXError> result = KX_SUCCEED();
    // Names in the archive are the full path minus the root and its slash. For example, root
    // "/data/in" gives skip 9, so "/data/in/a/b.txt" is stored as "a/b.txt".
    const size_t skip = root == "/" ? 1 : root.size() + 1;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string full = current + "/" + name;
        const std::string inArchive = full.substr(skip);
        struct stat info;
        // lstat sees the link itself. For a link, stat replaces info with the target's data, so
        // only links to regular files go on, and they are added as files.
        if (::lstat(full.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            // A linked folder could lead anywhere, back up the tree too; a linked file is
            // taken as its content.
            if (::stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
                continue;
        }
        if (S_ISDIR(info.st_mode)) {
            if (zip_dir_add(archive, inArchive.c_str(), ZIP_FL_ENC_UTF_8) < 0) {
                result = KX_FAILED("Failed to add directory to zip : %s", zip_strerror(archive));
                break;
            }
            // The same root is passed down so that nested entries keep paths relative to the top
            // folder.
            result = WalkDir(root, full, archive);
            if (!result->Succeed())
                break;
            continue;
        }
        // Pipes, sockets and devices would block the archive's writing or never end.
        if (!S_ISREG(info.st_mode))
            continue;
        // Start 0 and length 0 take the whole file, which is read only when zip_close writes the
        // archive.
        zip_source_t* source = zip_source_file(archive, full.c_str(), 0, 0);
        if (!source) {
            result = KX_FAILED("Failed to add file to zip : %s", zip_strerror(archive));
            break;
        }
        if (zip_file_add(archive, inArchive.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // A source that zip_file_add rejected still belongs to the caller; after a successful
            // add, the archive owns it.
            zip_source_free(source);
            result = KX_FAILED("Failed to add file to zip: %s", zip_strerror(archive));
            break;
        }
    }
    ::closedir(dir);
    return result;
}

void KXZipArchive::UnzipArchive(const std::string& zipPath, const std::string& outFolder,
                                const Progress& progress, const Completion& completion)
{
    if (!IKXFileProvider::PathFileExist(outFolder) &&
        !IKXFileProvider::CreateDir(outFolder)->Succeed()) {
        if (completion)
            completion(KX_FAILED("Failed to create output path %s.", outFolder.c_str()));
        return;
    }
    // Kept open for the whole run so that every entry is created relative to this one folder.
    const int rootFd = ::open(outFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) {
        if (completion)
            completion(KX_FAILED("Failed to create output path %s.", outFolder.c_str()));
        return;
    }
    int code = 0;
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        ::close(rootFd);
        CompleteWithZipError(code, completion);
        return;
    }
    std::shared_ptr<const IKXError> result = KX_SUCCEED();
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // Progress is reported before each entry, so it never reaches 100. With 4 entries it
        // reports 0, 25, 50 and 75.
        if (progress)
            progress(float(i) * 100.0f / float(count));
        zip_stat_t info;
        zip_stat_init(&info);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &info) != 0 ||
            !(info.valid & ZIP_STAT_NAME) || !(info.valid & ZIP_STAT_SIZE)) {
            result = KX_FAILED("Zip Archive error %s", zip_strerror(archive));
            // A bad entry is recorded and skipped. The loop continues, and the completion receives
            // the last failing entry's error.
            continue;
        }
        std::shared_ptr<const IKXError> entry =
            ExtractEntry(archive, zip_uint64_t(i), info, rootFd, outFolder);
        if (!entry->Succeed())
            result = entry;
    }
    // The archive was opened read-only, so it is discarded and nothing is written back.
    zip_discard(archive);
    ::close(rootFd);
    if (completion)
        completion(result);
}

std::shared_ptr<const IKXError> KXZipArchive::ExtractEntry(zip_t* archive, zip_uint64_t index,
                                                           const zip_stat_t& info, int rootFd,
                                                           const std::string& outFolder)
{
    const std::string name = info.name;
    const std::vector<std::string> parts = safeComponents(name);
    // Unsafe names and link entries are skipped and count as success, so one such entry does not
    // fail the whole unpack.
    if (parts.empty() || isLinkEntry(archive, index))
        return KX_SUCCEED();
    // A name ending in '/' is a folder entry, and all of its parts become folders. A failure here
    // is ignored.
    if (name.back() == '/') {
        // dup is needed because openFolders closes the descriptor it receives, while rootFd serves
        // every entry.
        const int fd = openFolders(::dup(rootFd), parts, parts.size());
        if (fd >= 0)
            ::close(fd);
        return KX_SUCCEED();
    }

    // Used only in error messages; the file itself is reached through the descriptors.
    const std::string target = IKXFileProvider::AppendPathComponent(outFolder, name);
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file)
        return KX_FAILED("Zip Archive error %s", zip_strerror(archive));
    // Only the parent folders are made here. For "a/b/c.txt", this creates a and a/b, and c.txt is
    // then opened in a/b.
    const int folderFd = openFolders(::dup(rootFd), parts, parts.size() - 1);
    int fd = -1;
    if (folderFd >= 0) {
        // Never through a link, and never into a pipe that would block.
        fd = ::openat(folderFd, parts.back().c_str(),
                      O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        ::close(folderFd);
        struct stat status;
        // Something at that name that is not a regular file is closed untouched; only a regular
        // file is truncated to drop its old content.
        if (fd >= 0 &&
            (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || ::ftruncate(fd, 0) != 0)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        zip_fclose(file);
        return KX_FAILED("Can't create file %s for extract.", target.c_str());
    }

    std::shared_ptr<const IKXError> result = KX_SUCCEED();
    std::vector<char> block(blockSize);
    // The caller checked that the size is valid; the copy stops after that many uncompressed
    // bytes.
    zip_uint64_t left = info.size;
    while (left > 0) {
        const zip_int64_t got = zip_fread(file, block.data(), std::min(left, blockSize));
        // An error or an entry shorter than it claims ends the copy rather than looping.
        if (got <= 0) {
            result = KX_FAILED("Zip Archive error %s",
                               got < 0 ? zip_file_strerror(file) : "unexpected end of entry");
            break;
        }
        if (!writeAll(fd, block.data(), size_t(got))) {
            result = KX_FAILED("Can't create file %s for extract.", target.c_str());
            break;
        }
        left -= zip_uint64_t(got);
    }
    // The check sum is only compared once the end of the entry is read.
    if (result->Succeed() && zip_fread(file, block.data(), 1) < 0)
        result = KX_FAILED("Zip Archive error %s", zip_file_strerror(file));
    zip_fclose(file);
    // close can report a delayed write error, so it counts unless an earlier error is already
    // kept.
    if (::close(fd) != 0 && result->Succeed())
        result = KX_FAILED("Can't create file %s for extract.", target.c_str());
    return result;
}

} // namespace Kolvex
