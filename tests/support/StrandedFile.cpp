/*
 * Arranges for a removal done through FileOps to leave its file stranded. A hook, run after the
 * file is moved aside, appends a byte to the aside copy and writes a new "blocker" file at the old
 * path, so the removal finds the copy changed and its name taken. make takes the entry's state,
 * sets the hook, deletes, and unhooks on every return.
 */
#include "StrandedFile.h"

#include "FileOps.h"
#include "TFileDeleter.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void StrandedFile::onRemoval(const QString& path)
{
    // The parent folder's device and inode are captured by value, so the hook recognises the
    // folder by identity, whatever path the descriptor was opened by.
    struct stat folder = {};
    ::stat(QFile::encodeName(QFileInfo(path).path()).constData(), &folder);
    const QByteArray ending = '-' + QFile::encodeName(QFileInfo(path).fileName());
    FileOps::setMovedAsideHook([path, folder, ending](int folderFd, const QByteArray& aside) {
        struct stat st;
        // It acts only when the folder matches and the aside name ends in '-' followed by the
        // file's own name; other removals pass untouched.
        if (::fstat(folderFd, &st) != 0 || st.st_dev != folder.st_dev ||
            st.st_ino != folder.st_ino || !aside.endsWith(ending))
            return;
        const int fd = ::openat(folderFd, aside.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(fd, "+", 1);
            ::close(fd);
        }
        QFile blocker(path);
        if (blocker.open(QIODevice::WriteOnly))
            blocker.write("blocker");
    });
}

void StrandedFile::unhook()
{
    FileOps::setMovedAsideHook({});
}

QString StrandedFile::make(const QString& path)
{
    const EntryState before = TFileDeleter::lookAt(path);
    onRemoval(path);
    const auto unhooked = qScopeGuard([] { unhook(); });
    return TFileDeleter::deleteEntry(path, TFileDeleter::Permanent, QString(),
                                     TFileDeleter::Expect::RegularFile, nullptr, &before)
        .keptAs;
}
