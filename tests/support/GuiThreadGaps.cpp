/*
 * A 5 ms timer started at construction keeps the largest gap between ticks, and longestMs also
 * counts the gap still open.
 */
#include "GuiThreadGaps.h"

#include <algorithm>

GuiThreadGaps::GuiThreadGaps()
{
    clock.start();
    ticks.setInterval(5);
    connect(&ticks, &QTimer::timeout, this, [this] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticks.start();
}

qint64 GuiThreadGaps::longestMs() const
{
    return std::max(longest, clock.elapsed() - last);
}
