/*
 * Moves one entry into a freedesktop trash. moveToTrash opens the entry's parent folder and hands
 * it to moveToTrashAt. That tries the home trash when the entry shares its device, and otherwise
 * the .Trash-<uid> folder at the top of the entry's mount. moveInto reserves a free name with an
 * exclusively created information file and renames the entry from its held folder; if a later step
 * fails, it removes that file again. placeOf and holds separately answer whether a path is a trash
 * folder or lies in one.
 */
#include "Trash.h"

#include "LongPath.h"

#include "FileOps.h"
#include "FreeName.h"
#include "SystemErrorText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString infoSuffix = QStringLiteral(".trashinfo");

// A trashed name leaves room for the information file's suffix.
QString trashedName(const QString& name, qint64 n)
{
    // The limit is FreeName::maxNameBytes less the ten bytes of ".trashinfo", so the information
    // file's name still fits as one name.
    return FreeName::numbered(name, n, FreeName::Style::Dotted, true,
                              FreeName::maxNameBytes - int(infoSuffix.size()));
}

bool exists(const QString& path)
{
    struct stat st;
    // Uses lstat, so a dangling link or any other entry counts as taking the name.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Always returns false, so a caller can fail in one statement. An error of 0 means no system error
// number applies.
bool fail(FileOps::Failure* failure, const QString& text, int error = 0)
{
    if (failure) {
        failure->error = error;
        failure->reason = text;
    }
    return false;
}

bool failErrno(FileOps::Failure* failure, int code)
{
    return fail(failure, SystemErrorText::reason(code), code);
}

// A trash folder and the folder whose file system it serves. Paths in its information files
// are absolute for the home trash and relative to topDir for the others.
struct TrashFolder
{
    QString folder;
    QString topDir;
    bool home = false;
};

// A real folder of ours: no link, no one else's folder that a link or another user placed.
bool isOwnFolder(const QString& folder)
{
    struct stat st;
    // lstat does not follow links, so a link to a folder is refused. Ownership is checked against
    // the real user id.
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid();
}

bool makeFolder(const QString& folder, FileOps::Failure* error)
{
    // Mode 0700 keeps the trash to this user. An entry already there is accepted here and judged
    // by isOwnFolder next.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return failErrno(error, errno);
    if (!isOwnFolder(folder)) {
        struct stat st;
        const bool file =
            ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
        // The error is ENOTDIR when a non-folder (a link included) lies there, and 0 when it is
        // someone else's folder. moveInto reads both as a refused trash.
        return fail(error, QStringLiteral("%1 is not a folder of this user").arg(folder),
                    file ? ENOTDIR : 0);
    }
    return true;
}

bool prepare(const TrashFolder& trash, FileOps::Failure* error)
{
    // Only the home trash gets its parent folders made; a mount's top is not created here.
    if (trash.home)
        QDir().mkpath(QFileInfo(trash.folder).path());
    for (const QString& folder : {trash.folder, trash.folder + QStringLiteral("/files"),
                                  trash.folder + QStringLiteral("/info")}) {
        if (!makeFolder(folder, error))
            return false;
    }
    return true;
}

QString homeTrashFolder()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return dataHome.isEmpty() ? QString() : dataHome + QStringLiteral("/Trash");
}

QString resolvedFolder(const QString& folder)
{
    char resolved[PATH_MAX];
    const QByteArray path = QFile::encodeName(folder);
    if (::realpath(path.constData(), resolved))
        return QFile::decodeName(resolved);
    if (errno != ENAMETOOLONG)
        return {};
    // Too long to resolve whole: the longest leading part is resolved, and below it no folder
    // may be a link, so the rest is what it says.
    const qsizetype cut = path.lastIndexOf('/', PATH_MAX - 2);
    if (cut <= 0 || !::realpath(path.left(cut).constData(), resolved))
        return {};
    QByteArray result = resolved;
    for (const QByteArray& part : path.mid(cut + 1).split('/')) {
        // Empty, "." and ".." parts are refused; "..", after a resolved prefix, would climb out of
        // it.
        if (part.isEmpty() || part == "." || part == "..")
            return {};
        result += '/' + part;
        struct stat st;
        // Each part must be a real folder, so this form only resolves folder paths, never a file
        // at the end.
        if (LongPath::lstat(result, &st) != 0 || !S_ISDIR(st.st_mode))
            return {};
    }
    return QFile::decodeName(result);
}

// The top of the mount that holds folder (a resolved path).
QString mountTop(const QString& folder)
{
    QString current = folder;
    // Walks up one folder at a time. For "/media/u/stick/a/b", with a stick mounted at
    // /media/u/stick, it returns that mount point. It returns "/" when nothing below is a mount
    // point.
    while (current != QLatin1String("/") && !FileOps::isMountPoint(current))
        current = QFileInfo(current).path();
    return current;
}

