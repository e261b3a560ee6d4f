/*
 * Defines inflate in the executable so that the libraries' calls reach it before zlib's. Each call
 * goes on to the next definition, found through dlsym(RTLD_NEXT). The output bytes it produced are
 * added to a process-wide atomic count, and the flag from setWhenPast is raised once that count
 * reaches its target.
 */
#include "InflatedBytes.h"

#include <zlib.h>

#include <dlfcn.h>

namespace {

std::atomic<qint64> inflated{0};
std::atomic<qint64> cancelAt{0};
std::atomic<std::atomic_bool*> cancelFlag{nullptr};

using Inflate = int (*)(z_streamp, int);

Inflate zlibInflate()
{
    static const auto real = reinterpret_cast<Inflate>(dlsym(RTLD_NEXT, "inflate"));
    return real;
}

} // namespace

// Seen by the libraries, as the program's other symbols are not.
extern "C" __attribute__((visibility("default"))) int inflate(z_streamp stream, int flush)
{
    const uInt room = stream ? stream->avail_out : 0;
    const int result = zlibInflate()(stream, flush);
    if (!stream)
        return result;
    const qint64 total = inflated += qint64(room - stream->avail_out);
    if (std::atomic_bool* flag = cancelFlag.load(); flag && total >= cancelAt.load())
        flag->store(true);
    return result;
}

qint64 InflatedBytes::soFar()
{
    return inflated.load();
}

void InflatedBytes::setWhenPast(qint64 bytes, std::atomic_bool* flag)
{
    // The flag is cleared before the target moves, so an inflate running meanwhile never checks
    // the new target against the old flag.
    cancelFlag = nullptr;
    cancelAt = inflated.load() + bytes;
    cancelFlag = flag;
}
