#pragma once

#include "CorvaneExport.h"

#include <functional>
#include <memory>
#include <string>

namespace Kolvex {

class IKXData;
class IKXError;
class IKXUnzipArchiveOption;
class IKXZipArchiveOption;

// zlib-format compression of buffers and whole files, and zip archives of a folder tree. The
// file and archive-making operations run on a detached thread of their own and call their
// callbacks there, so callers marshal results to their own thread. Progress is a percentage.
class CORVANE_EXPORT IKXZipCompression
{
public:
    using Progress = std::function<void(float)>;
    using Completion = std::function<void(std::shared_ptr<const IKXError>)>;

    static const int CLNoCompression = 0;
    static const int CLBestSpeed = 1;
    static const int CLBestCompression = 9;
    static const int CLDefCompression = -1;

    // Empty (with *error set when given) on failure.
    static std::shared_ptr<IKXData> CompressData(std::shared_ptr<const IKXData> data, int level,
                                                 std::shared_ptr<const IKXError>* error);
    // Fails, without making more of it, once the output would pass `maxLength` bytes (at most
    // the largest data, 4 GiB less one byte).
    static std::shared_ptr<IKXData> UncompressData(std::shared_ptr<const IKXData> data,
                                                   std::shared_ptr<const IKXError>* error,
                                                   unsigned int maxLength = 0xFFFFFFFFu);

    // The output is only opened once the input is: a missing input leaves it alone.
    static void CompressLargeFile(const std::string& inPath, const std::string& outPath, int level,
                                  Progress progress, Completion completion);
    static void UnCompressLargeFile(const std::string& inPath, const std::string& outPath,
                                    Progress progress, Completion completion);

    // A new archive (never over an existing file) of everything under `folder`, folders before
    // their contents; linked folders are not followed.
    static void ZipArchive(const std::string& folder, const std::string& zipPath, Progress progress,
                           Completion completion,
                           std::shared_ptr<const IKXZipArchiveOption> option);
    // Runs on the caller's thread. Entries that would land outside `outFolder` (absolute names,
    // ".." components, through a link) and link entries are skipped or refused; a failed entry
    // is reported after the others are extracted.
    static void UnzipArchive(const std::string& zipPath, const std::string& outFolder,
                             Progress progress, Completion completion,
                             std::shared_ptr<const IKXUnzipArchiveOption> option);
};

} // namespace Kolvex