QByteArray trashInfo(const QString& original)
{
    // Path is percent-encoded except for slashes. DeletionDate is local time without a zone.
    return "[Trash Info]\nPath=" + QUrl::toPercentEncoding(original, "/") + "\nDeletionDate=" +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toUtf8() +
           "\n";
}

bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t written = ::write(fd, data.constData() + done, size_t(data.size() - done));
        // An interrupted write is retried. A zero-byte write counts as failure, so the loop cannot
        // spin.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// Changed means the entry is not the one expected. OtherFileSystem means the rename crossed
// devices. NoTrash means this mount's trash was refused.
enum class Outcome { Moved, Changed, OtherFileSystem, NoTrash, Failed };

// The entry's own folder, held open, and its name there.
struct Source
{
    int folderFd;
    const QByteArray& name;
};

// After the rename: the entry that arrived must be the one expected, else it goes back.
Outcome checkArrived(const Source& source, const QByteArray& destination,
                     const QByteArray& infoPath, const EntryState* expected,
                     FileOps::Failure* error)
{
    struct stat st;
    // Without an expected state nothing is compared. With one, both its metadata after the move
    // and its head at the new place must match.
    if (!expected || (::lstat(destination.constData(), &st) == 0 && expected->sameAfterMove(st) &&
                      expected->sameHead(AT_FDCWD, destination.constData())))
        return Outcome::Moved;
    // RENAME_NOREPLACE makes sure the move back never overwrites whatever now sits at the old
    // name. The information file is removed only when the entry left the trash; an entry that
    // stays keeps its record.
    if (::renameat2(AT_FDCWD, destination.constData(), source.folderFd, source.name.constData(),
                    RENAME_NOREPLACE) == 0) {
        ::unlink(infoPath.constData());
        fail(error, QStringLiteral("another entry took its place; it was moved back"));
    } else {
        fail(error, QStringLiteral("another entry took its place and stays in the trash"));
    }
    return Outcome::Changed;
}

Outcome moveInto(const TrashFolder& trash, const Source& source, const QString& path,
                 const EntryState* expected, const std::atomic<bool>* cancelled,
                 FileOps::Failure* error, QString* pathInTrash)
{
    if (FileOps::Failure prepared; !prepare(trash, &prepared)) {
        if (error)
            *error = prepared;
        // Refused at the top of a drive, or a folder there that is not this user's.
        const bool refused = prepared.error == 0 || prepared.error == EACCES ||
                             prepared.error == EPERM || prepared.error == ENOTDIR;
        // Only a mount's trash reports NoTrash, which the caller turns into a noTrash failure. A
        // home trash that cannot be made is a plain failure.
        return !trash.home && refused ? Outcome::NoTrash : Outcome::Failed;
    }
    // For /media/stick/a/b.jpg, with its top at /media/stick, the record says a/b.jpg. The home
    // trash records the full path.
    const QString original = trash.home ? path : QDir(trash.topDir).relativeFilePath(path);
    const QByteArray info = trashInfo(original);
    const QString name = QFileInfo(path).fileName();
    // The trashed name may be shortened and numbered; the information file keeps the real one.
    // Every try that finds its name taken means one more entry exists, so this ends.
    for (;;) {
        if (cancelled && *cancelled) {
            fail(error, QStringLiteral("Cancelled"));
            return Outcome::Failed;
        }
        // Picks the first k whose name is free in both info and files. Two processes may pick the
        // same k; the exclusive open below settles which one gets it.
        const qint64 n = FreeName::firstFree([&](qint64 k) {
            const QString candidate = trashedName(name, k);
            return exists(trash.folder + QStringLiteral("/info/") + candidate + infoSuffix) ||
                   exists(trash.folder + QStringLiteral("/files/") + candidate);
        });
        const QString chosen = trashedName(name, n);
        const QByteArray infoPath =
            QFile::encodeName(trash.folder + QStringLiteral("/info/") + chosen + infoSuffix);
        // The information file is made first and exclusively: it reserves the name.
        const int fd = ::open(infoPath.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Another process took the name since firstFree ran, so a new name is picked.
            if (errno == EEXIST)
                continue;
            failErrno(error, errno);
            return Outcome::Failed;
        }
        const bool written = writeAll(fd, info);
        const int writeError = errno;
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            // If writing succeeded, close failed and errno holds its error. Otherwise the write's
            // error, saved before close, is used.
            const int code = written ? errno : writeError;
            ::unlink(infoPath.constData());
            failErrno(error, code != 0 ? code : EIO);
            return Outcome::Failed;
        }
        // Writing may have waited on the disk: a cancel heard meanwhile still keeps the entry.
        if (cancelled && *cancelled) {
            ::unlink(infoPath.constData());
            fail(error, QStringLiteral("Cancelled"));
            return Outcome::Failed;
        }
        const QString target = trash.folder + QStringLiteral("/files/") + chosen;
        const QByteArray destination = QFile::encodeName(target);
        // From the entry's own folder: a folder along its path swapped for a link since it was
        // checked leads nowhere else.
        bool renamed = ::renameat2(source.folderFd, source.name.constData(), AT_FDCWD,
                                   destination.constData(), RENAME_NOREPLACE) == 0;
        int code = errno;
        // No RENAME_NOREPLACE on this file system (FAT, exFAT, which know no hard links either):
        // the information file made exclusively reserved the name, so a plain rename replaces
        // nothing of anyone's; a rename instead of a copy, which a full stick could not hold.
        if (!renamed && code == EINVAL) {
            // Something arrived at the target since the name was picked. A plain rename would
            // replace it, so this name is given up.
            if (exists(target)) {
                ::unlink(infoPath.constData());
                continue;
            }
            renamed = ::renameat(source.folderFd, source.name.constData(), AT_FDCWD,
                                 destination.constData()) == 0;
            code = errno;
        }
        if (renamed) {
            const Outcome outcome = checkArrived(source, destination, infoPath, expected, error);
            if (outcome == Outcome::Moved && pathInTrash)
                *pathInTrash = target;
            return outcome;
        }
        ::unlink(infoPath.constData());
        // The target was taken meanwhile. Its information file is already gone, so another name is
        // tried.
        if (code == EEXIST)
            continue;
        // The trash folder is on another device than the entry; the caller may then try the
        // mount's trash.
        if (code == EXDEV)
            return Outcome::OtherFileSystem;
        failErrno(error, code);
        return Outcome::Failed;
    }
}

