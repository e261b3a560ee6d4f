#pragma once

#include <QString>

// The desktop's trash can. A file that cannot be trashed stays where it is: there is no
// fallback that deletes it for good.
class Trash
{
public:
    // Moves path (a file, folder or link) into the trash. On failure returns false and, when
    // error is given, the reason; pathInTrash receives the new location on success.
    static bool moveToTrash(const QString& path, QString* error = nullptr,
                            QString* pathInTrash = nullptr);
};
