#pragma once

#include "NubiloExport.h"

#include <QString>

// Every log line of the library goes through here: it reaches the program's log through the
// facade's logMessage signal, and is dropped when there is no facade.
NUBILO_EXPORT void cloudLog(const QString& text);

// An account name fit for the log, which travels with crash reports: "j***@e***.com" for
// "john@example.com"; the first character and "***" for a name that is no address.
NUBILO_EXPORT QString maskedAccount(const QString& account);
