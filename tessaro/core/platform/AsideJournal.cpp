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
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char journalPrefix[] = "journal-";
const char removingPrefix[] = ".tessaro-removing-";
constexpr qsizetype idLength = 12;
constexpr qsizetype randomLength = 8;
constexpr qsizetype longestName = 255;
// A journal with nothing waiting starts again once it is this long.
constexpr qint64 restartBytes = 64 << 10;

using Record = AsideJournal::Record;

// A folder where the private names of a journal's entries may lie.
struct Place
{
    QByteArray journal;
    QByteArray folder;
    bool operator==(const Place& other) const = default;
};

size_t qHash(const Place& place, size_t seed = 0)
{
    return qHashMulti(seed, place.journal, place.folder);
}

// Guards everything below.
QMutex mutex;
int journalFd = -1;
QByteArray journalPath;
QByteArray journalId;
qint64 lastTicket = 0;
QHash<qint64, Record> inHand;
QHash<qint64, Record> stranded;
QSet<QByteArray> foldersRecorded; // on the disk in this copy's journal
QSet<Place> looking;              // left journals' folders still to be looked through

QMutex hookMutex;
std::shared_ptr<const std::function<void()>> recordedHook;

QByteArray randomLetters(qsizetype count)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray text;
    for (qsizetype i = 0; i < count; ++i)
        text.append(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return text;
}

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

QByteArray encoded(const QByteArray& bytes)
{
    return bytes.toPercentEncoding();
}

QByteArray added(const Record& record)
{
    return "+\t" + QByteArray::number(record.ticket) + '\t' + (record.ownFile ? "own" : "user") +
           '\t' + encoded(record.folder) + '\t' + encoded(record.name) + '\t' +
           encoded(record.aside) + '\n';
}

// Places of other journals, each journal's named once ahead of its folders: a journal taken over
// takes no more room than it did.
QByteArray placeLines(const QSet<Place>& places)
{
    QHash<QByteArray, QList<QByteArray>> byJournal;
    for (const Place& place : places)
        byJournal[place.journal].append(place.folder);
    QByteArray lines;
    for (auto it = byJournal.cbegin(); it != byJournal.cend(); ++it) {
        lines += "I\t" + it.key() + '\n';
        for (const QByteArray& folder : it.value())
            lines += "P\t" + encoded(folder) + '\n';
    }
    return lines;
}

