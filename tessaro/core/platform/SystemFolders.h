#pragma once

#include <QString>

// The root and the folders of the operating system itself: a scan must not take one whole, and
// nothing inside one is ever a result.
class SystemFolders
{
public:
    // True for the root or one of those folders; `path` is taken as given (canonical).
    static bool isSystemFolder(const QString& path);

    // True when the entry at `path` lies in one of those folders or directly in the root, its
    // folder resolved first so that a linked folder cannot hide one.
    static bool holds(const QString& path);
};
