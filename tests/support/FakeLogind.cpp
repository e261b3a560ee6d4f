/*
 * Hands each Inhibit caller the write end of a fresh pipe and keeps the read end in calls;
 * released polls that read end without waiting, and the destructor closes every read end.
 */
#include "FakeLogind.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

FakeLogind::FakeLogind()
    : name(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
           this)
{
}

FakeLogind::~FakeLogind()
{
    for (const Call& call : std::as_const(calls))
        ::close(call.readEnd);
}

QDBusUnixFileDescriptor FakeLogind::Inhibit(const QString& what, const QString& who,
                                            const QString& why, const QString& mode)
{
    int ends[2];
    // On failure the caller gets an invalid descriptor and no call is recorded.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return {};
    calls.append({{what, who, why, mode}, ends[0]});
    QDBusUnixFileDescriptor lock(ends[1]); // a copy of its own
    ::close(ends[1]);
    return lock;
}

bool FakeLogind::released(int i) const
{
    pollfd probe{calls.at(i).readEnd, POLLIN, 0};
    // Hang-up shows only once no copy of the write end remains open.
    return ::poll(&probe, 1, 0) == 1 && (probe.revents & POLLHUP);
}