// The journal open is still the one its path names. Where locks do not reach from one machine
// to another (a home shared through FUSE), another machine's copy may take it for one a copy
// left, take it over and remove it; what is written to it then is found by no one.
bool journalNamed()
{
    struct stat held;
    if (::fstat(journalFd, &held) != 0 || held.st_nlink == 0)
        return false;
    // Only a name that is gone, or names another file, is lost: a look that fails otherwise (a
    // share's hiccup, a folder made unsearchable) must not drop the journal and its lock, which
    // would leave it to be taken over, by this copy too, with entries in hand.
    struct stat named;
    if (::lstat(journalPath.constData(), &named) != 0)
        return errno != ENOENT && errno != ENOTDIR;
    return named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

// A copy that ends with nothing waiting leaves no journal: a journal left is one that may name
// entries aside, and one of another user's that cannot be read is told at every start.
struct EndOfRun
{
    ~EndOfRun()
    {
        const QMutexLocker locker(&mutex);
        if (journalFd < 0 || !inHand.isEmpty() || !stranded.isEmpty() || !looking.isEmpty())
            return;
        if (journalNamed())
            ::unlink(journalPath.constData());
        ::close(journalFd);
        journalFd = -1;
    }
} endOfRun;

// Makes a journal of this copy's own in place of the one open, if any, with what this copy
// holds (the entries in hand and stranded, and the folders still to be looked through), on the
// disk before anything more moves aside. errno set when none could be made.
bool makeJournal()
{
    const QString folder = AsideJournal::folder();
    QDir().mkpath(folder);
    // Twelve letters: the id is also in private names on shares other machines' copies use.
    const QByteArray start = QFile::encodeName(folder) + '/' + journalPrefix;
    QByteArray path = start + randomLetters(idLength - 6) + "XXXXXX";
    const int fd = HeldLock::create(path);
    if (fd < 0) {
        const int error = errno;
        splog_d(QStringLiteral("[AsideJournal]: Cannot make a journal in %1: %2")
                    .arg(folder, QString::fromLocal8Bit(strerror(error))));
        errno = error;
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_APPEND);
    QByteArray lines;
    QSet<QByteArray> folders;
    for (const QHash<qint64, Record>* held : {&inHand, &stranded})
        for (const Record& record : *held) {
            if (!folders.contains(record.folder))
                lines += "F\t" + encoded(record.folder) + '\n';
            folders.insert(record.folder);
            lines += added(record);
        }
    lines += placeLines(looking);
    if (!lines.isEmpty() && (!writeAll(fd, lines) || ::fdatasync(fd) != 0)) {
        const int error = errno;
        splog_d(QStringLiteral("[AsideJournal]: Cannot write the journal %1: %2")
                    .arg(QFile::decodeName(path), QString::fromLocal8Bit(strerror(error))));
        ::unlink(path.constData());
        ::close(fd);
        errno = error;
        return false;
    }
    // The journal it takes the place of says nothing that this one does not.
    if (journalFd >= 0) {
        if (journalNamed())
            ::unlink(journalPath.constData());
        ::close(journalFd);
    }
    foldersRecorded = folders;
    journalFd = fd;
    journalPath = path;
    journalId = path.mid(start.size());
    return true;
}

// Opens a journal of this copy's own where none is open or the one open lost its name; errno
// set when none could be made.
bool openJournal()
{
    if (journalFd >= 0 && journalNamed())
        return true;
    if (journalFd >= 0) {
        splog_d(QStringLiteral("[AsideJournal]: The journal %1 is no longer there; another copy "
                               "may have taken it over. A new one is made")
                    .arg(QFile::decodeName(journalPath)));
        ::close(journalFd);
        journalFd = -1;
    }
    return makeJournal();
}

// Writes lines to this copy's journal, open, and with `flush` waits until the disk has them;
// errno set when it could not.
bool writeLocked(const QByteArray& lines, bool flush)
{
    if (writeAll(journalFd, lines) && (!flush || ::fdatasync(journalFd) == 0))
        return true;
    const int error = errno;
    splog_d(QStringLiteral("[AsideJournal]: Cannot write the journal %1: %2")
                .arg(QFile::decodeName(journalPath), QString::fromLocal8Bit(strerror(error))));
    errno = error;
    return false;
}

// Takes records over as this copy's stranded ones, on the disk first.
bool strandLocked(QList<Record> records, const QByteArray& alsoWritten = {})
{
    QByteArray lines = alsoWritten;
    for (Record& record : records) {
        record.ticket = ++lastTicket;
        lines += added(record);
    }
    if (lines.isEmpty())
        return true;
    if (!openJournal() || !writeLocked(lines, true))
        return false;
    for (const Record& record : std::as_const(records))
        stranded.insert(record.ticket, record);
    return true;
}

// What a journal says: the entries added and not settled since, and the folders that may hold
// its entries (its own, and those it took over from others).
struct Journal
{
    QList<Record> records;
    QSet<Place> places;
    bool noLine = false; // it has lines, and not one of them can be read
};

Journal readJournal(const QByteArray& text, const QByteArray& id, const QString& shownAs)
{
    Journal journal;
    QHash<qint64, qsizetype> at;
    qsizetype skipped = 0;
    qsizetype read = 0;
    QByteArray firstSkipped;
    QByteArray placesOf; // the journal whose folders the lines that follow name
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        const QByteArray& mark = fields.at(0);
        bool ok = false;
        const qint64 ticket = fields.value(1).toLongLong(&ok);
        if (mark == "-" && fields.size() == 2 && ok) {
            if (const auto found = at.constFind(ticket); found != at.cend())
                journal.records[*found].ticket = -1;
            ++read;
            continue;
        }
        if (mark == "F" && fields.size() == 2) {
            journal.places.insert({id, QByteArray::fromPercentEncoding(fields.at(1))});
            ++read;
            continue;
        }
        if (mark == "I" && fields.size() == 2 && fields.at(1).size() == idLength) {
            placesOf = fields.at(1);
            ++read;
            continue;
        }
        if (mark == "P" && fields.size() == 2 && !placesOf.isEmpty()) {
            journal.places.insert({placesOf, QByteArray::fromPercentEncoding(fields.at(1))});
            ++read;
            continue;
        }
        // As journals were once written: each folder of another journal on a line of its own,
        // and one line more once it was looked through.
        if ((mark == "L" || mark == "l") && fields.size() == 3 && fields.at(1).size() == idLength) {
            const Place place{fields.at(1), QByteArray::fromPercentEncoding(fields.at(2))};
            if (mark == "L")
                journal.places.insert(place);
            else
                journal.places.remove(place);
            ++read;
            continue;
        }
        Record record;
        if (mark == "+" && fields.size() == 6 && ok) {
            record.ownFile = fields.at(2) == "own";
            record.folder = QByteArray::fromPercentEncoding(fields.at(3));
            record.name = QByteArray::fromPercentEncoding(fields.at(4));
            record.aside = QByteArray::fromPercentEncoding(fields.at(5));
        }
        // Only a private name of ours, in a folder named in full, is ever moved back or removed;
        // a name or folder longer than any the system holds is no record, and is not told.
        if (!record.folder.startsWith('/') || record.folder.size() >= PATH_MAX ||
            record.name.isEmpty() || record.name.contains('/') || record.name == "." ||
            record.name == ".." || record.name.size() > longestName ||
            !record.aside.startsWith(removingPrefix) || record.aside.contains('/') ||
            record.aside.size() > longestName) {
            if (skipped++ == 0)
                firstSkipped = line.left(200);
            continue;
        }
        record.ticket = ticket;
        at.insert(ticket, journal.records.size());
        journal.records.append(record);
        ++read;
    }
    journal.noLine = skipped > 0 && read == 0;
    // One line for a broken journal, however many of its lines are no record.
    if (skipped > 0)
        splog_d(QStringLiteral("[AsideJournal]: Skipped %1 lines of %2 that are no record, the "
                               "first: %3")
                    .arg(QString::number(skipped), shownAs, QString::fromUtf8(firstSkipped)));
    journal.places.removeIf([](const Place& place) { return !place.folder.startsWith('/'); });
    journal.records.removeIf([](const Record& record) { return record.ticket < 0; });
    return journal;
}

