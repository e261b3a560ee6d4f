/*
 * Maps an errno value to a translated phrase. Common file errors get texts of their own, and
 * several related codes share one. Any other code is named by its symbolic name from
 * strerrorname_np, or by its number when the C library has no name for it.
 */
#include "SystemErrorText.h"

#include <cerrno>
#include <cstring>

QString SystemErrorText::reason(int error)
{
    switch (error) {
    case ENOENT:
        return tr("the file or folder no longer exists");
    case EACCES:
    case EPERM:
        return tr("permission denied");
    case EBUSY:
    // ETXTBSY comes from a program file that is running, so it reads the same as a busy entry.
    case ETXTBSY:
        return tr("the file or folder is in use");
    case EROFS:
        return tr("the file system is read-only");
    case ENOSPC:
        return tr("there is no space left on the disk");
    case EDQUOT:
        return tr("your disk quota is used up");
    case EXDEV:
        return tr("it cannot move to another file system");
    case EISDIR:
        return tr("it is a folder, not a file");
    case ENOTDIR:
        return tr("a part of the path is not a folder");
    case ENOTEMPTY:
        return tr("the folder is not empty");
    case EEXIST:
        return tr("something of that name is already there");
    case EIO:
        return tr("the disk could not be read or written");
    case ELOOP:
        return tr("it is a symbolic link, or its path holds too many links");
    case ENAMETOOLONG:
        return tr("the name or the path is too long");
    case EILSEQ:
        return tr("the drive cannot hold a name like this one");
    // What a drive that went away answers: a FUSE file system whose daemon ended (ENOTCONN, and
    // ECONNABORTED for a request it had in hand), a device unplugged.
    case ENOTCONN:
    case ECONNABORTED:
    case ENODEV:
    case ENXIO:
        return tr("the drive is no longer connected");
    default:
        break;
    }
    // strerrorname_np returns null for a code the C library does not know. The text then carries
    // the bare number instead, as "(9999)".
    const char* name = ::strerrorname_np(error);
    return tr("the system reported an unexpected error (%1)")
        .arg(name ? QString::fromLatin1(name) : QString::number(error));
}
