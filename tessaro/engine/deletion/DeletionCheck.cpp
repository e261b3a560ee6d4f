#include "DeletionCheck.h"

#include "CopyLocks.h"
#include "FileOps.h"
#include "ImageCompareThread.h"
#include "ImageFeatures.h"
#include "LeftRemovals.h"
#include "LongPath.h"
#include "MountedPlace.h"
#include "SystemErrorText.h"
#include "TFileData.h"
#include "TImageRead.h"
#include "TUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where the path really lies is judged against each folder resolved, but the folders whose names
// hold it are tried first: the folder it was found in answers, and another scanned folder, which
// may be on a share that stopped answering, is never resolved for it.
bool insideAny(const QString& path, const QStringList& folders)
{
    QStringList byName;
    QStringList others;
    for (const QString& folder : folders)
        (pathIsSameOrInside(QDir::cleanPath(path), QDir::cleanPath(folder)) ? byName : others)
            << folder;
    const auto holds = [&path](const QString& folder) { return entryIsSameOrInside(path, folder); };
    return std::any_of(byName.cbegin(), byName.cend(), holds) ||
           std::any_of(others.cbegin(), others.cend(), holds);
}

// A picture is compared only as a file of its own: a link, or a second name of the file that
// goes, would leave nothing once it is gone.
bool isRegularFile(const QString& path, struct stat& st)
{
    return LongPath::lstat(QFile::encodeName(path), &st) == 0 && S_ISREG(st.st_mode);
}

cv::Mat featureOf(const QString& path, bool usePHash)
{
    int width = 0;
    int height = 0;
    // Read as the scan read it (see ImageData::load).
    const cv::Mat image = TImageRead::instance()->readComparable(
        path, width, height, nullptr,
        usePHash ? TImageRead::Use::BroughtDown : TImageRead::Use::AtItsSize);
    if (image.empty())
        return {};
    return ImageFeatures::imageFeature(image, usePHash, path);
}

// What a link says, as written; links are compared by it.
QByteArray linkText(const QString& path)
{
    QByteArray buffer(4096, '\0');
    const ssize_t length =
        ::readlink(QFile::encodeName(path).constData(), buffer.data(), size_t(buffer.size()));
    return length < 0 ? QByteArray() : buffer.left(length);
}

} // namespace

// Everything below a folder, by kind, each file and link as it was found; links are never
// followed.
struct DeletionCheck::Tree
{
    QHash<qint64, QStringList> filesBySize;
    QList<QPair<QString, qint64>> files;
    QHash<QByteArray, QStringList> linksByTarget;
    QStringList links;
    CheckedFolder::Entry self;           // the folder itself
    QList<CheckedFolder::Entry> entries; // files and links
    QList<CheckedFolder::Entry> subfolders;
    QString other; // the first entry that is neither file, folder nor link
};

namespace {

using Tree = DeletionCheck::Tree;

Tree listTree(const QString& folder)
{
    Tree tree;
    struct stat self;
    if (LongPath::lstat(QFile::encodeName(folder), &self) == 0)
        tree.self = CheckedFolder::Entry::of(folder, self);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        if (LongPath::lstat(QFile::encodeName(path), &st) != 0) {
            if (tree.other.isEmpty())
                tree.other = path;
            continue;
        }
        if (S_ISREG(st.st_mode)) {
            tree.files.append({path, qint64(st.st_size)});
            tree.filesBySize[qint64(st.st_size)].append(path);
            tree.entries.append(CheckedFolder::Entry::of(path, st));
        } else if (S_ISLNK(st.st_mode)) {
            tree.links.append(path);
            tree.linksByTarget[linkText(path)].append(path);
            tree.entries.append(CheckedFolder::Entry::of(path, st));
        } else if (S_ISDIR(st.st_mode)) {
            tree.subfolders.append(CheckedFolder::Entry::of(path, st));
        } else if (tree.other.isEmpty()) {
            tree.other = path;
        }
    }
    return tree;
}

