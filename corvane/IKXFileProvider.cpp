/*
 * Implements the static file-system helpers. Path text is split and joined by hand around a single
 * trailing separator, existence and type checks go through stat and lstat, and tree operations are
 * handed to KXDirOperation. Overwriting moves and copies share one pattern through Replacement:
 * the entry in the way is renamed aside, the operation runs, and the aside entry is put back on
 * failure or removed on success. The program file is resolved once from /proc/self/exe when the
 * library loads, and the application path, name and support folder derive from it. Errors come
 * back as IKXError objects built from errno or from formatted text.
 */
#include "IKXFileProvider.h"

#include "IKXLogConfig.h"
#include "IKXStringHelper.h"
#include "KXDirOperation.h"
#include "KXError.h"
#include "KXPrivateTmp.h"
#include "KXRandom.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <link.h>
#include <locale>
#include <sstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Kolvex {

namespace {
// Wraps a system error number in an error object that records this file, line and function; it is
// used with errno right after the failing call, so nothing in between can change the value.
#define KX_SYSTEM_ERROR(number) IKXError::MallocWinError((number), __FILE__, __LINE__, __func__)

// The end of the text to search: a trailing separator is not a component boundary.
size_t componentSearchEnd(const std::string& path)
{
    // Only one trailing separator is dropped: for "a/b/" the end is 3, and for "/" it is 0.
    size_t end = path.size();
    if (end > 0 && path[end - 1] == IKXFileProvider::PathSeparator)
        --end;
    return end;
}

// Index of the separator that starts the last component, or npos when there is none. For "a/b/"
// the search ends at index 2 and finds the separator at 1; for "/" alone the end is 0, so nothing
// is found.
size_t lastSeparator(const std::string& path)
{
    const size_t end = componentSearchEnd(path);
    if (end == 0)
        return std::string::npos;
    return path.rfind(IKXFileProvider::PathSeparator, end - 1);
}

// Adds up the sizes of the regular files under folder by recursing into real subfolders. An entry
// whose status or size cannot be read is skipped, and a folder that cannot be opened adds nothing.
unsigned long long treeSize(const fs::path& folder)
{
    IKXLogConfig::Info("us std::filesystem to CalcDirectorySize\n");
    unsigned long long total = 0;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    // The loop stops on the first iteration error, so any entries of this folder after it go
    // uncounted. Folders denied by permission open as empty instead of failing.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code entryError;
        // symlink_status describes the entry itself, so a link to a folder is not reported as a
        // folder here.
        const fs::file_status own = it->symlink_status(entryError);
        if (entryError)
            continue;
        if (fs::is_directory(own)) {
            total += treeSize(it->path());
            continue;
        }
        // A link to a folder is not followed (it may lead back up the tree); a link to a file
        // counts its target, as a plain file does.
        const fs::file_status target = fs::is_symlink(own) ? it->status(entryError) : own;
        if (entryError || !fs::is_regular_file(target))
            continue;
        const uintmax_t size = fs::file_size(it->path(), entryError);
        if (!entryError)
            total += size;
    }
    return total;
}

// Parks an existing destination aside for an overwrite; empty text when nothing was in the way.
struct Replacement
{
    // The path the operation writes to. aside is the temporary name the previous entry was renamed
    // to; an empty aside means there was nothing to protect.
    std::string destination;
    std::string aside;

    // Puts the old entry back after a failed operation, dropping what the operation left.
    void restore() const
    {
        // Nothing was moved aside, so there is nothing to put back, and whatever the operation
        // left stays.
        if (aside.empty())
            return;
        // Whatever the failed operation left at the destination is removed first, so the rename
        // back does not meet it.
        if (KXDirOperation::EntryExists(destination))
            KXDirOperation::RemoveEntry(destination);
        if (std::rename(aside.c_str(), destination.c_str()) != 0)
            IKXLogConfig::Fatal("Could not put %s back from %s.", destination.c_str(),
                                aside.c_str());
    }

    // Called after success: the old entry kept aside is deleted. If that fails, it stays behind
    // under the aside name and only a warning is logged.
    void discard() const
    {
        if (!aside.empty() && !KXDirOperation::RemoveEntry(aside))
            IKXLogConfig::Warning("Could not remove the replaced %s.", aside.c_str());
    }
};
} // namespace

