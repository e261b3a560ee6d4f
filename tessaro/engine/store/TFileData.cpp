/*
 * Keeps the results of a scan in one process-wide store: file groups, folder groups, per-group
 * selections, similar-image entries and their basis, and the facts each file and folder had when
 * it first came in. Every member takes `lock`, for reading or writing, before touching the tables,
 * so none may be called while the caller already holds it. The group writers first look at the
 * disk without the lock, then record under the write lock, and a fact or folder content already
 * recorded is never replaced. Similar-image entries are recorded apart from `groups`, so replacing
 * a group's member list does not lose what its entries stand for.
 */
#include "TFileData.h"

#include "LongPath.h"
#include "TConstants.h"
#include "TUtils.h"

#include "RwLocker.h"

#include <QFile>
#include <QSet>

#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A function-local static: the one store is built on the first call and lives until the process
// ends.
TFileData* TFileData::instance()
{
    static TFileData store;
    return &store;
}

void TFileData::clear()
{
    // Resets every table and the folder source together under one write lock, so no reader sees
    // half-cleared results.
    RwLocker locker(lock, RwLocker::Write);
    groups.clear();
    dirGroups.clear();
    selected.clear();
    similarEntries.clear();
    similarBases.clear();
    facts.clear();
    folderContents.clear();
    folders.clear();
    folderSource = FolderSource::Project;
}

bool TFileData::addGroup(const QString& key, const QStringList& files, const QStringList& similar)
{
    // The disk is read here, before the write lock is taken, so a slow file system does not hold
    // up readers of the store.
    return addGroup(key, files, similar, unrecordedFacts(files, similar));
}

bool TFileData::addGroup(const QString& key, const QStringList& files, const QStringList& similar,
                         const QHash<QString, FileFacts>& measured)
{
    RwLocker locker(lock, RwLocker::Write);
    // Appends to any members the key already has, where setGroup replaces them.
    groups[key].append(files);
    recordSimilar(key, files, similar);
    recordFacts(measured);
    return true;
}

bool TFileData::addDirGroup(const QString& key, const QList<DirGroupEntry>& entries)
{
    // Only folders not yet recorded are read from the disk; the list is built under the read lock,
    // which is released before the reads.
    QStringList unrecorded;
    {
        RwLocker locker(lock, RwLocker::Read);
        for (const DirGroupEntry& entry : entries)
            if (!folderContents.contains(entry.folderPath))
                unrecorded << entry.folderPath;
    }
    QHash<QString, FolderContents> found;
    for (const QString& folder : std::as_const(unrecorded))
        found.insert(folder, contentsOnDisk(folder));
    // Another thread may record one of these folders between the two locks; the overload below
    // keeps whichever record came first.
    return addDirGroup(key, entries, found);
}

bool TFileData::addDirGroup(const QString& key, const QList<DirGroupEntry>& entries,
                            const QHash<QString, FolderContents>& found)
{
    RwLocker locker(lock, RwLocker::Write);
    // Appends to the key's folders, so a key added twice holds the entries of both calls.
    dirGroups[key].append(entries);
    // As for files, the first look stands.
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        if (!folderContents.contains(it.key()))
            folderContents.insert(it.key(), it.value());
    return true;
}

namespace {

// Every regular file and link below the open folder `fd` (which it takes), named from the top
// folder by `relative`: one look at each entry, and no link followed.
void collectContents(int fd, const QString& relative, TFileData::FolderContents& contents)
{
    // On success the DIR stream owns `fd` and closedir closes it; on failure it is closed here so
    // each call closes the descriptor it was given.
    DIR* stream = ::fdopendir(fd);
    if (!stream) {
        ::close(fd);
        return;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(stream, ::closedir);
    while (const dirent* entry = ::readdir(stream)) {
        const char* name = entry->d_name;
        // Skips only "." and "..", which would loop back to this folder and its parent; other
        // names beginning with a dot are kept.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        struct stat st;
        // Looks at the entry itself, not at what a link points to, so a link is reported as a
        // link; an entry that cannot be looked at is left out.
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // Names are relative to the top folder: a file b.txt of 10 bytes in subfolder a is
        // recorded as "a/b.txt" -> 10.
        const QString path = relative + QFile::decodeName(name);
        if (S_ISREG(st.st_mode)) {
            contents.insert(path, qint64(st.st_size));
        } else if (S_ISLNK(st.st_mode)) {
            // A link has no size of its own to hold a deletion to, so it is marked -1.
            contents.insert(path, -1);
        } else if (S_ISDIR(st.st_mode)) {
            // O_NOFOLLOW also stops a folder swapped for a link after the fstatat; a subfolder
            // that fails to open is left out with everything below it.
            const int child = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0)
                collectContents(child, path + QLatin1Char('/'), contents);
        }
    }
}

} // namespace

