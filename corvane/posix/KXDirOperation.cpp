/*
 * Carries out folder moves, copies and deletions with std::filesystem and reports the outcome as
 * an IKXError. PerformDirOperation strips trailing separators from the source and requires it to
 * exist. It then either removes the source, or creates the destination and works out the target
 * path. A move is tried as a rename first and falls back to a recursive copy followed by removal
 * only across file systems. The helpers check, remove and name entries with lstat semantics, so
 * links count as entries themselves.
 */
#include "KXDirOperation.h"

#include "IKXFileProvider.h"
#include "IKXLogConfig.h"
#include "KXError.h"

#include <filesystem>
#include <random>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace Kolvex {

namespace {
const char* const performFailed = "Failed to perform dir operation. hr(%s)\n src: %s\n dest: %s";
} // namespace

bool KXDirOperation::EntryExists(const std::string& path)
{
    struct stat info;
    // lstat, not stat, so a link whose target is gone still counts; an empty path gives false.
    return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

bool KXDirOperation::RemoveEntry(const std::string& path)
{
    std::error_code ec;
    fs::remove_all(path, ec);
    return !ec;
}

std::string KXDirOperation::WithoutTrailingSeparators(const std::string& path)
{
    // "a//" gives "a"; a path of separators only gives "/", and "" stays "".
    const size_t last = path.find_last_not_of('/');
    if (last == std::string::npos)
        return path.empty() ? path : "/";
    return path.substr(0, last + 1);
}

std::string KXDirOperation::AsideName(const std::string& path)
{
    static const char hex[] = "0123456789abcdef";
    std::random_device device;
    for (;;) {
        // Twelve hex digits from random_device, drawn again until lstat finds nothing at that
        // name.
        std::string candidate = path + ".kxaside-";
        for (int i = 0; i < 12; ++i)
            candidate += hex[device() & 15];
        if (!EntryExists(candidate))
            return candidate;
    }
}

std::shared_ptr<const IKXError>
KXDirOperation::PerformDirOperation(Kind kind, const std::string& givenSource,
                                    const std::string& destinationFolder, const std::string& name)
{
    const std::string source = WithoutTrailingSeparators(givenSource);
    // Only Delete may come without a destination.
    if (kind != Delete && destinationFolder.empty())
        return KX_FAILED("Directory destination is not specified.");
    if (!EntryExists(source)) {
        return KX_FAILED("Failed to create shell item source(%s), hr(%s)", source.c_str(),
                         std::generic_category().message(ENOENT).c_str());
    }

    std::error_code ec;
    if (kind == Delete) {
        fs::remove_all(source, ec);
        if (ec)
            return KX_FAILED(performFailed, ec.message().c_str(), source.c_str(), "");
        return KX_SUCCEED();
    }

    fs::create_directories(destinationFolder, ec);
    // is_directory also catches a path that exists but is not a folder, which is reported as
    // not_a_directory when no error code came back.
    if (ec || !fs::is_directory(destinationFolder)) {
        return KX_FAILED(
            "Failed to create shell item destination(%s), hr(%s))", destinationFolder.c_str(),
            (ec ? ec : std::make_error_code(std::errc::not_a_directory)).message().c_str());
    }
    const std::string target = IKXFileProvider::AppendPathComponent(
        destinationFolder, name.empty() ? fs::path(source).filename().string() : name);

    // Recorded before copying, so a failed copy removes the target only when this call created it.
    const bool targetExisted = EntryExists(target);
    if (kind == Move) {
        fs::rename(source, target, ec);
        if (!ec)
            return KX_SUCCEED();
        // Only a cross-device failure falls through to copying; any other rename error ends the
        // move with the source untouched.
        if (ec != std::errc::cross_device_link)
            return KX_FAILED(performFailed, ec.message().c_str(), source.c_str(), target.c_str());
        // Another file system: copy whole, then remove the original.
        ec.clear();
    }

    // copy_symlinks copies links as links. Without overwrite options, fs::copy reports an error
    // when a file already exists at the target.
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        if (!targetExisted)
            RemoveEntry(target); // the original is untouched; drop the partial copy
        return KX_FAILED(performFailed, ec.message().c_str(), source.c_str(), target.c_str());
    }
    if (kind == Move && !RemoveEntry(source)) {
        // Everything is at the destination already; what stays behind is a spare copy.
        IKXLogConfig::Warning("Moved %s but could not remove all of the original.", source.c_str());
    }
    return KX_SUCCEED();
}

} // namespace Kolvex