bool allDigits(const QString& text)
{
    // The text must be non-empty and all digits, so neither ".Trash-" alone nor ".Trash-1000x" is
    // a trash.
    return !text.isEmpty() &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

} // namespace

Trash::Place Trash::placeOf(const QString& path, bool followLink)
{
    Place place;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (followLink)
        place.realPath = resolvedFolder(absolute);
    if (place.realPath.isEmpty()) {
        // A link not followed, a dangling one or an entry gone: where its name is.
        const QString parent = resolvedFolder(QFileInfo(absolute).path());
        if (!parent.isEmpty())
            place.realPath =
                QDir::cleanPath(parent + QLatin1Char('/') + QFileInfo(absolute).fileName());
    }
    if (const QString home = homeTrashFolder(); !home.isEmpty()) {
        const QString resolved = resolvedFolder(home);
        const QString dataHome = resolvedFolder(QFileInfo(home).path());
        // Uses the trash resolved if it exists; else its resolved parent with /Trash added; else
        // the cleaned path as given.
        place.homeTrash = !resolved.isEmpty()   ? resolved
                          : !dataHome.isEmpty() ? dataHome + QStringLiteral("/Trash")
                                                : QDir::cleanPath(home);
    }
    // The mount is looked up from the entry's folder, so an entry that is itself a mount point
    // gets the mount above it.
    if (!place.realPath.isEmpty())
        place.mountTop = mountTop(QFileInfo(place.realPath).path());
    return place;
}