// Looks through the folders that may hold what journals left: an entry under a private name of
// the folder's journal that is not `known` (by its path) is added to `records`. Answers the
// folders that could not be looked through, to be looked at again.
QSet<Place> lookThrough(const QSet<Place>& places, QSet<QByteArray> known, QList<Record>* records)
{
    QSet<Place> left;
    for (const Place& place : places) {
        DIR* dir = ::opendir(place.folder.constData());
        if (!dir) {
            left.insert(place);
            continue;
        }
        while (const dirent* entry = ::readdir(dir)) {
            Record record{place.folder, {}, entry->d_name};
            if (!AsideJournal::readAside(record.aside, place.journal, &record.name,
                                         &record.ownFile) ||
                record.name.isEmpty())
                continue;
            const QByteArray path = record.folder + '/' + record.aside;
            if (!known.contains(path)) {
                known.insert(path);
                records->append(record);
            }
        }
        ::closedir(dir);
    }
    return left;
}

// What records name that still lies under a private name, the program's own files left out: what
// is told of a journal this copy does not take over. Only the first maxLookedFor are looked for,
// each where its record says; those past them are counted in `notLookedFor`.
QList<Record> stillAside(const QList<Record>& records, qsizetype* notLookedFor)
{
    QList<Record> lying;
    qsizetype looked = 0;
    for (const Record& record : records) {
        if (record.ownFile)
            continue;
        if (looked == AsideJournal::maxLookedFor) {
            ++*notLookedFor;
            continue;
        }
        ++looked;
        struct stat st;
        if (LongPath::lstat(record.folder + '/' + record.aside, &st) == 0 ||
            (errno != ENOENT && errno != ENOTDIR))
            lying.append(record);
    }
    return lying;
}

// Reads a regular file of `size` bytes whole; false with errno set.
bool readWhole(int fd, qint64 size, QByteArray* text)
{
    text->resize(size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, text->data() + done, size_t(size - done), done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += got;
    }
    text->truncate(done);
    return true;
}

