#pragma once

#include <QtGlobal>

#include <functional>

// Runs fn(i) for every i in [0, count) on the global thread pool and returns when all are done.
// Items are handed out one at a time to at most as many tasks as the pool has threads. The
// hand-overs and the final wait use standard locks, so ThreadSanitizer can follow them (it cannot
// see inside a Qt that was not built with it). An exception thrown by fn is swallowed: callers
// catch and log what they expect. Never call it from a task of the global pool: all its threads
// could end up waiting.
void parallelFor(qsizetype count, const std::function<void(qsizetype)>& fn);
