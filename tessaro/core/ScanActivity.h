#pragma once

#include <functional>

// Whether a scan or a project load is under way. The scan controller lives a layer above the
// windows of this one that must ask (the settings window refuses changes meanwhile), so it
// answers through a probe it installs here.
class ScanActivity
{
public:
    using Probe = std::function<bool()>;

    // Replaces the probe; an empty one means nothing ever runs.
    static void setProbe(Probe probe);
    static bool isRunning();
};