// Takes over what the journal `name` that a copy left when it ended records, and what lies in the
// folders it names, then removes the journal. Nothing happens while another running copy holds
// it. A journal that is not taken over stays as it is and is added to `untaken`, told by what its
// records name without a look through its folders, which may be many; without `untaken` (before
// a deletion), one this copy never acts on is not even opened.
void adopt(int folderFd, const QByteArray& name, const QByteArray& path,
           QList<AsideJournal::Untaken>* untaken)
{
    using Why = AsideJournal::Untaken::Why;
    AsideJournal::Untaken told;
    told.path = path;
    told.id = name.mid(int(sizeof journalPrefix) - 1);
    const auto tell = [&](Why why, int error) {
        told.why = why;
        told.error = error;
        static const char* const words[] = {"another user's",
                                            "a link",
                                            "unreadable",
                                            "not a file",
                                            "too long",
                                            "not taken over",
                                            "with no line that can be read"};
        splog_d(QStringLiteral("[AsideJournal]: Left the journal %1 as it is, %2%3; %4 entries it "
                               "names lie aside")
                    .arg(QFile::decodeName(path), QLatin1String(words[int(why)]),
                         error ? QStringLiteral(": ") + QString::fromLocal8Bit(strerror(error))
                               : QString(),
                         QString::number(told.records.size())));
        if (untaken)
            untaken->append(told);
    };
    struct stat named;
    if (::fstatat(folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        // Gone: another copy took it over meanwhile.
        if (errno != ENOENT)
            tell(Why::Unreadable, errno);
        return;
    }
    const bool link = S_ISLNK(named.st_mode);
    if (!untaken && (link || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid()))
        return;
    // A link is followed only to tell what it names; nothing waits on a pipe or a device.
    const int fd = ::openat(folderFd, name.constData(),
                            O_RDONLY | O_NONBLOCK | O_CLOEXEC | (link ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        if (link || errno != ENOENT)
            tell(Why::Unreadable, errno);
        return;
    }
    const auto closeJournal = qScopeGuard([fd] { ::close(fd); });
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        tell(Why::Unreadable, errno);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        tell(Why::NotAFile, 0);
        return;
    }
    const bool trusted = !link && st.st_uid == ::geteuid();
    if (!untaken && !trusted)
        return;
    // One a running copy holds is that copy's: nothing of it is told or done.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return;
    // Taken over in part, it would go with the rest of its records: it stays as it is.
    if (st.st_size > AsideJournal::maxJournalBytes) {
        tell(Why::TooLong, 0);
        return;
    }
    QByteArray text;
    if (!readWhole(fd, st.st_size, &text)) {
        tell(Why::Unreadable, errno);
        return;
    }
    const Journal journal = readJournal(text, told.id, QFile::decodeName(path));
    // Whatever it recorded is known to no one else.
    if (journal.noLine) {
        tell(Why::NoLine, 0);
        return;
    }
    // What it names that lies aside, looked for by its records; what only its folders could show
    // lies under its private names there.
    const auto tellNamed = [&](Why why, int error) {
        if (untaken)
            told.records = stillAside(journal.records, &told.notLookedFor);
        if (!told.records.isEmpty() || told.notLookedFor > 0 || !journal.places.isEmpty() ||
            why == Why::NotTakenOver)
            tell(why, error);
    };
    // Another user's journal (a run with sudo that kept the home) or a link may name anything,
    // and this copy could not remove it: what it names is told, and nothing is acted on.
    if (!trusted) {
        tellNamed(link ? Why::Link : Why::AnotherUsers, 0);
        return;
    }
    // Its folders are looked through before it goes; only those that cannot be now are carried
    // over, to be looked through later (see `looking`).
    QSet<QByteArray> known;
    for (const Record& record : journal.records)
        known.insert(record.folder + '/' + record.aside);
    {
        const QMutexLocker locker(&mutex);
        for (const Record& record : std::as_const(stranded))
            known.insert(record.folder + '/' + record.aside);
    }
    QList<Record> records = journal.records;
    const QSet<Place> later = lookThrough(journal.places, known, &records);
    bool kept = false;
    int error = 0;
    {
        const QMutexLocker locker(&mutex);
        kept = strandLocked(records, placeLines(later));
        error = errno;
        if (kept)
            looking.unite(later);
    }
    // Gone only once what it records is this copy's.
    if (kept) {
        FileOps::removeOpenFile(
            folderFd, name, fd, [](int) { return true; }, nullptr, true);
    } else {
        tellNamed(Why::NotTakenOver, error);
    }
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

QByteArray AsideJournal::asideName(const QByteArray& journal, const QByteArray& random,
                                   const QByteArray& name, bool ownFile)
{
    const QByteArray start = removingPrefix + journal + (ownFile ? '~' : '-') + random;
    return start.size() + 1 + name.size() <= longestName ? start + '-' + name : start;
}

QByteArray AsideJournal::asidePrefix(const QByteArray& journal)
{
    return removingPrefix + journal + '-';
}

bool AsideJournal::readAside(const QByteArray& aside, const QByteArray& journal, QByteArray* name,
                             bool* ownFile)
{
    const QByteArray start = removingPrefix + journal;
    const qsizetype named = start.size() + 1 + randomLength;
    if (journal.size() != idLength || !aside.startsWith(start) || aside.size() < named ||
        (aside.at(start.size()) != '-' && aside.at(start.size()) != '~') ||
        (aside.size() > named && (aside.size() == named + 1 || aside.at(named) != '-')))
        return false;
    *ownFile = aside.at(start.size()) == '~';
    *name = aside.mid(named + 1);
    return *name != "." && *name != "..";
}

qint64 AsideJournal::note(int folderFd, const QByteArray& name, bool ownFile, QByteArray* aside)
{
    Record record{folderOf(folderFd), name, {}, ownFile};
    if (record.folder.isEmpty())
        return -1;
    QMutexLocker locker(&mutex);
    if (!openJournal())
        return -1;
    record.aside = asideName(journalId, randomLetters(randomLength), name, ownFile);
    record.ticket = ++lastTicket;
    QByteArray lines;
    const bool newFolder = !foldersRecorded.contains(record.folder);
    if (newFolder)
        lines += "F\t" + encoded(record.folder) + '\n';
    lines += added(record);
    // The record of an entry its private name holds is needed only after a kill, which leaves
    // what was written; a folder recorded, or a name too long to be held, must outlive a power
    // loss too.
    if (!writeLocked(lines, newFolder || !record.aside.endsWith('-' + name)))
        return -1;
    foldersRecorded.insert(record.folder);
    inHand.insert(record.ticket, record);
    *aside = record.aside;
    locker.unlock();
    std::shared_ptr<const std::function<void()>> hook;
    {
        const QMutexLocker hookLocker(&hookMutex);
        hook = recordedHook;
    }
    if (hook)
        (*hook)();
    return record.ticket;
}

bool AsideJournal::movedAside(qint64 ticket)
{
    const QMutexLocker locker(&mutex);
    // Its record was written to a journal that was named then; taken over since (by a copy that
    // found nothing aside yet and settled it), the journal says nothing of the entry any more.
    return !inHand.contains(ticket) || openJournal();
}

void AsideJournal::setRecordedHook(std::function<void()> hook)
{
    const QMutexLocker locker(&hookMutex);
    recordedHook = hook ? std::make_shared<const std::function<void()>>(std::move(hook)) : nullptr;
}

void AsideJournal::settled(qint64 ticket)
{
    const QMutexLocker locker(&mutex);
    if (inHand.remove(ticket) + stranded.remove(ticket) == 0 || journalFd < 0)
        return;
    // Nothing waits: a long journal starts again, so that it never grows with the files removed.
    if (inHand.isEmpty() && stranded.isEmpty() && looking.isEmpty() &&
        ::lseek(journalFd, 0, SEEK_END) > restartBytes && ::ftruncate(journalFd, 0) == 0) {
        foldersRecorded.clear();
        return;
    }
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

QList<AsideJournal::Record> AsideJournal::waiting(QList<Untaken>* untaken)
{
    QByteArray own;
    {
        const QMutexLocker locker(&mutex);
        own = journalPath;
    }
    const QByteArray journals = QFile::encodeName(folder());
    const int folderFd = LongPath::open(journals, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = folderFd >= 0 ? ::fdopendir(folderFd) : nullptr;
    if (dir) {
        QList<QByteArray> names;
        while (const dirent* entry = ::readdir(dir))
            if (QByteArray name(entry->d_name); name.startsWith(journalPrefix))
                names.append(name);
        for (const QByteArray& name : std::as_const(names))
            if (const QByteArray path = journals + '/' + name; path != own)
                adopt(folderFd, name, path, untaken);
        ::closedir(dir);
    } else {
        const int error = errno;
        if (folderFd >= 0)
            ::close(folderFd);
        // None is made before the first entry moves aside.
        if (error != ENOENT && untaken)
            untaken->append({journals, {}, Untaken::Why::Unreadable, error, {}});
    }
    // Folders of journals taken over, not yet looked through: looked through without the lock, as
    // a folder on a share may take long to answer.
    QSet<Place> places;
    QSet<QByteArray> known;
    {
        const QMutexLocker locker(&mutex);
        places = looking;
        for (const Record& record : std::as_const(stranded))
            known.insert(record.folder + '/' + record.aside);
    }
    QList<Record> found;
    const QSet<Place> later = lookThrough(places, known, &found);
    const QMutexLocker locker(&mutex);
    if (const QSet<Place> done = places - later; strandLocked(found) && !done.isEmpty()) {
        // Written anew rather than added to, so that it never grows past what it took over.
        // Where it cannot be, it still names them: they are only looked through again.
        looking.subtract(done);
        makeJournal();
    }
    return stranded.values();
}