// Why the folder holds more than the scan found in it; every other folder of its group is
// chosen, and the user was asked about losing what the scan showed, nothing else.
QString notAsScanned(const QString& folder, const Tree& tree)
{
    TFileData::FolderContents scanned;
    if (!TFileData::instance()->scannedContents(folder, &scanned))
        return QCoreApplication::translate("DeletionCheck",
                                           "what the scan found in it is not known");
    const auto relative = [&folder](const QString& path) { return path.mid(folder.size() + 1); };
    const auto differs = [&](const QString& path, qint64 size) -> QString {
        const auto found = scanned.constFind(relative(path));
        if (found == scanned.cend())
            return QCoreApplication::translate("DeletionCheck",
                                               "%1 was not in it when it was scanned")
                .arg(path);
        if (found.value() != size)
            return QCoreApplication::translate("DeletionCheck",
                                               "%1 has changed since it was scanned")
                .arg(path);
        return {};
    };
    for (const auto& [file, size] : tree.files)
        if (const QString why = differs(file, size); !why.isEmpty())
            return why;
    for (const QString& link : tree.links)
        if (const QString why = differs(link, -1); !why.isEmpty())
            return why;
    return {};
}

} // namespace

QString DeletionCheck::reasonToKeep(const QString& key, const QString& path,
                                    const QStringList& members, const QSet<QString>& chosenAnywhere,
                                    const QSet<QString>& chosenHere,
                                    const std::atomic<bool>* cancelled, CopyLocks* locks)
{
    TFileData* store = TFileData::instance();
    if (store->isFolderGroup(key))
        return folderReasonToKeep(path, store->groupFiles(key), chosenAnywhere, chosenHere,
                                  cancelled);
    if (const QString why = unendedReason(); !why.isEmpty())
        return why;
    if (const QString why = diskReason(path); !why.isEmpty())
        return why;

    const QStringList copies = copiesOf(key, members);
    // Every copy that can stay is chosen here: the user was asked about losing them all.
    const bool agreed = losesEveryCopy(copies, chosenHere);
    bool isEntry = false;
    bool isFile = false;
    // Every other member goes with it, or is a copy that could not stay which the user agreed
    // to be left with.
    bool everyOtherSettled = true;
    QStringList keepers; // what stays in the group, as files
    for (const QString& member : members) {
        const bool entry = store->isSimilarEntry(key, member);
        const QString file = entry ? store->entryPath(key, member) : member;
        if (file == path) {
            (entry ? isEntry : isFile) = true;
            continue;
        }
        const bool here = chosenHere.contains(file);
        const bool anywhere = chosenAnywhere.contains(file);
        if (here && anywhere)
            continue;
        const bool stays = canStay(file);
        if (!here && !(agreed && !stays && copies.contains(file)))
            everyOtherSettled = false;
        if (!anywhere && stays && !keepers.contains(file))
            keepers << file;
    }
    if (!isEntry && !isFile)
        return QCoreApplication::translate("DeletionCheck", "not a member of its group");
    if (const QString why = notAsFound(path); !why.isEmpty())
        return why;
    CopyLocks own;
    CopyLocks& held = locks ? *locks : own;
    // Each copy relied on is locked before the file that goes (FileLock says why).
    if (isEntry)
        return everyOtherSettled ? held.holdGoing(path) : similarReason(key, path, keepers, held);

    QString reason =
        QCoreApplication::translate("DeletionCheck", "no copy that stays in the group");
    QString busy;
    bool unopened = false; // the file chosen could not be opened: no copy can tell of it
    for (const QString& copy : copies) {
        if (copy == path || !keepers.contains(copy))
            continue;
        QString why;
        if (!held.holdKeeper(copy, &why)) {
            (why == CopyLocks::busyText() ? busy : reason) = why;
            continue;
        }
        FileOps::Unopened refused = FileOps::Unopened::Neither;
        if (FileOps::sameContents(path, copy, cancelled, &why, &refused)) {
            if (const QString going = held.holdGoing(path); !going.isEmpty())
                return going;
            // Held from here until the removal has ended; one moved meanwhile keeps nothing.
            if (held.stillHeld())
                return {};
            held.release(path);
            why = SystemErrorText::reason(ENOENT);
        }
        held.release(copy);
        if (refused == FileOps::Unopened::First) {
            reason = CopyLocks::couldNotOpen(path, why);
            unopened = true;
            break;
        }
        reason =
            QCoreApplication::translate("DeletionCheck", "%1 is no longer an identical copy (%2)")
                .arg(copy, why);
    }
    // No copy that stays holds these bytes: only a choice of every copy, which was asked about,
    // lets them go.
    if (!agreed)
        return busy.isEmpty() || unopened ? reason : busy;
    return everyOtherSettled ? held.holdGoing(path) : similarReason(key, path, keepers, held);
}

