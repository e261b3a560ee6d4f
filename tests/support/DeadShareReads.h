#pragma once

#include <QString>

// A share that stopped answering while the window waits at most `boundMs` for its reads: the
// folder is stalled dead and the read bound shortened for the scope. Leaving the scope brings
// both back and lets the reads held on the share end.
class DeadShareReads
{
public:
    DeadShareReads(const QString& folder, int boundMs);
    ~DeadShareReads();
    DeadShareReads(const DeadShareReads&) = delete;
    DeadShareReads& operator=(const DeadShareReads&) = delete;

private:
    const int usualBound;
};
