#pragma once

#include <sys/stat.h>

// An entry's status as its file system answers it now. A FUSE mount answers a plain look from
// the kernel's cache for up to a second, in which a file changed on the storage's own side (a
// camera writing, another computer at a share) still looks as it was: a look that guards a
// removal must not.
class FreshStatus
{
public:
    // As fstatat with AT_SYMLINK_NOFOLLOW answers; an empty name looks at dirFd itself.
    static int at(int dirFd, const char* name, struct stat* st);
};
