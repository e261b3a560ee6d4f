#pragma once

#include <QString>

// The image code is linked into the program and the cloud library, each with its own log; the
// host installs its writer once at start-up. Without one the lines go nowhere.
using ImagingLogWriter = void (*)(const QString& message);

void setImagingLogWriter(ImagingLogWriter writer);
void imagingLog(const QString& message);