bool DeletionCheck::losesEveryCopy(const QStringList& copies, const QSet<QString>& chosen)
{
    // The disk is looked at only for a group that loses a copy at all.
    const auto isChosen = [&chosen](const QString& copy) { return chosen.contains(copy); };
    if (std::none_of(copies.cbegin(), copies.cend(), isChosen))
        return false;
    return std::all_of(copies.cbegin(), copies.cend(),
                       [&](const QString& copy) { return isChosen(copy) || !canStay(copy); });
}

bool DeletionCheck::canStay(const Trash::Place& place, uid_t owner, bool onlyUser, uid_t user)
{
    return owner == user && onlyUser && !Trash::holds(place);
}

bool DeletionCheck::canStay(const QString& path, bool followLink)
{
    if (LeftRemovals::mayGo(path))
        return false;
    // Decided where it really is: a link along the way may lead into a trash or another
    // user's folder.
    const Trash::Place place = Trash::placeOf(path, followLink);
    struct stat st;
    if (place.realPath.isEmpty() || LongPath::lstat(QFile::encodeName(place.realPath), &st) != 0)
        return true;
    const uid_t user = ::geteuid();
    const bool onlyUser = st.st_uid == user && MountedPlace::onlyUser(place.realPath);
    return canStay(place, st.st_uid, onlyUser, user);
}

QStringList DeletionCheck::copiesOf(const QString& key, const QStringList& members)
{
    TFileData* store = TFileData::instance();
    QStringList copies;
    QStringList pictures;
    for (const QString& member : members) {
        if (store->isSimilarEntry(key, member))
            pictures << store->entryPath(key, member);
        else
            copies << member;
    }
    return copies.isEmpty() ? pictures : copies;
}

QString DeletionCheck::notAsFound(const QString& path)
{
    struct stat st;
    if (LongPath::lstat(QFile::encodeName(path), &st) != 0 || !S_ISREG(st.st_mode))
        return QCoreApplication::translate("DeletionCheck", "it is no longer a regular file");
    if (qint64(st.st_size) != TFileData::instance()->scannedSize(path))
        return QCoreApplication::translate("DeletionCheck",
                                           "its size has changed since it was found");
    return {};
}

QString DeletionCheck::similarReason(const QString& key, const QString& path,
                                     const QStringList& keepers, CopyLocks& locks)
{
    if (keepers.isEmpty())
        return QCoreApplication::translate("DeletionCheck", "no picture that stays in the group");
    const SimilarBasis basis = TFileData::instance()->similarBasis(key);
    struct stat self;
    const cv::Mat feature = isRegularFile(path, self) ? featureOf(path, basis.usePHash) : cv::Mat();
    if (feature.empty())
        return QCoreApplication::translate(
            "DeletionCheck", "it cannot be read as a picture, so it cannot be compared with one "
                             "that stays");
    const double threshold =
        ImageCompareThread::effectiveThreshold(basis.threshold, basis.usePHash);
    QString busy;
    for (const QString& keeper : keepers) {
        struct stat st;
        if (!isRegularFile(keeper, st) || (st.st_dev == self.st_dev && st.st_ino == self.st_ino))
            continue;
        QString why;
        if (!locks.holdKeeper(keeper, &why)) {
            busy = why;
            continue;
        }
        const cv::Mat other = featureOf(keeper, basis.usePHash);
        if (!other.empty() &&
            ImageFeatures::compareFeatures(basis.usePHash, feature, other) >= threshold) {
            if (const QString going = locks.holdGoing(path); !going.isEmpty())
                return going;
            if (locks.stillHeld())
                return {};
            locks.release(path);
        }
        locks.release(keeper);
    }
    if (!busy.isEmpty())
        return busy;
    return QCoreApplication::translate(
        "DeletionCheck", "it is no longer similar to a picture that stays in the group");
}

