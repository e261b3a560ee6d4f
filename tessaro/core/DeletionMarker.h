#pragma once

#include <QString>

// The mark a running copy of the program holds while it deletes: a file of its own in the data
// folder, locked for as long as the copy runs. A mark nobody holds was left by a copy that ended
// inside a deletion; a mark another running copy holds says nothing about an abnormal exit.
class DeletionMarker
{
public:
    // Sets this copy's mark; setting it again changes nothing. False when it could not be made.
    static bool begin();
    // Removes this copy's mark.
    static void end();
    // Removes the marks of copies that ended inside a deletion and answers how many there were.
    static int takeLeft();
    // True while a running copy, this one included, holds a mark.
    static bool anyHeld();
    // Where the marks are kept.
    static QString folder();
};
