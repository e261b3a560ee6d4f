/*
 * Fills a struct stat from a statx that forces a sync with the file system and never follows a
 * link. Where the kernel has no statx (ENOSYS), it falls back to a plain fstatat without that
 * flag.
 */
#include "FreshStatus.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/sysmacros.h>

int FreshStatus::at(int dirFd, const char* name, struct stat* st)
{
    // An empty name adds AT_EMPTY_PATH so that dirFd itself is looked at; the force-sync bit is a
    // statx flag only, so it is masked off for the fallback.
    const int flags = AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC | (*name ? 0 : AT_EMPTY_PATH);
    struct statx sx;
    if (::statx(dirFd, name, flags, STATX_BASIC_STATS, &sx) != 0)
        return errno == ENOSYS ? ::fstatat(dirFd, name, st, flags & ~AT_STATX_FORCE_SYNC) : -1;
    *st = {};
    st->st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    st->st_ino = sx.stx_ino;
    st->st_mode = sx.stx_mode;
    st->st_nlink = sx.stx_nlink;
    st->st_uid = sx.stx_uid;
    st->st_gid = sx.stx_gid;
    st->st_rdev = makedev(sx.stx_rdev_major, sx.stx_rdev_minor);
    st->st_size = off_t(sx.stx_size);
    st->st_blksize = blksize_t(sx.stx_blksize);
    st->st_blocks = blkcnt_t(sx.stx_blocks);
    st->st_atim = {time_t(sx.stx_atime.tv_sec), long(sx.stx_atime.tv_nsec)};
    st->st_mtim = {time_t(sx.stx_mtime.tv_sec), long(sx.stx_mtime.tv_nsec)};
    st->st_ctim = {time_t(sx.stx_ctime.tv_sec), long(sx.stx_ctime.tv_nsec)};
    return 0;
}
