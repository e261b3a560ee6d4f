#pragma once

#include "NubiloExport.h"

#include <QString>

// Every log line of the library goes through here: it reaches the program's log through the
// facade's logMessage signal, and is dropped when there is no facade.
NUBILO_EXPORT void cloudLog(const QString& text);
