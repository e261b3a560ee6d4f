#pragma once

#include <QtGlobal>

#include <optional>

struct statfs;

// The FUSE mount an open file lies on. FUSE file systems differ from others in what the program
// must allow for (inode numbers that may follow names, locks that stay on one computer, unlinks
// a camera refuses), each mount in its own way, so a mount is told apart from every other
// mounted now or earlier.
class FuseMount
{
public:
    static bool isFuse(const struct statfs& fs);
    // The statx mask bit of such ids: older system headers lack it, older kernels leave it out
    // of the mask they answer.
    static constexpr unsigned int uniqueId = 0x4000;
    // The mount's id: one the kernel never gives again where it has such ids (Linux 6.8 on);
    // elsewhere the mount id, which is given again once free, or the device numbers where the
    // kernel gives no id at all. None for a file off FUSE or when it cannot be told.
    static std::optional<quint64> of(int fd);
};
