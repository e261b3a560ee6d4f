#pragma once

#include <functional>

// A FUSE file system built on libfuse's high-level API keeps a file it still counts open under a
// hidden name when it is unlinked, by a rename, and fails the unlink where that rename is refused
// (a camera's or phone's storage). The kernel sends the release of a file closed a moment ago
// without waiting for it, and a daemon of several threads, or a slow camera, may handle the unlink
// first. An unlink refused so is tried again there until the release has come, within a bound.
class LateRelease
{
public:
    // Unlinks the file or link name of the folder open as dirFd, each try only while `still()`
    // holds (it sets errno where it does not). Answers as unlinkat does, errno set on failure.
    static int unlinkAt(int dirFd, const char* name, const std::function<bool()>& still);
    // Makes the empty file name in the folder open as dirFd, replacing nothing, without opening
    // it where the file system allows: no release of it can then come late. As mknodat answers.
    static int makeFile(int dirFd, const char* name);
};