QString DeletionCheck::diskReason(const QString& path, bool folder)
{
    struct stat st;
    if (LongPath::lstat(QFile::encodeName(path), &st) != 0)
        return folder ? QCoreApplication::translate("DeletionCheck", "the folder is gone")
                      : QCoreApplication::translate("DeletionCheck", "the file is gone");
    TFileData* store = TFileData::instance();
    if (const QStringList folders = store->scanFolders();
        !folders.isEmpty() && !insideAny(path, folders))
        return QCoreApplication::translate("DeletionCheck", "it lies outside the scanned folders");
    return ownerReason(st.st_uid, ::geteuid(),
                       store->scanFolderSource() == TFileData::FolderSource::OwnScan);
}

QString DeletionCheck::unendedReason()
{
    const QString going = LeftRemovals::anyInHand();
    if (going.isEmpty())
        return {};
    return QCoreApplication::translate("DeletionCheck",
                                       "an earlier deletion that was stopped has not ended yet "
                                       "and may still remove %1")
        .arg(going);
}

QString DeletionCheck::ownerReason(uid_t owner, uid_t user, bool foundByOwnScan)
{
    if (owner == user || foundByOwnScan)
        return {};
    return QCoreApplication::translate("DeletionCheck",
                                       "it belongs to another user, and no scan of yours found it");
}

QString DeletionCheck::folderReasonToKeep(const QString& path, const QStringList& folders,
                                          const QSet<QString>& chosenAnywhere,
                                          const QSet<QString>& chosenHere,
                                          const std::atomic<bool>* cancelled,
                                          CheckedFolder* checked)
{
    if (const QString why = unendedReason(); !why.isEmpty())
        return why;
    if (const QString why = diskReason(path, true); !why.isEmpty())
        return why;
    if (!folders.contains(path))
        return QCoreApplication::translate("DeletionCheck", "not a member of its group");
    QStringList others = folders;
    others.removeAll(path);
    // Listed once: what goes is what was compared, never what came in meanwhile.
    const Tree tree = listTree(path);
    if (!tree.other.isEmpty())
        return QCoreApplication::translate("DeletionCheck", "%1 is neither a file nor a folder")
            .arg(tree.other);
    QString reason;
    // Every folder that can stay is chosen here: the user was asked about losing them all.
    QSet<QString> going = chosenHere;
    going.insert(path);
    QHash<QString, CheckedFolder::Entry> keptBy; // file -> the file that keeps its bytes
    if (losesEveryCopy(folders, going)) {
        reason = notAsScanned(path, tree);
    } else {
        reason = QCoreApplication::translate("DeletionCheck", "no folder that stays in the group");
        for (const QString& keeper : std::as_const(others)) {
            // A folder in a trash or another user's may go at any time: it keeps nothing.
            if (chosenAnywhere.contains(keeper) || !canStay(keeper))
                continue;
            keptBy.clear();
            const QString why = notHeld(path, tree, keeper, cancelled, &keptBy);
            if (why.isEmpty()) {
                reason.clear();
                break;
            }
            reason = QCoreApplication::translate(
                         "DeletionCheck", "%1 does not hold everything this folder holds (%2)")
                         .arg(keeper, why);
        }
    }
    if (reason.isEmpty() && checked) {
        *checked = {path, tree.self.state, tree.entries, tree.subfolders};
        for (CheckedFolder::Entry& entry : checked->entries) {
            const CheckedFolder::Entry keeper = keptBy.value(entry.path);
            entry.keeper = keeper.path;
            entry.keeperState = keeper.state;
        }
    }
    return reason;
}

