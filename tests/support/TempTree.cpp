/*
 * Builds a throwaway folder tree under the system temp folder for tests. Each maker joins a
 * relative path to the root, creates missing parents, ignores failures of the underlying call and
 * returns the absolute path. Other helpers change a file's bytes, inode or times while keeping
 * other signs. deepFile and rawFile make entries that Qt's removal cannot reach, so they set a
 * flag that makes the destructor clear the tree by descriptors before the QTemporaryDir member
 * removes the root.
 */
#include "TempTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

// QTemporaryDir fills in the XXXXXX with a unique suffix; isValid reports whether the folder was
// actually created.
TempTree::TempTree() : m_dir(QDir::tempPath() + QStringLiteral("/tree-XXXXXX")) {}

QString TempTree::path(const QString& relative) const
{
    // An empty relative path names the root itself, with no trailing slash.
    return relative.isEmpty() ? root() : root() + QLatin1Char('/') + relative;
}

void TempTree::makeParent(const QString& absolute)
{
    QDir().mkpath(QFileInfo(absolute).absolutePath());
}

QString TempTree::file(const QString& relative, const QByteArray& content)
{
    const QString p = path(relative);
    makeParent(p);
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    return p;
}

QString TempTree::fileOfSize(const QString& relative, qint64 size, char fill)
{
    // For example, fileOfSize("a", 3) writes "xxx" to root/a.
    return file(relative, QByteArray(int(size), fill));
}

QString TempTree::folder(const QString& relative)
{
    const QString p = path(relative);
    QDir().mkpath(p);
    return p;
}

QString TempTree::symlink(const QString& relative, const QString& target)
{
    const QString p = path(relative);
    makeParent(p);
    ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(p).constData());
    return p;
}

QString TempTree::hardlink(const QString& relative, const QString& existing)
{
    const QString p = path(relative);
    makeParent(p);
    ::link(QFile::encodeName(existing).constData(), QFile::encodeName(p).constData());
    return p;
}

QString TempTree::fifo(const QString& relative)
{
    const QString p = path(relative);
    makeParent(p);
    ::mkfifo(QFile::encodeName(p).constData(), 0600);
    return p;
}

namespace {

// Equal only when seconds and nanoseconds both match.
bool sameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Writes bytes of the file's own size over it, or into a new file beside it, and gives it the
// times st holds; the change time moves on the next tick of the clock at the latest.
void writeOver(const QByteArray& name, const struct stat& st, const QByteArray& head = {})
{
    // O_CREAT without O_TRUNC: an existing file keeps its length, and writing st_size bytes from
    // offset 0 covers all of it.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    QByteArray bytes(int(st.st_size), 'Z');
    // With a head, its bytes replace the first of the 'Z's, so only what follows differs from the
    // original.
    bytes.replace(0, head.size(), head);
    if (::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) != bytes.size())
        qWarning("cannot write %s", name.constData());
    // Access and modification times are restored from st; futimens cannot set the change time, and
    // the loop keeps touching until the change time differs from st's.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    struct stat now;
    // The change time has the clock's grain: touched again until it shows (a few ms at most).
    for (int tries = 0; tries < 1000; ++tries) {
        ::futimens(fd, times);
        if (::fstat(fd, &now) == 0 && !sameTime(now.st_ctim, st.st_ctim))
            break;
        ::usleep(1000);
    }
    ::close(fd);
}

} // namespace

void TempTree::rewriteInPlace(const QString& absolute)
{
    const QByteArray name = QFile::encodeName(absolute);
    struct stat st;
    if (::lstat(name.constData(), &st) == 0)
        writeOver(name, st);
}

void TempTree::replaceSameSize(const QString& absolute, qint64 keepHead)
{
    const QByteArray name = QFile::encodeName(absolute);
    // The new bytes go to name.fresh and are renamed over the original, so the path ends on a new
    // inode with the old size and times.
    const QByteArray fresh = name + ".fresh";
    struct stat st;
    if (::lstat(name.constData(), &st) != 0)
        return;
    QFile original(absolute);
    // The head is read before writeOver, while the original's bytes are still in place.
    const QByteArray head =
        keepHead > 0 && original.open(QIODevice::ReadOnly) ? original.read(keepHead) : QByteArray();
    writeOver(fresh, st, head);
    ::rename(fresh.constData(), name.constData());
}

