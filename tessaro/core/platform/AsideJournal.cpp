#include "AsideJournal.h"

#include "AppGlobals.h"
#include "FileOps.h"
#include "HeldLock.h"
#include "LongPath.h"
#include "TLogger.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char journalPrefix[] = "journal-";
const char asidePrefix[] = ".tessaro-removing-";

// Guards everything below.
QMutex mutex;
int journalFd = -1;
QByteArray journalPath;
qint64 lastTicket = 0;
QHash<qint64, AsideJournal::Record> inHand;
QHash<qint64, AsideJournal::Record> stranded;

QByteArray folderOf(int folderFd)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(folderFd);
    const ssize_t length = ::readlink(link.constData(), target.data(), size_t(target.size()));
    if (length <= 0 || length >= target.size())
        return {};
    target.truncate(length);
    // A folder removed meanwhile, or one outside this process's view of the tree.
    if (!target.startsWith('/') || target.endsWith(" (deleted)"))
        return {};
    return target;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += written;
    }
    return true;
}

bool openJournal()
{
    if (journalFd >= 0)
        return true;
    const QString folder = AsideJournal::folder();
    QDir().mkpath(folder);
    QByteArray path = QFile::encodeName(folder) + '/' + journalPrefix + "XXXXXX";
    const int fd = HeldLock::create(path);
    if (fd < 0) {
        splog_d(QStringLiteral("[AsideJournal]: Cannot make a journal in %1").arg(folder));
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_APPEND);
    journalFd = fd;
    journalPath = path;
    return true;
}

QByteArray added(const AsideJournal::Record& record)
{
    return "+\t" + QByteArray::number(record.ticket) + '\t' + (record.ownFile ? "own" : "user") +
           '\t' + record.folder.toPercentEncoding() + '\t' + record.name.toPercentEncoding() +
           '\t' + record.aside.toPercentEncoding() + '\n';
}

// Writes the records and waits until the disk has them: the entries move only after that.
bool addLocked(QList<AsideJournal::Record>& records)
{
    if (!openJournal())
        return false;
    QByteArray lines;
    for (AsideJournal::Record& record : records) {
        record.ticket = ++lastTicket;
        lines += added(record);
    }
    if (!writeAll(journalFd, lines) || ::fdatasync(journalFd) != 0) {
        splog_d(QStringLiteral("[AsideJournal]: Cannot write the journal %1: %2")
                    .arg(QFile::decodeName(journalPath), QString::fromLocal8Bit(strerror(errno))));
        return false;
    }
    return true;
}

// A journal's outstanding records: each added and not settled since.
QList<AsideJournal::Record> outstanding(const QByteArray& text, const QString& journal)
{
    QList<AsideJournal::Record> records;
    QHash<qint64, qsizetype> at;
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        bool ok = false;
        const qint64 ticket = fields.value(1).toLongLong(&ok);
        if (fields.at(0) == "-" && fields.size() == 2 && ok) {
            if (const auto found = at.constFind(ticket); found != at.cend())
                records[*found].ticket = -1;
            continue;
        }
        AsideJournal::Record record;
        if (fields.size() == 6 && fields.at(0) == "+" && ok) {
            record.ownFile = fields.at(2) == "own";
            record.folder = QByteArray::fromPercentEncoding(fields.at(3));
            record.name = QByteArray::fromPercentEncoding(fields.at(4));
            record.aside = QByteArray::fromPercentEncoding(fields.at(5));
        }
        // Only a private name of ours, in a folder named in full, is ever moved back or removed.
        if (!record.folder.startsWith('/') || record.name.isEmpty() || record.name.contains('/') ||
            record.name == "." || record.name == ".." || !record.aside.startsWith(asidePrefix) ||
            record.aside.contains('/')) {
            splog_d(QStringLiteral("[AsideJournal]: Skipped a line of %1 that is no record: %2")
                        .arg(journal, QString::fromUtf8(line.left(200))));
            continue;
        }
        record.ticket = ticket;
        at.insert(ticket, records.size());
        records.append(record);
    }
    records.removeIf([](const AsideJournal::Record& record) { return record.ticket < 0; });
    return records;
}

// Takes over the records of a journal that a copy left when it ended, then removes the journal.
// Nothing happens while another running copy holds it.
void adopt(const QByteArray& path)
{
    QByteArray name;
    const int folderFd = LongPath::openParent(path, &name);
    if (folderFd < 0)
        return;
    const int fd =
        ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        QByteArray text(int(std::min<qint64>(st.st_size, AsideJournal::maxJournalBytes)),
                        Qt::Uninitialized);
        const ssize_t got = ::pread(fd, text.data(), size_t(text.size()), 0);
        text.truncate(std::max<ssize_t>(got, 0));
        QList<AsideJournal::Record> records = outstanding(text, QFile::decodeName(path));
        bool kept = got >= 0;
        if (kept && !records.isEmpty()) {
            const QMutexLocker locker(&mutex);
            kept = addLocked(records);
            if (kept)
                for (const AsideJournal::Record& record : std::as_const(records))
                    stranded.insert(record.ticket, record);
        }
        // Gone only once its records are this copy's.
        if (kept)
            FileOps::removeOpenFile(
                folderFd, name, fd, [](int) { return true; }, nullptr, true);
    }
    if (fd >= 0)
        ::close(fd);
    ::close(folderFd);
}

} // namespace

QString AsideJournal::Record::asidePath() const
{
    return QFile::decodeName(folder + '/' + aside);
}

QString AsideJournal::Record::path() const
{
    return QFile::decodeName(folder + '/' + name);
}

QString AsideJournal::folder()
{
    return appDataFolder() + QStringLiteral("/removing");
}

qint64 AsideJournal::note(int folderFd, const QByteArray& name, const QByteArray& aside,
                          bool ownFile)
{
    QList<Record> records{{folderOf(folderFd), name, aside, ownFile}};
    if (records.first().folder.isEmpty())
        return -1;
    const QMutexLocker locker(&mutex);
    if (!addLocked(records))
        return -1;
    inHand.insert(records.first().ticket, records.first());
    return records.first().ticket;
}

void AsideJournal::settled(qint64 ticket)
{
    const QMutexLocker locker(&mutex);
    if (inHand.remove(ticket) + stranded.remove(ticket) == 0 || journalFd < 0)
        return;
    // Nothing waits: the journal starts again, so that it never grows with the files removed.
    if (inHand.isEmpty() && stranded.isEmpty() && ::ftruncate(journalFd, 0) == 0)
        return;
    writeAll(journalFd, "-\t" + QByteArray::number(ticket) + '\n');
}

QString AsideJournal::strand(qint64 ticket)
{
    const QMutexLocker locker(&mutex);
    const auto found = inHand.constFind(ticket);
    if (found == inHand.cend())
        return {};
    const Record record = *found;
    inHand.erase(found);
    stranded.insert(ticket, record);
    return record.asidePath();
}

QList<AsideJournal::Record> AsideJournal::waiting()
{
    const QByteArray own = [] {
        const QMutexLocker locker(&mutex);
        return journalPath;
    }();
    const QDir dir(folder());
    const QStringList names = dir.entryList({QString::fromLatin1(journalPrefix) + QLatin1Char('*')},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        if (path != own)
            adopt(path);
    }
    const QMutexLocker locker(&mutex);
    return stranded.values();
}
