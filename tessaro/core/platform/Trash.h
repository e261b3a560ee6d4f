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
};