bool Trash::holds(const Place& place)
{
    const QString& real = place.realPath;
    if (real.isEmpty())
        return false;
    // This is a prefix test on path boundaries. With folder "/m/.Trash-1000",
    // "/m/.Trash-1000/files/x" matches and "/m/.Trash-10000" does not. A folder ending in '/' (the
    // root) matches anything.
    const auto sameOrInside = [&real](const QString& folder) {
        return real.startsWith(folder) &&
               (real.size() == folder.size() || folder.endsWith(QLatin1Char('/')) ||
                real.at(folder.size()) == QLatin1Char('/'));
    };
    if (!place.homeTrash.isEmpty() && sameOrInside(place.homeTrash))
        return true;
    // After this test, real lies strictly below the mount top, so parts holds at least one part.
    if (place.mountTop.isEmpty() || !sameOrInside(place.mountTop) || real == place.mountTop)
        return false;
    const QStringList parts =
        real.mid(place.mountTop.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString prefix = QStringLiteral(".Trash-");
    // ".Trash-1000" and anything below it count, whatever the uid. So do ".Trash/1000" and
    // anything below it, but ".Trash" alone does not.
    if (parts.at(0).startsWith(prefix))
        return allDigits(parts.at(0).mid(prefix.size()));
    return parts.at(0) == QLatin1String(".Trash") && parts.size() > 1 && allDigits(parts.at(1));
}

FileOps::MoveResult Trash::moveToTrashAt(int folderFd, const QByteArray& name, const QString& path,
                                         const EntryState* expected, FileOps::Failure* error,
                                         const std::atomic<bool>* cancelled, QString* pathInTrash)
{
    using FileOps::MoveResult;
    struct stat entry;
    // AT_SYMLINK_NOFOLLOW makes the entry the name itself, a link included. Its device decides
    // which trash can take it.
    if (::fstatat(folderFd, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        failErrno(error, errno);
        return MoveResult::Failed;
    }
    if (expected &&
        !(expected->unchanged(entry) && expected->sameHead(folderFd, name.constData()))) {
        fail(error, QStringLiteral("it is not the entry that was checked"));
        return MoveResult::Changed;
    }
    // From here on, checkArrived compares against the state heldAt returns for this folder and
    // name.
    const EntryState held = expected ? expected->heldAt(folderFd, name.constData()) : EntryState();
    if (expected)
        expected = &held;
    // The entry keeps its own name; only the folder it lies in is resolved.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString parent = resolvedFolder(QFileInfo(absolute).path());
    if (parent.isEmpty()) {
        failErrno(error, errno);
        return MoveResult::Failed;
    }
    const QString fileName = QFile::decodeName(name);
    // This is the path recorded in the trash: the resolved folder plus the original name. A parent
    // of "/" gets no extra slash.
    const QString real =
        parent == QLatin1String("/") ? parent + fileName : parent + QLatin1Char('/') + fileName;
    const Source source{folderFd, name};
    const auto result = [](Outcome outcome) {
        return outcome == Outcome::Moved     ? MoveResult::Moved
               : outcome == Outcome::Changed ? MoveResult::Changed
                                             : MoveResult::Failed;
    };

    const QString homeFolder = homeTrashFolder();
    if (!homeFolder.isEmpty())
        QDir().mkpath(QFileInfo(homeFolder).path());
    struct stat homeStat;
    const bool homeUsable =
        !homeFolder.isEmpty() &&
        ::stat(QFile::encodeName(QFileInfo(homeFolder).path()).constData(), &homeStat) == 0;
    // The home trash only takes entries from its own device. A rename that still answers EXDEV
    // falls through to the mount's trash.
    if (homeUsable && homeStat.st_dev == entry.st_dev) {
        const Outcome outcome = moveInto({homeFolder, QString(), true}, source, real, expected,
                                         cancelled, error, pathInTrash);
        if (outcome != Outcome::OtherFileSystem)
            return result(outcome);
    }

    const QString top = mountTop(parent);
    // For uid 1000 on a mount at /media/stick, this is /media/stick/.Trash-1000; at the root, it
    // is /.Trash-1000.
    const QString folder = (top == QLatin1String("/") ? QString() : top) +
                           QStringLiteral("/.Trash-%1").arg(::getuid());
    const Outcome outcome =
        moveInto({folder, top, false}, source, real, expected, cancelled, error, pathInTrash);
    // Either way the entry stays where it is. noTrash tells the caller that no trash could take
    // it.
    if (outcome == Outcome::OtherFileSystem || outcome == Outcome::NoTrash) {
        if (outcome == Outcome::OtherFileSystem)
            fail(error, QStringLiteral("No trash on the file system of the entry"), EXDEV);
        else if (error)
            error->reason =
                QStringLiteral("No trash of this user at %1: %2").arg(folder, error->reason);
        if (error)
            error->noTrash = true;
        return MoveResult::Failed;
    }
    return result(outcome);
}

bool Trash::moveToTrash(const QString& path, QString* error, QString* pathInTrash,
                        const std::atomic<bool>* cancelled)
{
    FileOps::Failure failure;
    if (path.isEmpty()) {
        fail(&failure, QStringLiteral("No file name given"));
    } else {
        const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        QByteArray name;
        // openParent returns the parent folder held open and the entry's last name, so every later
        // step works from that folder. The folder is closed once the move is done.
        const int folderFd = LongPath::openParent(QFile::encodeName(absolute), &name);
        if (folderFd < 0) {
            failErrno(&failure, errno);
        } else {
            // There is no expected state, so whatever lies at the name is trashed without an
            // identity check.
            const FileOps::MoveResult moved =
                moveToTrashAt(folderFd, name, absolute, nullptr, &failure, cancelled, pathInTrash);
            ::close(folderFd);
            if (moved == FileOps::MoveResult::Moved)
                return true;
        }
    }
    if (error)
        *error = failure.reason;
    return false;
}
