#pragma once

#include <QString>

// A file of a test's tree that a removal left under a private name and could not give back: it
// was changed as it moved aside, and another file took its name meanwhile (the blocker, holding
// "blocker"). For tests of what the user is told about such files.
class StrandedFile
{
public:
    // Where the file at path now lies; empty when it could not be left so.
    static QString make(const QString& path);

    // From now on, until unhook, a removal of the file at path (by whatever road moves it aside)
    // leaves it so.
    static void onRemoval(const QString& path);
    static void unhook();
};
