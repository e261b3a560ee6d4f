#pragma once

#include "CorvaneExport.h"

#include <memory>
#include <string>
#include <vector>

namespace Kolvex {

class IKXError;

// File-system functions on UTF-8 paths with "/" as the separator (a backslash is an ordinary
// name character here). Operations that return an error object return a success object too,
// except OpenApplication and OpenFile, which return an empty pointer on success.
class CORVANE_EXPORT IKXFileProvider
{
public:
    static const char PathSeparator = '/';

    enum PathName : int {
        PathNameHome = 0,
        PathNameDocuments = 1,
        PathNameMusic = 2,
        PathNameVideos = 3,
        PathNamePictures = 4,
        PathNameDesktop = 5,
        PathNameDesktopFolder = 6,
        PathNameApplicationSupport = 7,
    };

    // The temporary folder, ending in a separator: $TMPDIR, else a private folder of this user.
    static std::string GetTmpPath();
    // A path for a new temporary file: 20 random characters in the temporary folder. Nothing
    // is created.
    static std::string GetTmpPathFile();
    static std::string GetApplicationPath();
    // The program's file name without folder and extension.
    static std::string GetApplicationName();
    // The folder of a library loaded in the process, found by its file name with or without
    // the version that follows ".so"; "" when none is loaded.
    static std::string GetModulePath(const std::string& moduleName);
    // A well-known folder; any value outside the list gives the desktop. 7 is the user's
    // configuration folder followed by the program's name.
    static std::string GetGenericPath(PathName name);

    static std::string AppendPathExtension(const std::string& path, const std::string& extension);
    static std::string PathExtension(const std::string& path);
    static std::string URLExtension(const std::string& url);
    static std::string RemovePathExtension(const std::string& path);

    static std::string CreateRandomString(int count);
    static std::string CreateRandomFileName(const std::string& extension, int count);
    static std::string GenerateUUIDString();
    static std::string FilesystemIllegalCharset();
    static std::string ReplaceIllegalChar(const std::string& name, char replacement);
    static unsigned int MaxPathFileLength();
    // A cleaned base name that fits the folder; "" when not even an empty name would.
    static std::string MakeValidFilenameAtPath(const std::string& name,
                                               const std::string& extension,
                                               const std::string& folder);
    // name, name_1, name_2, ... : the first that does not exist. Nothing is created.
    static std::string CreateUniquePathFile(const std::string& name, const std::string& extension,
                                            const std::string& folder);
    static bool IsRegularFile(const std::string& path);

    // Path text; none of these touches the disk.
    static std::string AppendPathComponent(const std::string& folder, const std::string& name);
    // The part after the last separator before a trailing one, which stays.
    static std::string LastPathComponent(const std::string& path);
    // The part before the last separator found before a trailing one; "" when there is none.
    static std::string RemoveLastPathComponent(const std::string& path);
    static bool PathFileExist(const std::string& path);

    static std::shared_ptr<const IKXError> RemoveFile(const std::string& path);
    // Only an empty folder.
    static std::shared_ptr<const IKXError> RemoveDir(const std::string& path);
    static std::shared_ptr<const IKXError> RemovePathFile(const std::string& path);
    // The folder and everything in it, permanently; links inside are removed as links.
    static std::shared_ptr<const IKXError> DeleteDirectoryRecursively(const std::string& path);
    // Also makes missing parents. An existing path is reported as a failure.
    static std::shared_ptr<const IKXError> CreateDir(const std::string& path);
    // Moves one file to a full destination path. An overwritten destination comes back when
    // the move fails.
    static std::shared_ptr<const IKXError> MvFile(const std::string& source,
                                                  const std::string& destination, bool overwrite);
    // Moves or copies a folder into the destination folder, where it keeps its name.
    static std::shared_ptr<const IKXError>
    MoveDir(const std::string& source, const std::string& destinationFolder, bool overwrite);
    static std::shared_ptr<const IKXError>
    CopyDir(const std::string& source, const std::string& destinationFolder, bool overwrite);
    // A folder goes into `destination` as its parent; a file goes to `destination` itself.
    static std::shared_ptr<const IKXError>
    MovePathFile(const std::string& source, const std::string& destination, bool overwrite);
    static std::shared_ptr<const IKXError>
    CopyPathFile(const std::string& source, const std::string& destination, bool overwrite);
    static std::shared_ptr<const IKXError> CpFile(const std::string& source,
                                                  const std::string& destination, bool overwrite);
    // Creates or empties the file and writes the bytes; false unless all of them reached it.
    // Text mode writes line feeds unchanged here.
    static bool NewFile(const std::string& path, const unsigned char* data, int length,
                        bool textMode);
    // Starts the program with the arguments as they are; no shell reads them.
    static std::shared_ptr<const IKXError> OpenApplication(const std::string& application,
                                                           std::vector<std::string> arguments);
    // Opens the file in the given program, or in the desktop's choice when it is empty.
    static std::shared_ptr<const IKXError> OpenFile(const std::string& path,
                                                    std::string application);
    // For a folder the size of its tree: links to folders are not followed, and entries that
    // cannot be read count as nothing.
    static unsigned long long GetPathFileSize(const std::string& path);
    static unsigned long long GetPathFileDiskSize(const std::string& path);
    // The outputs are written only on success.
    static std::shared_ptr<const IKXError>
    GetDiskSpaceOverview(const std::string& path, long long& available, long long& total);
    // Decimal units (1000 per step) with the given number of decimals.
    static std::string FormatSize(unsigned long long size, int decimals);
    // Thousands separated by commas, whatever the locale.
    static std::string FormatSizeWithCommas(unsigned long long size);
    static bool IsDirectory(const std::string& path);
    // Tries a real write of a temporary file in the folder, and removes it.
    static bool IsDirectoryWritable(const std::string& path);
};

} // namespace Kolvex
