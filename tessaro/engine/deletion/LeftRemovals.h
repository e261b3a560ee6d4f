#pragma once

#include <QString>
#include <QStringList>

// What deletions that were left before their end may still remove: the entry each had in hand
// when it was left (a folder with all it holds), until its worker is done with it. Until then
// no check counts on such an entry staying, and no deletion starts at all: a path never proves
// that a file is not one of those under another name (a share mounted twice, a link, a bind
// mount). Any thread; never looks at a disk.
class LeftRemovals
{
public:
    // `run` was left while it had `path` in hand.
    static void add(const void* run, const QString& path);
    // `run` is done with what it had in hand: it removes nothing more.
    static void done(const void* run);

    // True when `path` is an entry a left deletion may still remove, or lies in one.
    static bool mayGo(const QString& path);
    // An entry a left deletion may still remove; empty when there is none.
    static QString anyInHand();
};
