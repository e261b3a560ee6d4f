#pragma once

#include <QByteArray>
#include <QtGlobal>

// Physical memory figures of the machine, from /proc/meminfo.
class SystemMemory
{
public:
    // Bytes; 0 when unknown.
    static qint64 totalBytes();
    static qint64 availableBytes();

    // Reads the text of /proc/meminfo. Without a "MemAvailable" line (old kernels) the
    // available memory is estimated from the free, buffer and cache figures. False when the
    // text holds no usable total.
    static bool parse(const QByteArray& meminfo, qint64* total, qint64* available);
};
