#pragma once

class QThreadPool;

// The program's own thread pools. Qt's global pool is left to Qt, which scales large pictures
// on it while the window paints: a thread held by a read on a share that stopped answering must
// never be one the window waits for. The pools are never destroyed, so that a thread still
// inside such a read holds neither the end of the process nor anyone waiting for the pool.
class TaskPools
{
public:
    // The scan and everything computed from its results: content hashes, picture decoding,
    // comparisons, sorting and totals.
    static QThreadPool* work();
    // What the result window loads from the files: thumbnails, previews, group rows.
    static QThreadPool* loading();
};