TFileData::FolderContents TFileData::contentsOnDisk(const QString& folder)
{
    FolderContents contents;
    // A folder that cannot be opened gives empty contents, not an error.
    const int fd = LongPath::open(QFile::encodeName(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        collectContents(fd, QString(), contents);
    return contents;
}

bool TFileData::scannedContents(const QString& folder, FolderContents* contents)
{
    RwLocker locker(lock, RwLocker::Read);
    const auto it = folderContents.constFind(folder);
    if (it == folderContents.cend())
        return false;
    *contents = it.value();
    return true;
}

bool TFileData::setGroup(const QString& key, const QStringList& files, const QStringList& similar)
{
    return setGroup(key, files, similar, unrecordedFacts(files, similar));
}

bool TFileData::setGroup(const QString& key, const QStringList& files, const QStringList& similar,
                         const QHash<QString, FileFacts>& measured)
{
    RwLocker locker(lock, RwLocker::Write);
    // Replaces the key's members outright; the similar entries and facts already recorded for it
    // are kept.
    groups.insert(key, files);
    recordSimilar(key, files, similar);
    recordFacts(measured);
    return true;
}

// The first look stands: a file that comes in again with a later group was found as it was then.
// Called with the write lock held.
void TFileData::recordFacts(const QHash<QString, FileFacts>& found)
{
    // Only new paths are inserted, so a file measured again later keeps the facts of its first
    // look.
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        if (!facts.contains(it.key()))
            facts.insert(it.key(), it.value());
}

QHash<QString, FileFacts> TFileData::unrecordedFacts(const QStringList& files,
                                                     const QStringList& similar)
{
    // A set, so checking each member against `similar` is one lookup rather than a scan of the
    // list.
    const QSet<QString> entries(similar.cbegin(), similar.cend());
    QStringList paths;
    {
        RwLocker locker(lock, RwLocker::Read);
        for (const QString& member : files) {
            // A similar-image entry is measured as the file it names, not as its entry text.
            const QString path = entries.contains(member) ? stripSimilarSuffix(member) : member;
            if (!facts.contains(path))
                paths << path;
        }
    }
    // The lock is released before the disk is read; the found facts are recorded later under the
    // write lock.
    return factsOnDisk(paths);
}

QHash<QString, FileFacts> TFileData::factsOnDisk(const QStringList& paths,
                                                 const std::atomic<bool>* cancelled)
{
    QHash<QString, FileFacts> found;
    for (const QString& path : paths) {
        // Checked before each path, so a cancel ends the loop within one file's look; paths not
        // reached are absent from the answer.
        if (cancelled && *cancelled)
            break;
        found.insert(path, FileFacts::ofPath(path));
    }
    return found;
}

qint64 TFileData::scannedSize(const QString& path)
{
    RwLocker locker(lock, RwLocker::Read);
    // A path never recorded answers the size of a default FileFacts.
    return facts.value(path).size;
}

FileFacts TFileData::fileFacts(const QString& path)
{
    RwLocker locker(lock, RwLocker::Read);
    return facts.value(path);
}

QHash<QString, FileFacts> TFileData::factsOf(const QStringList& paths)
{
    RwLocker locker(lock, RwLocker::Read);
    QHash<QString, FileFacts> found;
    // Paths never recorded are skipped, so the answer can hold fewer entries than `paths`.
    found.reserve(paths.size());
    for (const QString& path : paths)
        if (const auto it = facts.constFind(path); it != facts.cend())
            found.insert(path, it.value());
    return found;
}

QList<TFileData::MemberView>
TFileData::memberViews(const QList<std::pair<QString, QString>>& members)
{
    QList<MemberView> views;
    // Reserved before the lock is taken, so the allocation does not happen while holding it.
    views.reserve(members.size());
    RwLocker locker(lock, RwLocker::Read);
    for (const auto& [key, member] : members) {
        MemberView view;
        view.path = member;
        // A member counts as similar only when recorded under this same key; a matching text under
        // another key is treated as a file of its own.
        if (const auto group = similarEntries.constFind(key); group != similarEntries.cend()) {
            if (const auto entry = group->constFind(member); entry != group->cend()) {
                view.path = entry->path;
                view.similar = true;
                view.similarity = entry->score;
            }
        }
        // Facts are looked up by the path the member stands for, so an entry shows its file's
        // facts.
        view.facts = facts.value(view.path);
        views.append(view);
    }
    return views;
}

// Only a listed member that has the entry form is recorded. Called with the write lock held.
void TFileData::recordSimilar(const QString& key, const QStringList& files,
                              const QStringList& similar)
{
    for (const QString& entry : similar) {
        // An entry not among the group's members is ignored.
        if (!files.contains(entry))
            continue;
        const QString path = stripSimilarSuffix(entry);
        // When stripping leaves the text unchanged it is not in entry form and is skipped.
        if (path.size() == entry.size())
            continue;
        // The score is the text after the path, the marker and one separator: an entry built by
        // makeSimilarEntry(path, 87) gives back "87" and so 87; text that is not a number gives 0.
        const int score = entry.mid(path.size() + similarMarker.size() + 1).toInt();
        similarEntries[key].insert(entry, {path, score});
    }
}

QString TFileData::makeSimilarEntry(const QString& path, int score)
{
    return path + similarMarker + QLatin1Char('_') + QString::number(score);
}

bool TFileData::isSimilarEntry(const QString& key, const QString& entry)
{
    RwLocker locker(lock, RwLocker::Read);
    // Copies the key's whole inner table to test one entry; an unknown key answers false.
    return similarEntries.value(key).contains(entry);
}

QString TFileData::entryPath(const QString& key, const QString& entry)
{
    RwLocker locker(lock, RwLocker::Read);
    const auto it = similarEntries.constFind(key);
    if (it == similarEntries.cend())
        return entry;
    const auto found = it->constFind(entry);
    // Falls back to the entry text itself when the key or the entry has no record.
    return found == it->cend() ? entry : found->path;
}

QStringList TFileData::memberPaths(const QString& key)
{
    RwLocker locker(lock, RwLocker::Read);
    // The member list is copied, so replacing recorded entries by their paths leaves the stored
    // group unchanged.
    QStringList paths = groups.value(key);
    const auto it = similarEntries.constFind(key);
    if (it != similarEntries.cend())
        for (QString& member : paths)
            if (const auto found = it->constFind(member); found != it->cend())
                member = found->path;
    return paths;
}

int TFileData::entrySimilarity(const QString& key, const QString& entry)
{
    RwLocker locker(lock, RwLocker::Read);
    // An unknown key or entry answers the default score of 0.
    return similarEntries.value(key).value(entry).score;
}

void TFileData::setSimilarBasis(const QString& key, const SimilarBasis& basis)
{
    RwLocker locker(lock, RwLocker::Write);
    // Replaces any basis recorded for the key.
    similarBases.insert(key, basis);
}

SimilarBasis TFileData::similarBasis(const QString& key)
{
    RwLocker locker(lock, RwLocker::Read);
    return similarBases.value(key);
}

bool TFileData::hasSimilarBasis(const QString& key)
{
    RwLocker locker(lock, RwLocker::Read);
    // Lets a caller tell a recorded basis from the defaults similarBasis answers for an unknown
    // key.
    return similarBases.contains(key);
}

void TFileData::setScanFolders(const QStringList& scanned, FolderSource source)
{
    RwLocker locker(lock, RwLocker::Write);
    // The folders and their source are set together under one lock, so readers never see the one
    // without the other.
    folders = scanned;
    folderSource = source;
}

QStringList TFileData::scanFolders()
{
    RwLocker locker(lock, RwLocker::Read);
    return folders;
}

TFileData::FolderSource TFileData::scanFolderSource()
{
    RwLocker locker(lock, RwLocker::Read);
    return folderSource;
}

QHash<QString, QStringList> TFileData::imageGroups()
{
    RwLocker locker(lock, RwLocker::Read);
    QHash<QString, QStringList> result;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        if (!it->isEmpty() && isImageFile(it->first()))
            result.insert(it.key(), it.value());
    return result;
}

bool TFileData::hasResults()
{
    RwLocker locker(lock, RwLocker::Read);
    // True when either kind of group exists, even if every selection is empty.
    return !groups.isEmpty() || !dirGroups.isEmpty();
}

QList<GroupRecord> TFileData::groupList()
{
    RwLocker locker(lock, RwLocker::Read);
    QList<GroupRecord> records;
    // File groups come first, then folder groups, each in the hash's own order; a folder group is
    // listed by its folder paths.
    records.reserve(groups.size() + dirGroups.size());
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        records.append({it.key(), it.value()});
    for (auto it = dirGroups.cbegin(); it != dirGroups.cend(); ++it) {
        QStringList folders;
        for (const DirGroupEntry& entry : it.value())
            folders.append(entry.folderPath);
        records.append({it.key(), folders});
    }
    return records;
}

QHash<QString, QStringList> TFileData::groupsForKeys(const QStringList& keys)
{
    RwLocker locker(lock, RwLocker::Read);
    QHash<QString, QStringList> result;
    for (const QString& key : keys) {
        const auto it = groups.constFind(key);
        // Keys without a file group, folder-group keys included, are left out of the answer.
        if (it != groups.cend())
            result.insert(key, it.value());
    }
    return result;
}

bool TFileData::setSelected(const QString& key, const QStringList& files)
{
    RwLocker locker(lock, RwLocker::Write);
    // Replaces the key's selection; an empty list is stored as it is, unlike setSelections.
    selected.insert(key, files);
    return true;
}

void TFileData::setSelections(const QList<std::pair<QString, QStringList>>& selections)
{
    RwLocker locker(lock, RwLocker::Write);
    for (const auto& [key, files] : selections) {
        // An empty list removes the key, so selectedCounts leaves it out rather than answering 0.
        if (files.isEmpty())
            selected.remove(key);
        else
            selected.insert(key, files);
    }
}

bool TFileData::removeSelection(const QString& key)
{
    RwLocker locker(lock, RwLocker::Write);
    // True only when the key had a selection to remove.
    return selected.remove(key) > 0;
}

int TFileData::setItemSelected(const QString& key, const QString& path, bool select)
{
    // One path goes through the batch form, so a single change follows the same rules and answers
    // the same count.
    return select ? setItemsSelected(key, {path}, {}) : setItemsSelected(key, {}, {path});
}

int TFileData::setItemsSelected(const QString& key, const QStringList& add,
                                const QStringList& remove)
{
    RwLocker locker(lock, RwLocker::Write);
    auto it = selected.find(key);
    if (it == selected.end()) {
        // Removing from a key with no selection changes nothing and answers 0 without creating an
        // empty entry.
        if (add.isEmpty())
            return 0;
        it = selected.insert(key, {});
    }
    // By set: a group of many thousand files is checked or unchecked in one pass.
    if (!remove.isEmpty()) {
        const QSet<QString> gone(remove.cbegin(), remove.cend());
        // Removal runs before addition: with selection [a, b], add [b, c] and remove [a], the list
        // becomes [b], then c is appended to give [b, c] and 2 is returned.
        it->removeIf([&gone](const QString& path) { return gone.contains(path); });
    }
    if (!add.isEmpty()) {
        // Already-present paths and duplicates within `add` are appended once, in the order of
        // `add`.
        QSet<QString> present(it->cbegin(), it->cend());
        for (const QString& path : add) {
            if (!present.contains(path)) {
                present.insert(path);
                it->append(path);
            }
        }
    }
    const int count = int(it->size());
    // A selection emptied by the change is dropped, so no key holds an empty list.
    if (count == 0)
        selected.erase(it);
    return count;
}

bool TFileData::isSelected(const QString& key, const QString& path)
{
    RwLocker locker(lock, RwLocker::Read);
    const auto it = selected.constFind(key);
    // An unknown key answers false.
    return it != selected.cend() && it->contains(path);
}

int TFileData::selectedCount(const QString& key)
{
    RwLocker locker(lock, RwLocker::Read);
    // An unknown key answers 0.
    return int(selected.value(key).size());
}

QHash<QString, int> TFileData::selectedCounts(const QStringList& keys)
{
    RwLocker locker(lock, RwLocker::Read);
    QHash<QString, int> counts;
    for (const QString& key : keys) {
        const auto it = selected.constFind(key);
        // Keys without a selection are left out of the map, not given 0.
        if (it != selected.cend())
            counts.insert(key, int(it->size()));
    }
    return counts;
}

QStringList TFileData::groupFiles(const QString& key)
{
    RwLocker locker(lock, RwLocker::Read);
    const auto it = groups.constFind(key);
    if (it != groups.cend())
        return it.value();
    // No file group with the key: the folder group's paths are answered, or an empty list when
    // neither exists.
    QStringList folders;
    for (const DirGroupEntry& entry : dirGroups.value(key))
        folders.append(entry.folderPath);
    return folders;
}

bool TFileData::isFolderGroup(const QString& key)
{
    RwLocker locker(lock, RwLocker::Read);
    // True only for folder groups; a file group with the key answers false.
    return dirGroups.contains(key);
}

QStringList TFileData::selectedFiles(const QString& key)
{
    RwLocker locker(lock, RwLocker::Read);
    // An unknown key answers an empty list.
    return selected.value(key);
}

void TFileData::retainDirGroups(const QHash<QString, QStringList>& keep)
{
    RwLocker locker(lock, RwLocker::Write);
    // Only the keys of `keep` matter; their lists are not looked at, and file groups are
    // untouched.
    for (auto it = dirGroups.begin(); it != dirGroups.end();) {
        if (keep.contains(it.key()))
            ++it;
        else
            it = dirGroups.erase(it);
    }
}

bool TFileData::removeItem(const QString& key, const QString& path)
{
    RwLocker locker(lock, RwLocker::Write);
    // The member itself, and every recorded entry that stands for the same file.
    const QHash<QString, SimilarEntry> entries = similarEntries.value(key);
    const auto matches = [&](const QString& member) {
        if (member == path)
            return true;
        const auto it = entries.constFind(member);
        return it != entries.cend() && it->path == path;
    };

    bool changed = false;
    bool groupRemoved = false;
    if (auto it = groups.find(key); it != groups.end()) {
        const qsizetype before = it->size();
        it->removeIf(matches);
        changed = it->size() != before;
        // A group left with fewer than two members is no longer a group: a pair losing one member
        // is erased whole, along with its selection, entries and basis.
        if (it->size() < 2) {
            groups.erase(it);
            groupRemoved = true;
        }
    } else if (auto dit = dirGroups.find(key); dit != dirGroups.end()) {
        const qsizetype before = dit->size();
        dit->removeIf([&](const DirGroupEntry& entry) { return matches(entry.folderPath); });
        changed = dit->size() != before;
        if (dit->size() < 2) {
            dirGroups.erase(dit);
            groupRemoved = true;
        }
    }

    if (auto sit = selected.find(key); sit != selected.end()) {
        if (groupRemoved) {
            selected.erase(sit);
        } else {
            // When the group lives on, only the selected members that stand for the removed file
            // are dropped.
            sit->removeIf(matches);
            if (sit->isEmpty())
                selected.erase(sit);
        }
    }
    if (groupRemoved) {
        similarEntries.remove(key);
        similarBases.remove(key);
    }
    // True when a group member was removed; a change only to the selection answers false.
    return changed;
}
