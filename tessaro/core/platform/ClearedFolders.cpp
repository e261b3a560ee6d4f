#include "ClearedFolders.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <fnmatch.h>
#include <linux/magic.h>
#include <sys/vfs.h>

namespace {

// In the order tmpfiles reads them: a file of the same name in an earlier folder replaces
// (or, as a link to /dev/null, masks) a later one.
const QStringList systemFolders = {
    QStringLiteral("/etc/tmpfiles.d"), QStringLiteral("/run/tmpfiles.d"),
    QStringLiteral("/usr/local/lib/tmpfiles.d"), QStringLiteral("/usr/lib/tmpfiles.d")};

// No rule file is anywhere near this long.
constexpr qint64 maxRuleFileBytes = 1024 * 1024;

std::atomic<const QStringList*> standingIn{nullptr};

QStringList readRules(const QStringList& folders)
{
    QStringList patterns;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        const QStringList names = QDir(folder).entryList({QStringLiteral("*.conf")},
                                                         QDir::Files | QDir::System, QDir::Name);
        for (const QString& name : names) {
            if (seen.contains(name))
                continue;
            seen.insert(name);
            QFile file(folder + QLatin1Char('/') + name);
            if (file.open(QIODevice::ReadOnly))
                patterns += ClearedFolders::clearedBy(file.read(maxRuleFileBytes));
        }
    }
    return patterns;
}

QStringList systemRules()
{
    static const QStringList rules = readRules(systemFolders);
    return rules;
}

// What a specifier stands for in the system's rules; anything for one that depends on the
// machine or the boot.
QByteArray specifier(char c)
{
    switch (c) {
    case '%':
        return "%";
    case 'T':
        return "/tmp";
    case 'V':
        return "/var/tmp";
    case 't':
        return "/run";
    case 'S':
        return "/var/lib";
    case 'C':
        return "/var/cache";
    case 'L':
        return "/var/log";
    default:
        return "*";
    }
}

} // namespace

QStringList ClearedFolders::clearedBy(const QByteArray& text)
{
    QStringList patterns;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QList<QByteArray> fields = line.simplified().split(' ');
        // A quoted path may hold spaces.
        if (fields.size() > 1 && fields.at(1).startsWith('"')) {
            const qsizetype start = line.indexOf('"');
            const qsizetype end = line.indexOf('"', start + 1);
            if (end < 0)
                continue;
            const QList<QByteArray> rest = line.mid(end + 1).simplified().split(' ');
            fields = QList<QByteArray>{fields.at(0), line.mid(start + 1, end - start - 1)} + rest;
            fields.removeAll(QByteArray());
        }
        if (fields.size() < 2 || fields.at(0).isEmpty())
            continue;
        const char type = fields.at(0).at(0);
        const QByteArray age = fields.size() > 5 ? fields.at(5) : QByteArray("-");
        // Emptied at boot or removed (D, R, r), or emptied of what grew older than its age.
        const bool removes = type == 'D' || type == 'R' || type == 'r';
        const bool ages = QByteArray("dDevqQC").contains(type) && age != "-";
        if (!removes && !ages)
            continue;
        QByteArray path;
        const QByteArray& written = fields.at(1);
        for (qsizetype i = 0; i < written.size(); ++i) {
            if (written.at(i) == '%' && i + 1 < written.size())
                path += specifier(written.at(++i));
            else
                path += written.at(i);
        }
        if (path.startsWith('/'))
            patterns << QDir::cleanPath(QFile::decodeName(path));
    }
    return patterns;
}

bool ClearedFolders::matches(const QStringList& patterns, const QString& realPath)
{
    QByteArray path = QFile::encodeName(QDir::cleanPath(realPath));
    while (path.size() > 1) {
        // Without FNM_PATHNAME a star may take slashes too: a specifier left open stands for
        // a path as well.
        if (std::any_of(patterns.cbegin(), patterns.cend(), [&path](const QString& pattern) {
                return ::fnmatch(QFile::encodeName(pattern).constData(), path.constData(), 0) == 0;
            }))
            return true;
        path.truncate(std::max<qsizetype>(path.lastIndexOf('/'), 1));
    }
    return false;
}

bool ClearedFolders::clears(const QString& realPath)
{
    struct statfs fs;
    if (::statfs(QFile::encodeName(realPath).constData(), &fs) == 0 &&
        (static_cast<unsigned long>(fs.f_type) == TMPFS_MAGIC ||
         static_cast<unsigned long>(fs.f_type) == RAMFS_MAGIC))
        return true;
    return ruled(realPath);
}

bool ClearedFolders::ruled(const QString& path)
{
    const QStringList* folders = standingIn.load(std::memory_order_acquire);
    return matches(folders ? readRules(*folders) : systemRules(), path);
}

bool ClearedFolders::heldInMemory(const QByteArray& type)
{
    return type == "tmpfs" || type == "ramfs";
}

void ClearedFolders::standIn(const QStringList* folders)
{
    standingIn.store(folders, std::memory_order_release);
}
