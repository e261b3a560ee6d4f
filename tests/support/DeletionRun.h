#pragma once

#include <QHash>
#include <QStringList>

class TImageDeleteWorker;

// Runs a bulk deletion the way the result window does: the worker in a thread of its own, the
// cancel delivered queued, the tables handed back through a queued signal.
class DeletionRun
{
public:
    using Tables = QHash<QString, QStringList>;

    Tables files;
    Tables dirs;
    Tables selected;
    bool done = false;

    // cancelAt > 0 sends the cancel once that many paths were reported.
    static DeletionRun run(TImageDeleteWorker* worker, int cancelAt = 0);
};
