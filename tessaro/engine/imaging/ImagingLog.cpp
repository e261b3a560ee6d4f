/*
 * Holds the host's log writer in an atomic, so it may be set and used from any thread.
 */
#include "ImagingLog.h"

#include <atomic>

namespace {
std::atomic<ImagingLogWriter> logWriter{nullptr};
}

void setImagingLogWriter(ImagingLogWriter writer)
{
    logWriter.store(writer);
}

void imagingLog(const QString& message)
{
    if (const ImagingLogWriter writer = logWriter.load())
        writer(message);
}
