#pragma once

class QThreadPool;

// The program's own thread pools. Qt's global pool is left to Qt, which scales large pictures
// on it while the window paints: a thread held by a read on a share that stopped answering must
// never be one the window waits for. The pools are never destroyed, so that a thread still
// inside such a read holds neither the end of the process nor anyone waiting for the pool.
//
// A read of a share that stopped answering may never return, and its thread is lost to its
// pool: work that reads no user's disk has a pool that no such read ever enters.
class TaskPools
{
public:
    // Work that reads no user's disk: the result store, comparisons of what was read, sorting,
    // filters, group rows, totals and rules by what the store recorded.
    static QThreadPool* work();
    // What the result window loads from the files: thumbnails, icons, previews.
    static QThreadPool* loading();
    // Every other read of a user's disk: the scan's hashes and folder listings, pictures read
    // for comparison or a rule, the sizes of folders and the statistics' look at the files.
    static QThreadPool* reading();

    // How long a window waits for an answer from `reading()` before it shows "unknown".
    static int readBoundMs();
    // For tests.
    static void setReadBoundMs(int ms);
};
