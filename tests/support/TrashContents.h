#pragma once

#include <QStringList>

// The test's own Trash ($XDG_DATA_HOME/Trash), read through its information files.
class TrashContents
{
public:
    // The original paths of everything in it, sorted.
    static QStringList originals();
    static void empty();
};
