#include "Trash.h"

#include "FileOps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QString homeTrash()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return dataHome.isEmpty() ? QString() : dataHome + QStringLiteral("/Trash");
}

// Without a usable home trash, QFile::moveToTrash moves the entry into a "files" folder of the
// working folder and reports success; it is only called once this trash stands.
bool ensureHomeTrash(QString* error)
{
    const QString trash = homeTrash();
    if (trash.isEmpty())
        return fail(error, QStringLiteral("No data folder for the trash"));
    QDir().mkpath(QFileInfo(trash).path());
    for (const QString& folder :
         {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
        if (!QFileInfo(folder).isDir())
            return fail(error, QStringLiteral("%1 is not a folder").arg(folder));
    }
    return true;
}

bool isSymLink(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Moves a link itself into the home trash. QFile::moveToTrash refuses dangling links and looks
// for a trash on the file system the link points into.
bool moveLinkToHomeTrash(const QString& path, QString* error, QString* pathInTrash)
{
    const QString trash = homeTrash();
    const QString name = QFileInfo(path).fileName();
    const QByteArray info =
        "[Trash Info]\nPath=" + QUrl::toPercentEncoding(QDir::cleanPath(path), "/") +
        "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + "\n";
    for (int n = 0; n < 10000; ++n) {
        const QString trashedName = n == 0 ? name : QStringLiteral("%1.%2").arg(name).arg(n);
        const QByteArray infoPath =
            QFile::encodeName(trash + QStringLiteral("/info/") + trashedName + ".trashinfo");
        // The information file comes first and is made exclusively, as the trash layout asks.
        const int fd = ::open(infoPath.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
        }
        const bool written = ::write(fd, info.constData(), size_t(info.size())) == info.size();
        ::close(fd);
        const QString target = trash + QStringLiteral("/files/") + trashedName;
        const FileOps::MoveResult moved = written
                                              ? FileOps::moveNoReplace(path, target, false, error)
                                              : FileOps::MoveResult::Failed;
        if (moved == FileOps::MoveResult::Moved) {
            if (pathInTrash)
                *pathInTrash = target;
            return true;
        }
        ::unlink(infoPath.constData());
        if (moved == FileOps::MoveResult::Failed)
            return written ? false
                           : fail(error, QStringLiteral("Cannot write the trash information"));
    }
    return fail(error, QStringLiteral("No free name in the trash"));
}

} // namespace

bool Trash::moveToTrash(const QString& path, QString* error, QString* pathInTrash)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("No file name given");
        return false;
    }
    if (!ensureHomeTrash(error))
        return false;
    if (isSymLink(path) && moveLinkToHomeTrash(path, error, pathInTrash))
        return true;
    QFile file(path);
    if (!file.moveToTrash()) {
        if (error) {
            *error = file.errorString();
            if (error->isEmpty())
                *error = QStringLiteral("The trash refused the file");
        }
        return false;
    }
    if (pathInTrash)
        *pathInTrash = file.fileName();
    return true;
}
