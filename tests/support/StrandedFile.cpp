#include "StrandedFile.h"

#include "FileOps.h"
#include "TFileDeleter.h"

#include <QFile>
#include <QScopeGuard>

#include <fcntl.h>
#include <unistd.h>

QString StrandedFile::make(const QString& path)
{
    const EntryState before = TFileDeleter::lookAt(path);
    FileOps::setMovedAsideHook([path](int folderFd, const QByteArray& aside) {
        const int fd = ::openat(folderFd, aside.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(fd, "+", 1);
            ::close(fd);
        }
        QFile blocker(path);
        if (blocker.open(QIODevice::WriteOnly))
            blocker.write("blocker");
    });
    const auto unhook = qScopeGuard([] { FileOps::setMovedAsideHook({}); });
    return TFileDeleter::deleteEntry(path, TFileDeleter::Permanent, QString(),
                                     TFileDeleter::Expect::RegularFile, nullptr, &before)
        .keptAs;
}
