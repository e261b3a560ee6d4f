/*
 * Keeps the probe in a function-local static; setProbe replaces it, and isRunning answers false
 * while the probe is empty.
 */
#include "ScanActivity.h"

#include <utility>

namespace {
ScanActivity::Probe& probe()
{
    static ScanActivity::Probe instance;
    return instance;
}
} // namespace

void ScanActivity::setProbe(Probe newProbe)
{
    probe() = std::move(newProbe);
}

bool ScanActivity::isRunning()
{
    const Probe& current = probe();
    return current && current();
}
