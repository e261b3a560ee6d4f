#pragma once

#include <QtGlobal>

// What this process has read so far, to show that a file was not read whole.
class ProcessReads
{
public:
    // Bytes read through read calls since the process started; -1 when unknown.
    static qint64 bytesSoFar();
};
