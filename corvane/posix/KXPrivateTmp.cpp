/*
 * Creates or checks a folder named after the real uid under the given base. It returns the folder
 * with a trailing slash, or logs why it was refused and returns an empty string.
 */
#include "KXPrivateTmp.h"

#include "IKXLogConfig.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Kolvex {

std::string KXPrivateTmp::PrivateFolder(const std::string& base)
{
    const std::string folder = base + "/corvane-" + std::to_string(::getuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        IKXLogConfig::Fatal("Failed to create the temporary folder %s.", folder.c_str());
        return std::string();
    }
    struct stat info;
    // lstat, so a link planted at the name fails S_ISDIR; an existing folder is accepted only when
    // this uid owns it and it has no group or other permission bits.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
        IKXLogConfig::Fatal("The temporary folder %s is not a private folder; not used.",
                            folder.c_str());
        return std::string();
    }
    return folder + "/";
}

} // namespace Kolvex
