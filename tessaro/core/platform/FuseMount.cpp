/*
 * Tells FUSE mounts apart, first by the statfs type and then by the statx mount id, the unique one
 * where asked for and given, or else by device numbers.
 */
#include "FuseMount.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace {

constexpr long fuseMagic = 0x65735546;

} // namespace

bool FuseMount::isFuse(const struct statfs& fs)
{
    return fs.f_type == fuseMagic;
}

std::optional<quint64> FuseMount::of(int fd)
{
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0 || !isFuse(fs))
        return std::nullopt;
    struct statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID | uniqueId, &sx) != 0)
        return std::nullopt;
    // Either bit in the answered mask means stx_mnt_id holds a mount id.
    if (sx.stx_mask & (STATX_MNT_ID | uniqueId))
        return sx.stx_mnt_id;
    return (quint64(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
}