void TempTree::setModified(const QString& relative, qint64 secondsSinceEpoch)
{
    // Both access and modification get the same whole second; lutimes dates a symlink itself, not
    // its target.
    const struct timeval times[2] = {{time_t(secondsSinceEpoch), 0},
                                     {time_t(secondsSinceEpoch), 0}};
    ::lutimes(QFile::encodeName(path(relative)).constData(), times);
}

void TempTree::setModifiedMs(const QString& relative, qint64 msSinceEpoch)
{
    // The nanoseconds count up from the second, also before 1970.
    const qint64 seconds = msSinceEpoch / 1000 - (msSinceEpoch % 1000 < 0 ? 1 : 0);
    // Example: -1500 ms gives -1500/1000 = -1 and a remainder of -500, so seconds is -2 and
    // nanoseconds is (-1500 + 2000) × 1000000 = 500000000.
    const long nanoseconds = long(msSinceEpoch - seconds * 1000) * 1000000L;
    const struct timespec times[2] = {{time_t(seconds), nanoseconds},
                                      {time_t(seconds), nanoseconds}};
    // AT_SYMLINK_NOFOLLOW dates a symlink itself; a failure stops the whole test program through
    // qFatal.
    if (::utimensat(AT_FDCWD, QFile::encodeName(path(relative)).constData(), times,
                    AT_SYMLINK_NOFOLLOW) != 0)
        qFatal("cannot date %s: %s", qPrintable(relative), std::strerror(errno));
}

QString TempTree::deepFile(const QString& folder, const QString& name, const QByteArray& content)
{
    // Set first, so even a partly built deep tree is cleared by descriptors.
    m_removeByDescriptors = true;
    const QString base = this->folder(folder);
    // Each level adds 201 characters ('/' and 200 'd's); from a base of 40 characters, 21 levels
    // take the path to 4261, past the 4200 bound.
    const QByteArray part(200, 'd');
    int fd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY);
    QString p = base;
    // Every step works relative to the previous folder's descriptor, so no call ever receives the
    // whole over-long path; mkdirat's result is ignored and openat decides whether to go on.
    while (fd >= 0 && p.size() <= 4200) {
        ::mkdirat(fd, part.constData(), 0700);
        const int child = ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = child;
        p += QLatin1Char('/') + QString::fromLatin1(part);
    }
    if (fd < 0)
        return {};
    const int out = ::openat(fd, QFile::encodeName(name).constData(), O_WRONLY | O_CREAT, 0600);
    ::close(fd);
    // A failed or short write empties the returned path, though the created file stays.
    if (out < 0 || ::write(out, content.constData(), size_t(content.size())) != content.size())
        p.clear();
    if (out >= 0)
        ::close(out);
    return p.isEmpty() ? p : p + QLatin1Char('/') + name;
}

void TempTree::rawFile(const QString& folder, const QByteArray& name, const QByteArray& content)
{
    m_removeByDescriptors = true; // Qt cannot name what is not UTF-8
    // The raw name is appended as bytes after the encoded folder path, without passing through
    // QString.
    const QByteArray p = QFile::encodeName(this->folder(folder)) + '/' + name;
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        if (::write(fd, content.constData(), size_t(content.size())) < 0)
            qWarning("cannot write %s", p.constData());
        ::close(fd);
    }
}

namespace {

// Removes an entry and everything below it, each step relative to its folder's descriptor.
void removeBelow(int parent, const char* name)
{
    struct stat st;
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlinkat(parent, name, 0);
        return;
    }
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd)) {
        while (const dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                removeBelow(::dirfd(dir), entry->d_name);
        ::closedir(dir);
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

} // namespace

TempTree::~TempTree()
{
    // Qt's removal cannot reach entries deeper than the path limit, nor names that are not
    // UTF-8.
    if (m_removeByDescriptors && m_dir.isValid()) {
        const QByteArray root = QFile::encodeName(m_dir.path());
        const int fd = ::open(root.constData(), O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            // Called with "." on the root's descriptor, it clears every child; rmdir of "." fails
            // by POSIX rule, so the root itself is left to QTemporaryDir when m_dir is destroyed
            // after this body.
            removeBelow(fd, ".");
            ::close(fd);
        }
    }
}
