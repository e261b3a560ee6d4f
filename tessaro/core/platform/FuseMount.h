#pragma once

#include <QtGlobal>

#include <optional>

struct statfs;

// The FUSE mount an open file lies on. FUSE file systems differ from others in what the program
// must allow for (inode numbers that may follow names, locks that stay on one computer), each
// mount in its own way, so a mount is told apart from every other mounted now or earlier.
class FuseMount
{
public:
    static bool isFuse(const struct statfs& fs);
    // The mount's id, or its device numbers where the kernel gives none (they are given again
    // once free, mount ids run on); none for a file off FUSE or when it cannot be told.
    static std::optional<quint64> of(int fd);
};
