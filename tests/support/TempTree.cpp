#include "TempTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

TempTree::TempTree() : m_dir(QDir::tempPath() + QStringLiteral("/tree-XXXXXX")) {}

QString TempTree::path(const QString& relative) const
{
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

void TempTree::setModified(const QString& relative, qint64 secondsSinceEpoch)
{
    const struct timeval times[2] = {{time_t(secondsSinceEpoch), 0},
                                     {time_t(secondsSinceEpoch), 0}};
    ::lutimes(QFile::encodeName(path(relative)).constData(), times);
}

QString TempTree::deepFile(const QString& folder, const QString& name, const QByteArray& content)
{
    m_deep = true;
    const QString base = this->folder(folder);
    const QByteArray part(200, 'd');
    int fd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY);
    QString p = base;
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
    if (out < 0 || ::write(out, content.constData(), size_t(content.size())) != content.size())
        p.clear();
    if (out >= 0)
        ::close(out);
    return p.isEmpty() ? p : p + QLatin1Char('/') + name;
}

void TempTree::rawFile(const QString& folder, const QByteArray& name, const QByteArray& content)
{
    const QByteArray p = QFile::encodeName(this->folder(folder)) + '/' + name;
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        if (::write(fd, content.constData(), size_t(content.size())) < 0)
            qWarning("cannot write %s", p.constData());
        ::close(fd);
    }
}

TempTree::~TempTree()
{
    // Qt's removal cannot reach entries deeper than the path limit; rm walks by descriptors.
    if (m_deep && m_dir.isValid())
        QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), m_dir.path()});
}