QString DeletionCheck::folderNotHeld(const QString& folder, const QString& keeper,
                                     const std::atomic<bool>* cancelled)
{
    const Tree removed = listTree(folder);
    if (!removed.other.isEmpty())
        return QCoreApplication::translate("DeletionCheck", "%1 is neither a file nor a folder")
            .arg(removed.other);
    return notHeld(folder, removed, keeper, cancelled);
}

QString DeletionCheck::notHeld(const QString& folder, const Tree& removed, const QString& keeper,
                               const std::atomic<bool>* cancelled,
                               QHash<QString, CheckedFolder::Entry>* keptBy)
{
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    const QString realKeeper = QFileInfo(keeper).canonicalFilePath();
    if (realFolder.isEmpty() || realKeeper.isEmpty() || !QFileInfo(realKeeper).isDir())
        return QCoreApplication::translate("DeletionCheck", "the folder that stays is gone");
    // Removing one would remove the other with it.
    if (pathIsSameOrInside(realKeeper, realFolder) || pathIsSameOrInside(realFolder, realKeeper))
        return QCoreApplication::translate("DeletionCheck", "one folder lies in the other");

    const Tree kept = listTree(keeper);
    QHash<QString, CheckedFolder::Entry> keptState;
    for (const CheckedFolder::Entry& entry : kept.entries)
        keptState.insert(entry.path, entry);
    // Only a copy that can stay holds anything, as for single files: not one in the Trash of
    // the folder that stays, nor another user's, nor one another user may take away. Each is
    // itself, a link as a link.
    QHash<QString, bool> stays;
    const auto staying = [&stays](const QString& entry) {
        auto known = stays.constFind(entry);
        if (known == stays.cend())
            known = stays.insert(entry, canStay(entry, false));
        return known.value();
    };
    const auto mayGo = [](const QString& path) {
        return QCoreApplication::translate("DeletionCheck",
                                           "its only copy of %1 may go at any time: it is in the "
                                           "Trash, another user's, or where another user or the "
                                           "system may remove it")
            .arg(path);
    };
    for (const QString& link : removed.links) {
        const QStringList alike = kept.linksByTarget.value(linkText(link));
        if (alike.isEmpty())
            return QCoreApplication::translate("DeletionCheck", "no link like %1").arg(link);
        if (std::none_of(alike.cbegin(), alike.cend(), staying))
            return mayGo(link);
    }
    for (const auto& [file, size] : removed.files) {
        if (cancelled && *cancelled)
            return QCoreApplication::translate("DeletionCheck", "cancelled");
        const QStringList candidates = kept.filesBySize.value(size);
        QString unopened; // why the folder's own file could not be opened
        const auto same = [&](const QString& candidate) {
            QString why;
            FileOps::Unopened refused = FileOps::Unopened::Neither;
            const bool alike = FileOps::sameContents(file, candidate, cancelled, &why, &refused);
            if (refused == FileOps::Unopened::First)
                unopened = why;
            return alike;
        };
        if (const auto keeps = std::find_if(
                candidates.cbegin(), candidates.cend(),
                [&](const QString& candidate) { return staying(candidate) && same(candidate); });
            keeps != candidates.cend()) {
            // Its removal relies on that file: it is held as it was listed, until the file goes.
            if (keptBy)
                keptBy->insert(file, keptState.value(*keeps));
            continue;
        }
        // Said apart for the user: a copy is there, but it may go.
        if (std::any_of(candidates.cbegin(), candidates.cend(), [&](const QString& candidate) {
                return !staying(candidate) && same(candidate);
            }))
            return mayGo(file);
        if (!unopened.isEmpty())
            return CopyLocks::couldNotOpen(file, unopened);
        return QCoreApplication::translate("DeletionCheck", "no file like %1").arg(file);
    }
    return {};
}
