#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The longest the GUI thread went without running its events while this lives (nested event
// loops count as running): a timer ticks every few milliseconds and the largest gap between two
// ticks is kept. Create it on the GUI thread.
class GuiThreadGaps : public QObject
{
public:
    GuiThreadGaps();
    // Up to now, counting the time since the last tick.
    qint64 longestMs() const;

private:
    QTimer ticks;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
};
