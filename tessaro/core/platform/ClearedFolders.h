#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Where the system itself clears what is left: a file system held in memory (emptied at every
// start) and the paths that the system's tmpfiles rules empty by age or remove at boot. A copy
// there is not one the user can rely on. The rules' exclusions are not read: a path they
// spare still counts as cleared, which asks the user once too often, never once too few.
class ClearedFolders
{
public:
    // True when the entry at `realPath` (absolute, no link in it) may be cleared by the system.
    // The rules are read once, on first use; a path that cannot be looked at is not cleared
    // here (the deletion's own checks find it gone).
    static bool clears(const QString& realPath);

    // True when the system's rules clear `path` or a folder above it, by its name alone: the
    // path is not looked at.
    static bool ruled(const QString& path);

    // True when a file system of `type`, as the mount table names it, is held in memory.
    static bool heldInMemory(const QByteArray& type);

    // The paths, as patterns, that the lines of one tmpfiles.d file `text` empty by age or
    // remove: what lies in or below one is cleared. Specifiers known for the system are
    // filled in, any other stands for anything.
    static QStringList clearedBy(const QByteArray& text);

    // True when `realPath` or a folder above it matches one of `patterns`.
    static bool matches(const QStringList& patterns, const QString& realPath);

    // Tests stand in rule folders of their own for the system's (read in their order, the
    // first file of a name winning); nullptr ends it. `folders` must live until then.
    static void standIn(const QStringList* folders);
};
