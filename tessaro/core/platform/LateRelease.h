#pragma once

#include <functional>

// A FUSE file system built on libfuse's high-level API keeps a file it still counts open under a
// hidden name when it is unlinked, by a rename, and fails the unlink where that rename is refused
// (a camera's or phone's storage). The kernel sends the release of a file closed a moment ago
// without waiting for it, and a daemon of several threads, or a slow camera, may handle the unlink
// first. An unlink refused so is tried again there until the release has come, within a bound.
//
// A mount where such waits run out in vain several times in a row is taken to refuse unlinks of
// its own (a camera whose card is locked), and its refusals are not waited on. That judgement is
// of the mount as it is now and for a while: it lapses when a deletion begins, after a minute,
// and as soon as a removal goes through there by any road.
class LateRelease
{
public:
    // Unlinks the file or link name of the folder open as dirFd, each try only while `still()`
    // holds (it sets errno where it does not). Answers as unlinkat does, errno set on failure.
    static int unlinkAt(int dirFd, const char* name, const std::function<bool()>& still);
    // Makes the empty file name in the folder open as dirFd, replacing nothing, without opening
    // it where the file system allows: no release of it can then come late. As mknodat answers;
    // `opened` tells whether it had to be opened.
    static int makeFile(int dirFd, const char* name, bool* opened);
    // Unlinks a file makeFile made, waiting on a refusal only where it was opened, and never
    // taking what it meets as the mount's own refusal. One that cannot be unlinked now (a card
    // that is locked) is unlinked once a removal goes through on its mount.
    static int unlinkMade(int dirFd, const char* name, bool opened);

    // A removal went through by another road on the mount of the folder open as dirFd.
    static void removedOn(int dirFd);
    // A deletion begins: what was judged of every mount before is forgotten.
    static void beginDeletion();

    // Called on the removing thread after each refused unlink that is to be tried again, with
    // the folder and the name; tests change what lies there while the unlink waits. An empty
    // function removes it.
    using RefusedHook = std::function<void(int dirFd, const char* name)>;
    static void setRefusedHook(RefusedHook hook);
};