// Joins without doubling the separator: ("a/", "b") and ("a", "b") both give "a/b", and an empty
// folder gives the name alone.
std::string IKXFileProvider::AppendPathComponent(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == PathSeparator)
        return folder + name;
    return folder + PathSeparator + name;
}

// For "a/b/" this gives "b/", for "/x" it gives "x", and a path with no separator comes back
// whole.
std::string IKXFileProvider::LastPathComponent(const std::string& path)
{
    const size_t separator = lastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// For "a/b/" this gives "a". For "/x" the separator sits at index 0, so the result is "" rather
// than "/".
std::string IKXFileProvider::RemoveLastPathComponent(const std::string& path)
{
    const size_t separator = lastSeparator(path);
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

// stat follows links, so a link whose target is missing counts as absent. An empty path is false
// without a system call.
bool IKXFileProvider::PathFileExist(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

std::string IKXFileProvider::GetTmpPath()
{
    // Whitespace around $TMPDIR is trimmed, so a value of only whitespace counts as unset.
    std::string folder = IKXStringHelper::Trimmed(qEnvironmentVariable("TMPDIR").toStdString());
    if (folder.empty())
        return KXPrivateTmp::PrivateFolder("/tmp");
    // The separator is added so callers can append a file name directly.
    if (folder.back() != PathSeparator)
        folder += PathSeparator;
    return folder;
}

std::string IKXFileProvider::GetTmpPathFile()
{
    // The name is joined with AppendPathComponent, so the result is right whichever ending the
    // temporary folder has.
    return AppendPathComponent(GetTmpPath(), CreateRandomString(20));
}

namespace {
std::string resolveProgramFile()
{
    std::error_code ec;
    // The kernel link names the running program's file. If it cannot be read, the cached path is
    // empty, and GetApplicationPath and GetApplicationName return "".
    std::string path = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec)
        return {};
    // A program replaced under itself (a package upgrade) reads so; the new file has its name.
    static const std::string deleted = " (deleted)";
    // The suffix is dropped only when no file by the full text exists, so a program whose real
    // name ends in " (deleted)" keeps it.
    if (path.size() > deleted.size() &&
        path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0 &&
        !fs::exists(path, ec))
        path.resize(path.size() - deleted.size());
    return path;
}

// Resolved once, when the library loads: the folders named after the program stay the same
// for the whole run, as the settings path does.
const std::string& programFile()
{
    static const std::string file = resolveProgramFile();
    return file;
}

// Forces the first call during the library's static initialization, so a later rename or
// replacement of the program file does not change the cached path.
const bool programFileAtLoad = !programFile().empty();

// Passed through dl_iterate_phdr's data pointer: name is the file name searched for, and found
// receives the first loaded path that matches.
struct ModuleSearch
{
    std::string name;
    std::string found;
};

// "libcorvane.so" also matches "libcorvane.so.4" and "libcorvane.so.4.5.0".
bool sameModule(const std::string& file, const std::string& wanted)
{
    if (file == wanted)
        return true;
    // Example: with wanted "libcorvane.so" and file "libcorvane.so.4", the prefix matches, the
    // next character is '.', and wanted ends in ".so", so the result is true. "libcorvane.so2"
    // fails on the character after the prefix, and a wanted name without ".so" matches only
    // exactly.
    return file.size() > wanted.size() && file.compare(0, wanted.size(), wanted) == 0 &&
           file[wanted.size()] == '.' && wanted.size() > 3 &&
           wanted.compare(wanted.size() - 3, 3, ".so") == 0;
}
} // namespace

std::string IKXFileProvider::GetApplicationPath()
{
    // The folder part of the cached program file, or "" when that file could not be resolved.
    return RemoveLastPathComponent(programFile());
}

std::string IKXFileProvider::GetApplicationName()
{
    // The extension is cut before the folder, but extensionDot ignores dots in folder names, so
    // "/opt/app.d/run" gives "run".
    return LastPathComponent(RemovePathExtension(programFile()));
}

std::string IKXFileProvider::GetModulePath(const std::string& moduleName)
{
    // The search state lives on this stack frame. The callback runs synchronously inside
    // dl_iterate_phdr, so the pointer stays valid for every call.
    ModuleSearch search{moduleName, {}};
    ::dl_iterate_phdr(
        [](struct dl_phdr_info* info, size_t, void* data) {
            auto* search = static_cast<ModuleSearch*>(data);
            // Entries with no name, such as the main program's, are skipped.
            if (!info->dlpi_name || !*info->dlpi_name)
                return 0;
            const std::string path = info->dlpi_name;
            if (!sameModule(LastPathComponent(path), search->name))
                return 0;
            search->found = path;
            // A non-zero return stops the iteration, so the first matching library in load order
            // wins.
            return 1;
        },
        &search);
    if (search.found.empty()) {
        // The error object is built only to format ENOENT text for the log; the caller gets an
        // empty string, not the error.
        auto error = IKXError::MallocWinError(ENOENT, __FILE__, __LINE__, "GetModulePath");
        IKXLogConfig::Info("Failed get module %s handle.", moduleName.c_str());
        IKXLogConfig::Info("Error %s.", error->GetFormatText().c_str());
        return std::string();
    }
    std::error_code ec;
    // canonical resolves links and relative parts so the folder is the real one. If that fails,
    // the name as the loader reported it is used.
    const fs::path absolute = fs::canonical(search.found, ec);
    return RemoveLastPathComponent(ec ? search.found : absolute.string());
}

std::string IKXFileProvider::GetGenericPath(PathName name)
{
    // Each location is trimmed, and an empty result from Qt passes through as "".
    auto location = [](QStandardPaths::StandardLocation which) {
        return IKXStringHelper::Trimmed(QStandardPaths::writableLocation(which).toStdString());
    };
    switch (name) {
    case PathNameHome:
        // Home is taken as the parent of the desktop folder; for example, "/home/u/Desktop" gives
        // "/home/u".
        return RemoveLastPathComponent(location(QStandardPaths::DesktopLocation));
    case PathNameDocuments:
        return location(QStandardPaths::DocumentsLocation);
    case PathNameMusic:
        return location(QStandardPaths::MusicLocation);
    case PathNameVideos:
        return location(QStandardPaths::MoviesLocation);
    case PathNamePictures:
        return location(QStandardPaths::PicturesLocation);
    case PathNameApplicationSupport: {
        const std::string folder = location(QStandardPaths::GenericConfigLocation);
        // An empty configuration folder stays empty, so the program name alone is never returned
        // as a folder.
        return folder.empty() ? folder : AppendPathComponent(folder, GetApplicationName());
    }
    // PathNameDesktop and PathNameDesktopFolder have no case and land here, as does any value
    // outside the enum.
    default:
        return location(QStandardPaths::DesktopLocation);
    }
}

std::string IKXFileProvider::AppendPathExtension(const std::string& path,
                                                 const std::string& extension)
{
    // Both "txt" and ".txt" turn "a" into "a.txt". An empty extension leaves the path unchanged.
    if (extension.empty())
        return path;
    if (extension.front() == '.')
        return path + extension;
    return path + "." + extension;
}

namespace {
// The last dot of the last component, or npos.
size_t extensionDot(const std::string& path)
{
    // The dot must come after the last separator: "a.b/c" has none, "a/c.tar.gz" gives the dot
    // before "gz", and "a/.cfg" gives the dot that starts ".cfg".
    const size_t dot = path.rfind('.');
    const size_t separator = path.rfind(IKXFileProvider::PathSeparator);
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return std::string::npos;
    return dot;
}
} // namespace

std::string IKXFileProvider::PathExtension(const std::string& path)
{
    const size_t dot = extensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string IKXFileProvider::URLExtension(const std::string& url)
{
    const size_t dot = url.rfind('.');
    if (dot == std::string::npos || url.find('/', dot) != std::string::npos)
        return std::string();
    std::string extension = url.substr(dot + 1);
    const size_t query = extension.find('?');
    if (query != std::string::npos)
        extension.resize(query);
    return extension;
}

std::string IKXFileProvider::RemovePathExtension(const std::string& path)
{
    const size_t dot = extensionDot(path);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string IKXFileProvider::CreateRandomString(int count)
{
    return KXRandom::String(count);
}

std::string IKXFileProvider::CreateRandomFileName(const std::string& extension, int count)
{
    return AppendPathExtension(CreateRandomString(count), extension);
}

std::string IKXFileProvider::GenerateUUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

std::string IKXFileProvider::FilesystemIllegalCharset()
{
    return "<>:\"/\\|?*^";
}

std::string IKXFileProvider::ReplaceIllegalChar(const std::string& name, char replacement)
{
    const std::string illegal = FilesystemIllegalCharset();
    // A replacement that is itself in the illegal set would defeat the cleaning, so a space is
    // used instead.
    if (illegal.find(replacement) != std::string::npos) {
        IKXLogConfig::Info("The replace char %c is illegal.", replacement);
        replacement = ' ';
    }
    std::string result = name;
    for (char& c : result) {
        if (illegal.find(c) != std::string::npos)
            c = replacement;
    }
    return result;
}

unsigned int IKXFileProvider::MaxPathFileLength()
{
    return 259;
}

std::string IKXFileProvider::MakeValidFilenameAtPath(const std::string& name,
                                                     const std::string& extension,
                                                     const std::string& folder)
{
    const int limit = static_cast<int>(MaxPathFileLength());
    const std::string cleaned = ReplaceIllegalChar(name, ' ');
    // A fixed 8 is added to the measured lengths. For example, folder 200, extension 3 and name 40
    // give 251, which is under 259, so the name is only cleaned and trimmed.
    const size_t total = folder.size() + extension.size() + cleaned.size() + 8;
    if (total < MaxPathFileLength())
        return IKXStringHelper::Trimmed(cleaned);
    IKXLogConfig::Info("Path filename is too long (must lower than %d)", limit);
    IKXLogConfig::Info("Path: %s \nFile name: %s.%s\n", folder.c_str(), name.c_str(),
                       extension.c_str());
    // When folder and extension plus 3 already reach the limit, no name can fit, so "" is returned
    // after a fatal log.
    if (folder.size() + extension.size() + 3 >= MaxPathFileLength()) {
        IKXLogConfig::Fatal("Path is too long(over %d) and it can't trunc.", limit);
        return std::string();
    }
    // Cut by UTF-16 units as the length limit counts them, never inside a character.
    const size_t used = folder.size() + extension.size();
    // The room for the name is 251 minus the folder and extension bytes. With folder 200 and
    // extension 3, the first 48 UTF-16 units of the name are kept.
    const size_t units = used < 251 ? 251 - used : 0;
    const std::u16string wide = QString::fromStdString(cleaned).toStdU16String();
    size_t keep = std::min(units, wide.size());
    // If the cut falls between a high and a low surrogate, the high one is dropped too, so the
    // result stays valid text.
    if (keep > 0 && keep < wide.size() && QChar::isHighSurrogate(wide[keep - 1]))
        --keep;
    return IKXStringHelper::Trimmed(QString::fromStdU16String(wide.substr(0, keep)).toStdString());
}

std::string IKXFileProvider::CreateUniquePathFile(const std::string& name,
                                                  const std::string& extension,
                                                  const std::string& folder)
{
    // Tries names until one is free. For "report", "pdf" and "/d" it tests "/d/report.pdf", then
    // "/d/report_1.pdf", and so on; the loop has no upper bound.
    for (unsigned long long i = 0;; ++i) {
        const std::string base = i == 0 ? name : name + "_" + std::to_string(i);
        const std::string candidate =
            AppendPathExtension(AppendPathComponent(folder, base), extension);
        if (!PathFileExist(candidate))
            return candidate;
    }
}

bool IKXFileProvider::IsRegularFile(const std::string& path)
{
    std::error_code ec;
    // The error_code overload turns a missing or unreadable path into false instead of throwing.
    return fs::is_regular_file(path, ec);
}

std::shared_ptr<const IKXError> IKXFileProvider::RemoveFile(const std::string& path)
{
    if (::unlink(path.c_str()) != 0)
        return KX_SYSTEM_ERROR(errno);
    return KX_SUCCEED();
}

std::shared_ptr<const IKXError> IKXFileProvider::RemoveDir(const std::string& path)
{
    if (::rmdir(path.c_str()) != 0)
        return KX_SYSTEM_ERROR(errno);
    return KX_SUCCEED();
}

std::shared_ptr<const IKXError> IKXFileProvider::RemovePathFile(const std::string& path)
{
    // A link to a folder is removed as the link it is.
    struct stat info;
    // lstat does not follow links, so a link to a folder is unlinked as a file. If lstat fails,
    // RemoveFile runs and reports unlink's error.
    const bool folder = ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    return folder ? RemoveDir(path) : RemoveFile(path);
}

std::shared_ptr<const IKXError> IKXFileProvider::DeleteDirectoryRecursively(const std::string& path)
{
    return KXDirOperation::PerformDirOperation(KXDirOperation::Delete, path, std::string());
}

std::shared_ptr<const IKXError> IKXFileProvider::CreateDir(const std::string& path)
{
    // Any existing entry fails here, an existing folder included, so callers that only need the
    // folder to exist must check first.
    if (KXDirOperation::EntryExists(path))
        return KX_FAILED("The path(%s) already exists.", path.c_str());
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec)
        return KX_FAILED("Failed to create path(%s) with error %d.", path.c_str(), ec.value());
    return KX_SUCCEED();
}

std::shared_ptr<const IKXError>
IKXFileProvider::MvFile(const std::string& source, const std::string& destination, bool overwrite)
{
    // Starts with an empty aside, so restore and discard do nothing unless the destination is
    // moved out of the way below.
    Replacement replaced{destination, {}};
    if (KXDirOperation::EntryExists(destination)) {
        if (!overwrite)
            return KX_FAILED("The destination(%s) exists.", destination.c_str());
        replaced.aside = KXDirOperation::AsideName(destination);
        // If the old entry cannot be set aside, the source has not been touched yet, and the errno
        // error is returned.
        if (std::rename(destination.c_str(), replaced.aside.c_str()) != 0)
            return KX_SYSTEM_ERROR(errno);
    }
    // Straight to the destination's name: nothing else in that folder can be replaced on the
    // way, and names that differ only in case are different names here.
    std::shared_ptr<const IKXError> result = KXDirOperation::PerformDirOperation(
        KXDirOperation::Move, source, RemoveLastPathComponent(destination),
        LastPathComponent(destination));
    if (!result->Succeed()) {
        // Puts the previous destination back, so a failed overwrite does not lose it.
        replaced.restore();
        return result;
    }
    replaced.discard();
    return result;
}

namespace {
std::shared_ptr<const IKXError> moveOrCopyDir(KXDirOperation::Kind kind,
                                              const std::string& givenSource,
                                              const std::string& destinationFolder, bool overwrite)
{
    // Trailing separators are removed first, since LastPathComponent would otherwise keep one.
    // "/a/b/" becomes "/a/b", and the target becomes destinationFolder plus "b".
    const std::string source = KXDirOperation::WithoutTrailingSeparators(givenSource);
    const std::string target = IKXFileProvider::AppendPathComponent(
        destinationFolder, IKXFileProvider::LastPathComponent(source));
    Replacement replaced{target, {}};
    if (KXDirOperation::EntryExists(target)) {
        if (!overwrite) {
            // The function name in the error follows kind, so the message says which public call
            // failed.
            return IKXError::MallocError(__FILE__, __LINE__,
                                         kind == KXDirOperation::Move ? "MoveDir" : "CopyDir", -1,
                                         "Error", "The destination(%s) exists.", target.c_str());
        }
        replaced.aside = KXDirOperation::AsideName(target);
        if (std::rename(target.c_str(), replaced.aside.c_str()) != 0) {
            return IKXError::MallocWinError(errno, __FILE__, __LINE__,
                                            kind == KXDirOperation::Move ? "MoveDir" : "CopyDir");
        }
    }
    std::shared_ptr<const IKXError> result =
        KXDirOperation::PerformDirOperation(kind, source, destinationFolder);
    if (!result->Succeed()) {
        replaced.restore();
        return result;
    }
    replaced.discard();
    return result;
}
} // namespace

std::shared_ptr<const IKXError> IKXFileProvider::MoveDir(const std::string& source,
                                                         const std::string& destinationFolder,
                                                         bool overwrite)
{
    return moveOrCopyDir(KXDirOperation::Move, source, destinationFolder, overwrite);
}

std::shared_ptr<const IKXError> IKXFileProvider::CopyDir(const std::string& source,
                                                         const std::string& destinationFolder,
                                                         bool overwrite)
{
    return moveOrCopyDir(KXDirOperation::Copy, source, destinationFolder, overwrite);
}

std::shared_ptr<const IKXError> IKXFileProvider::MovePathFile(const std::string& source,
                                                              const std::string& destination,
                                                              bool overwrite)
{
    // IsDirectory follows links, so a link to a folder takes the folder branch, where destination
    // is read as the parent folder.
    return IsDirectory(source) ? MoveDir(source, destination, overwrite)
                               : MvFile(source, destination, overwrite);
}

std::shared_ptr<const IKXError> IKXFileProvider::CopyPathFile(const std::string& source,
                                                              const std::string& destination,
                                                              bool overwrite)
{
    return IsDirectory(source) ? CopyDir(source, destination, overwrite)
                               : CpFile(source, destination, overwrite);
}

std::shared_ptr<const IKXError>
IKXFileProvider::CpFile(const std::string& source, const std::string& destination, bool overwrite)
{
    std::error_code ec;
    // copy_options::none makes copy_file fail when the destination exists, so with overwrite off
    // an existing file is reported, not replaced.
    if (!overwrite || !KXDirOperation::EntryExists(destination)) {
        fs::copy_file(source, destination, fs::copy_options::none, ec);
        if (ec)
            return KX_SYSTEM_ERROR(ec.value());
        return KX_SUCCEED();
    }
    // The copy is made beside the destination and then takes its place in one step, so a
    // failed copy leaves the old file as it was.
    const std::string staged = KXDirOperation::AsideName(destination);
    fs::copy_file(source, staged, fs::copy_options::none, ec);
    // The rename runs only if the copy worked, and it swaps the destination in one step. On
    // failure at either step the staged copy is removed and the old file is left as it was.
    if (!ec)
        fs::rename(staged, destination, ec);
    if (ec) {
        KXDirOperation::RemoveEntry(staged);
        return KX_SYSTEM_ERROR(ec.value());
    }
    return KX_SUCCEED();
}

bool IKXFileProvider::NewFile(const std::string& path, const unsigned char* data, int length,
                              bool textMode)
{
    std::FILE* file = std::fopen(path.c_str(), textMode ? "w+" : "wb+");
    if (!file)
        return false;
    // Nothing is written for a non-positive length or null data. For example, length 10 with null
    // data creates an empty file and returns false.
    const size_t wanted = length > 0 && data ? static_cast<size_t>(length) : 0;
    const size_t written = wanted ? std::fwrite(data, 1, wanted, file) : 0;
    // The close result counts too, since buffered data may fail to reach the file only there.
    const bool closed = std::fclose(file) == 0;
    return closed && written == wanted && (length <= 0 || data);
}

std::shared_ptr<const IKXError> IKXFileProvider::OpenApplication(const std::string& application,
                                                                 std::vector<std::string> arguments)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    QProcess process;
    process.setProgram(QString::fromStdString(application));
    process.setArguments(list);
    // startDetached leaves the program running on its own; nothing waits for it to end.
    if (!process.startDetached()) {
        // The number is Qt's ProcessError value for the failed start.
        return KX_FAILED("ShellExecute failed with error code:%d",
                         static_cast<int>(process.error()));
    }
    // Success is an empty pointer here, unlike the operations that return a success object.
    return nullptr;
}

std::shared_ptr<const IKXError> IKXFileProvider::OpenFile(const std::string& path,
                                                          std::string application)
{
    const QStringList arguments{QString::fromStdString(path)};
    int status = 0;
    // With no program named, the status is xdg-open's exit code, which execute waits for. With a
    // program named, only whether it started is known.
    if (application.empty()) {
        // The desktop's opener hands the file on and returns, as a shell's "start" does.
        status = QProcess::execute(QStringLiteral("xdg-open"), arguments);
    } else if (!QProcess::startDetached(QString::fromStdString(application), arguments)) {
        status = -2; // could not be started, as QProcess::execute reports it
    }
    if (status != 0)
        return KX_FAILED("Failed to open file, command returned:%d ", status);
    return nullptr;
}

unsigned long long IKXFileProvider::GetPathFileSize(const std::string& path)
{
    // IsDirectory follows links, so a link given directly to a folder is measured as that folder.
    if (IsDirectory(path))
        return treeSize(path);
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    // A missing or unreadable file gives 0, the same as an empty one.
    return ec ? 0 : size;
}

unsigned long long IKXFileProvider::GetPathFileDiskSize(const std::string& path)
{
    // Returns the same byte count as GetPathFileSize, not the blocks allocated on disk.
    return GetPathFileSize(path);
}

std::shared_ptr<const IKXError> IKXFileProvider::GetDiskSpaceOverview(const std::string& path,
                                                                      long long& available,
                                                                      long long& total)
{
    // The file system holding the path; for a path not made yet, that of its nearest parent.
    std::string probe = path;
    struct statvfs info;
    // On ENOENT the loop climbs. For "/mnt/d/new/x" with only "/mnt/d" present, it tries
    // "/mnt/d/new" and then "/mnt/d". Any other error stops it at once.
    while (::statvfs(probe.c_str(), &info) != 0) {
        const int error = errno;
        const std::string parent = RemoveLastPathComponent(probe);
        if (error != ENOENT || parent == probe)
            return KX_SYSTEM_ERROR(error);
        // An empty parent, which comes from "/x" or from a single relative name, becomes the root
        // folder.
        probe = parent.empty() ? std::string(1, PathSeparator) : parent;
    }
    // f_bavail counts the blocks open to unprivileged users, so available can be less than the
    // free space. Both values are scaled by the fragment size.
    available = static_cast<long long>(info.f_bavail) * static_cast<long long>(info.f_frsize);
    total = static_cast<long long>(info.f_blocks) * static_cast<long long>(info.f_frsize);
    return KX_SUCCEED();
}

std::string IKXFileProvider::FormatSize(unsigned long long size, int decimals)
{
    // Below 1000 the exact count is shown, without decimals.
    if (size < 1000ull)
        return std::to_string(size) + " Bytes";
    static const struct
    {
        unsigned long long limit;
        float divisor;
        const char* unit;
    } units[] = {{1000000ull, 1000.0f, " KB"},
                 {1000000000ull, 1000000.0f, " MB"},
                 {1000000000000ull, 1000000000.0f, " GB"},
                 {~0ull, 1000000000000.0f, " TB"}};
    for (const auto& unit : units) {
        // The first unit whose limit exceeds size is chosen, and the last one, marked by ~0ull,
        // takes everything from 1000000000000 up. For example, 1500 with 1 decimal gives "1.5 KB".
        if (size < unit.limit || unit.limit == ~0ull) {
            std::ostringstream out;
            // The classic locale keeps '.' as the decimal point whatever the global locale is.
            out.imbue(std::locale::classic());
            // A negative decimals count is treated as 0.
            out << std::fixed << std::setprecision(decimals < 0 ? 0 : decimals)
                << static_cast<float>(size) / unit.divisor << unit.unit;
            return out.str();
        }
    }
    return std::string();
}

std::string IKXFileProvider::FormatSizeWithCommas(unsigned long long size)
{
    const std::string digits = std::to_string(size);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it, so 1234567
        // gives "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

bool IKXFileProvider::IsDirectory(const std::string& path)
{
    struct stat info;
    // stat follows links, so a link to a folder counts as a folder. An empty path is false.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IKXFileProvider::IsDirectoryWritable(const std::string& path)
{
    if (!IsDirectory(path))
        return false;
    std::string name = AppendPathComponent(path, "TSTXXXXXX");
    // mkstemp replaces the trailing XXXXXX in place and creates the file exclusively, so an
    // existing file is never reused or overwritten.
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    static const char probe[5] = {'t', 'e', 's', 't', '\0'};
    // Creation alone is not taken as enough: all five bytes must be written and the close must
    // succeed.
    const bool written = ::write(fd, probe, sizeof probe) == static_cast<ssize_t>(sizeof probe);
    const bool closed = ::close(fd) == 0;
    ::unlink(name.c_str());
    return written && closed;
}

} // namespace Kolvex
