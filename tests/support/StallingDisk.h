#pragma once

#include <QString>
#include <QStringList>

// A stand-in for a network share that becomes slow or stops answering, without a mount: every
// file call of the test program (its own, Qt's, the program's) on a path below the stalled
// folder, or on a descriptor opened there, waits as told. A call made on the GUI thread is
// recorded, and while the share is dead it fails at once with EIO instead of waiting, so a test
// that lets the window touch the share fails with the calls named instead of hanging. Like most
// FUSE and network shares it makes no unnamed file (O_TMPFILE), in every mode.
//
// Linking a test program with it (by using this class) puts the program's own definitions of
// the C library's file calls before the library's.
class StallingDisk
{
public:
    enum class Mode {
        Answering, // calls pass straight through
        Slow,      // every call waits `delayMs` first, on every thread
        Dead,      // calls off the GUI thread wait until revive(); GUI-thread calls fail
        // Files still open and stat as from the client's cache, but reading their bytes is dead
        // as above: a reader that opened a file before the share stopped is held in its read.
        ReadsDead,
        // Everything answers but a flush (fsync) of a file there, which waits as above: the long
        // wait of a stick writing out a large copy.
        FlushesDead,
    };

    // Stalls `folder` (absolute, no trailing slash); one folder at a time. A later call replaces
    // the earlier one; calls already waiting keep waiting until revive().
    static void stall(const QString& folder, Mode mode, int delayMs = 0);
    // Answers again: every waiting call goes on.
    static void revive();

    // The calls the GUI thread made below the stalled folder since the last clear, as
    // "<call> <path>", oldest first.
    static QStringList guiThreadCalls();
    static void clearGuiThreadCalls();

    // How many calls wait on the dead share right now, and a bounded wait for at least `count`.
    static int waitingCalls();
    static bool waitForWaitingCalls(int count, int timeoutMs);
};
