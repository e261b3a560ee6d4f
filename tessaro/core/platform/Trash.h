#pragma once

#include <QString>

#include <atomic>

// The desktop's trash can, written the freedesktop way: an information file made exclusively,
// then a rename into the trash of the entry's own file system. A file that cannot be trashed
// stays where it is: there is no fallback that copies it or deletes it for good.
class Trash
{
public:
    // Moves path (a file, folder or link) into the trash. On failure returns false and, when
    // error is given, the reason; pathInTrash receives the new location on success. Every step
    // is bounded; a set `cancelled` stops before the entry is moved.
    static bool moveToTrash(const QString& path, QString* error = nullptr,
                            QString* pathInTrash = nullptr,
                            const std::atomic<bool>* cancelled = nullptr);

    // Where an entry really is, as far as trash folders go: its real path (links resolved),
    // this user's home trash (resolved) and the top of the mount that holds the entry.
    struct Place
    {
        QString realPath; // empty when it cannot be resolved
        QString homeTrash;
        QString mountTop;
    };
    // A link at the end of `path` is followed unless `followLink` is false: then the place is
    // the link's own.
    static Place placeOf(const QString& path, bool followLink = true);

    // True when the entry is a trash folder or lies in one: the home trash, or a trash at the
    // top of its mount (".Trash-<uid>", ".Trash/<uid>"), whoever's it is. Whatever is there may
    // be emptied away at any time.
    static bool holds(const Place& place);
    static bool holds(const QString& path) { return holds(placeOf(path)); }
};
