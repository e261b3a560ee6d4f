#pragma once

#include <QString>

#include <functional>

// Stand-ins for file systems that behave unlike the local ones, without a mount: every file call
// of the test program on a path below the folder given (or on a descriptor opened there) acts
// as such a file system would. The calls themselves are StallingDisk's, which this class
// brings into the program; one folder at a time, and clear() ends it.
class QuirkyDisk
{
public:
    enum class Kind {
        // FAT and exFAT sticks: within the folder, link() and fchmod() are refused with EPERM,
        // rename with a flag (RENAME_NOREPLACE) with EINVAL, and making an entry of a name such
        // a stick cannot hold (with '"*:<>?\|' or a control character) with ENOENT, as FUSE's
        // exFAT answers.
        Fat,
        // Such a stick mounted for all users (umask=0, no uid=): every entry shows as root's
        // (as nobody's when the test runs as root: never as the user's own), so besides the
        // above a change of times is refused with EPERM.
        FatForAllUsers,
        // Such a stick with no room left: besides the above, anything that would put an entry
        // in the folder fails with ENOSPC.
        FatFull,
        // A FUSE file system that numbers names, not files: each path is given an inode number
        // of its own (a rename gives the entry a new one), and the file system says it is FUSE.
        NamesNumbered,
        // A FUSE file system whose numbers follow files, as exfat-fuse: it only says it is FUSE.
        FilesNumbered,
        // A camera's storage or a phone through FUSE: files can be removed, but every rename is
        // refused with EPERM (RenamesRefused) or, where the file system has no rename at all,
        // with ENOSYS (NoRenameCall).
        RenamesRefused,
        NoRenameCall,
        // A stick remounted read-only (after an error, or on its way out): every call that would
        // put an entry in the folder or take one from it fails with EROFS.
        ReadOnly,
        // A file system that knows hard links but no RENAME_NOREPLACE, as some network shares:
        // within the folder, a rename with a flag is refused with EINVAL; links are made.
        LinksWithoutNoReplace,
    };

    // Each actAs() stands for a mount of its own: the file system id FUSE shows.
    static int mountNumber();

    static void actAs(const QString& folder, Kind kind);

    // Runs meanwhile once, just before the first call that would put an entry at path or take
    // it from there (a rename to or from it; a link, create, mkdir or symlink there; an unlink
    // or rmdir of it), as another program acting while that call is held; with `passing`, the
    // first that many such calls go by first. A call the file system refuses outright is not
    // held.
    static void whileHeld(const QString& path, std::function<void()> meanwhile, int passing = 0);

    static void clear();

    // --- For StallingDisk's calls -------------------------------------------------------------
    // Whether the call from one absolute path to another is refused; errno is set then. The
    // call "make" is any that puts an entry at `to`.
    static bool refuses(const char* call, const char* from, const char* to, unsigned flags = 0);
    // Called before a call that puts an entry at `to` or takes it from `from` (either may be
    // empty).
    static void beforeMaking(const char* from, const char* to);
    // The inode number and file system type the quirk shows for an absolute path.
    static bool renumbers(const char* path, unsigned long* inode);
    static bool isFuse(const char* path);
    // The owner and group the quirk shows for an absolute path.
    static bool showsOwner(const char* path, unsigned* owner);
    static bool armed();
};
