#pragma once

#include "IKXZipCompression.h"

#include <zip.h>

namespace Kolvex {

// The archive side of compression, over libzip.
class KXZipArchive
{
public:
    using Progress = IKXZipCompression::Progress;
    using Completion = IKXZipCompression::Completion;

    static void ZipArchive(const std::string& folder, const std::string& zipPath,
                           const Progress& progress, const Completion& completion);
    static void UnzipArchive(const std::string& zipPath, const std::string& outFolder,
                             const Progress& progress, const Completion& completion);

private:
    static std::shared_ptr<const IKXError> WalkDir(const std::string& root,
                                                   const std::string& current, zip_t* archive);
    static void CompleteWithZipError(int code, const Completion& completion);
    // Extracts one entry below the folder open as `rootFd`; success, or the entry's error.
    static std::shared_ptr<const IKXError> ExtractEntry(zip_t* archive, zip_uint64_t index,
                                                        const zip_stat_t& info, int rootFd,
                                                        const std::string& outFolder);
};

} // namespace Kolvex
