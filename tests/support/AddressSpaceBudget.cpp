/*
 * Caps RLIMIT_AS at the current VmSize plus the budget and keeps the old limit for the destructor;
 * nothing is set when VmSize is unreadable or the sum exceeds a finite hard limit.
 */
#include "AddressSpaceBudget.h"

#include <QFile>

AddressSpaceBudget::AddressSpaceBudget(qint64 bytes)
{
    const qint64 mapped = mappedBytes();
    if (mapped < 0 || ::getrlimit(RLIMIT_AS, &m_old) != 0)
        return;
    rlimit limit = m_old;
    // With 2 GiB mapped and a 512 MiB budget, the soft limit becomes 2.5 GiB.
    const rlim_t wanted = rlim_t(mapped + bytes);
    if (m_old.rlim_max != RLIM_INFINITY && wanted > m_old.rlim_max)
        return;
    limit.rlim_cur = wanted;
    m_set = ::setrlimit(RLIMIT_AS, &limit) == 0;
}

AddressSpaceBudget::~AddressSpaceBudget()
{
    if (m_set)
        ::setrlimit(RLIMIT_AS, &m_old);
}

qint64 AddressSpaceBudget::mappedBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmSize:"))
            continue;
        bool ok = false;
        const qint64 kib = line.mid(7).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? kib * 1024 : -1;
    }
    return -1;
}
