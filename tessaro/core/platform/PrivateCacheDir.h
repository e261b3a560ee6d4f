#pragma once

#include <QString>

// Folders only the current user may read or write, for caches and temporary files. An existing
// folder is used only when it is a real folder (not a link), owned by the user and closed to
// everyone else; otherwise the caller gets an empty path and the reason, never a weaker folder.
class PrivateCacheDir
{
public:
    // <CacheLocation>/<name>, created with mode 0700 when missing.
    static QString cacheFolder(const QString& name, QString* error = nullptr);

    // <base>/<name>: the same checks under a folder of the caller's choosing.
    static QString folderUnder(const QString& base, const QString& name, QString* error = nullptr);

    // <temporary folder>/tessaro-<uid>/<name>: the per-user folder inside the (possibly shared)
    // temporary folder is checked the same way as the named one.
    static QString tempFolder(const QString& name, QString* error = nullptr);
};
