#include "TempTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

TempTree::TempTree()
    : m_dir(QDir::tempPath() + QStringLiteral("/tree-XXXXXX"))
{
}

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
    const struct timeval times[2] = {{time_t(secondsSinceEpoch), 0}, {time_t(secondsSinceEpoch), 0}};
    ::lutimes(QFile::encodeName(path(relative)).constData(), times);
}
