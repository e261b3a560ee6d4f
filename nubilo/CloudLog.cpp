#include "CloudLog.h"

#include "Nubilo.h"

void cloudLog(const QString& text)
{
    // Never creates the facade: a worker thread must not become its owner.
    if (Nubilo* facade = Nubilo::existing())
        emit facade->logMessage(text);
}
