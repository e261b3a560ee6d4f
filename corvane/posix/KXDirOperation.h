#pragma once

#include <memory>
#include <string>

namespace Kolvex {

class IKXError;

// Whole-folder moves, copies and deletions, the work a shell file operation does elsewhere.
// Links are moved, copied and deleted as links, never followed.
class KXDirOperation
{
public:
    enum Kind { Move = 0, Copy = 1, Delete = 2 };

    // Moves or copies `source` into `destinationFolder` (made when missing) under `name`, or
    // under its own name when `name` is empty; deletes `source` for Delete.
    static std::shared_ptr<const IKXError> PerformDirOperation(Kind kind, const std::string& source,
                                                               const std::string& destinationFolder,
                                                               const std::string& name = {});

    // The path without separators at its end ("/" stays): "src/photos/" names the folder
    // "photos", not an empty name inside it.
    static std::string WithoutTrailingSeparators(const std::string& path);
    // A free name beside `path` to park an entry under while it is being replaced.
    static std::string AsideName(const std::string& path);
    // True for any entry at the path, a dangling link included.
    static bool EntryExists(const std::string& path);
    // Removes a file, a link or a folder tree; false when something stayed.
    static bool RemoveEntry(const std::string& path);
};

} // namespace Kolvex
