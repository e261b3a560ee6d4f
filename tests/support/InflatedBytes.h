#pragma once

#include <QtGlobal>

#include <atomic>

// What zlib has unpacked in this process so far: the bytes every inflate call gave out, whoever
// made it (libpng under OpenCV, under Qt or under our own readers). The executable stands in for
// zlib's inflate, before every library, and counts as it passes each call on.
class InflatedBytes
{
public:
    static qint64 soFar();
    // Sets `flag` once the count has grown by `bytes` from now: a cancel that comes while a
    // decoder unpacks, in whichever thread it runs. A null flag stops it.
    static void setWhenPast(qint64 bytes, std::atomic_bool* flag);
};
