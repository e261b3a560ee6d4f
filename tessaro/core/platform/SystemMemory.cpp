/*
 * Reads total and available physical memory through KXMemInfo as qint64. parse fills only the
 * out-pointers that are not null, and on failure leaves both untouched.
 */
#include "SystemMemory.h"

#include "KXMemInfo.h"

bool SystemMemory::parse(const QByteArray& meminfo, qint64* total, qint64* available)
{
    int64_t memTotal = 0;
    int64_t memAvailable = 0;
    if (!Kolvex::KXMemInfo::Parse(meminfo.toStdString(), &memTotal, &memAvailable))
        return false;
    if (total)
        *total = memTotal;
    if (available)
        *available = memAvailable;
    return true;
}

qint64 SystemMemory::totalBytes()
{
    int64_t total = 0;
    return Kolvex::KXMemInfo::Read(&total, nullptr) ? total : 0;
}

qint64 SystemMemory::availableBytes()
{
    int64_t available = 0;
    return Kolvex::KXMemInfo::Read(nullptr, &available) ? available : 0;
}
