/*
 * Picks, for one group of duplicate or similar files, which copies to pre-select for removal: one
 * file is kept by a rule and the rest are returned. Each date, size and resolution rule reads one
 * value per file, local or through the cloud facade, and hands it to a shared keep-one helper. The
 * file-name rule scores names for copy markers, and the priority rule ranks files by the most
 * specific configured folder that holds them. selectionsFor runs one selection per group on a
 * thread pool, each into its own slot, and storeSelections then writes the whole batch to the
 * result store.
 */
#include "GroupItemAutoSelector.h"

#include "PoolTasks.h"
#include "TaskPools.h"

#include "ImageFile.h"
#include "ImageHeader.h"
#include "MemoryImageReader.h"

#include "LKPreferences.h"
#include "Nubilo.h"
#include "TFileData.h"
#include "TLogger.h"
#include "TUtils.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <exception>
#include <vector>

namespace {

// Hint value that pre-selects nothing; it has the same number as SelectAll, so it is tested before
// a hint reaches autoSelect's switch, where 8 would select the whole list.
constexpr int hintNoSelection = 8;

// Words that mark a copy, a temporary or a download; lower case.
const QStringList& markerWords()
{
    // Built once, on first use, as a function-local static; matched as substrings of the
    // lower-cased name, so an entry also hits inside a longer word.
    static const QStringList words{u"copy"_qs,
                                   u"copy of"_qs,
                                   u"kopie"_qs,
                                   u"copie"_qs,
                                   u"copia"_qs,
                                   u"cópia"_qs,
                                   u"duplicado"_qs,
                                   u"duplikat"_qs,
                                   u"копия"_qs,
                                   u"còpia"_qs,
                                   u"副本"_qs,
                                   u"コピー"_qs,
                                   u"new"_qs,
                                   u"新建文件夹"_qs,
                                   u"新しいフォルダー"_qs,
                                   u"neuer ordner"_qs,
                                   u"nouveau dossier"_qs,
                                   u"nova pasta"_qs,
                                   u"nueva carpeta"_qs,
                                   u"nuova cartella"_qs,
                                   u"tmp"_qs,
                                   u"temp"_qs,
                                   u"bak"_qs,
                                   u"backup"_qs,
                                   u"autosave"_qs,
                                   u"auto save"_qs,
                                   u"edited"_qs,
                                   u"export"_qs,
                                   u"downloads"_qs,
                                   u"desktop"_qs,
                                   u"trash"_qs,
                                   u"回收站"_qs,
                                   u"下载"_qs,
                                   u"桌面"_qs};
    return words;
}

// "(2)", "_2" or "-2" style numbering, one to three digits.
const QRegularExpression& numberedCopyPattern()
{
    // Compiled once and reused; fileNameScore subtracts for every match, so "a_1 (2).jpg" matches
    // twice.
    static const QRegularExpression pattern(QStringLiteral("(\\(\\d{1,3}\\)|_\\d{1,3}|-\\d{1,3})"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// QFileInfo::baseName stops at the first dot, so "abc.tar.gz" gives "abc".
QString cloudId(const QString& path)
{
    return QFileInfo(path).baseName();
}

// What the rules weigh of local files: what the caller found, else the result store's record.
// A scan gives what it saw of every file, so its choice for a group takes no lock of the store.
GroupItemAutoSelector::Facts localFacts(const QStringList& files,
                                        const GroupItemAutoSelector::Facts* given)
{
    // Given facts that cover every file are used as they stand, and the store is not asked; an
    // empty file list also takes this path.
    if (given && std::all_of(files.cbegin(), files.cend(),
                             [given](const QString& file) { return given->contains(file); }))
        return *given;
    // The store's record wins for any file it holds; given facts only fill in files the store
    // lacks.
    GroupItemAutoSelector::Facts found = TFileData::instance()->factsOf(files);
    if (given)
        for (const QString& file : files)
            if (!found.contains(file))
                if (const auto it = given->constFind(file); it != given->cend())
                    found.insert(file, it.value());
    return found;
}

// Every entry except those naming the kept file: a path listed twice is still one file.
QStringList allBut(const QStringList& files, const QString& kept)
{
    // Compares by value, so every duplicate entry of the kept path is left out too.
    QStringList result;
    for (const QString& file : files)
        if (file != kept)
            result.append(file);
    return result;
}

// A rule's value for one file, plus whether it could be read at all; an unread key keeps its
// default value.
template <typename Key> struct ReadKey
{
    Key key{};
    bool valid = false;
};

// The shape of the one-value rules: keep one file by its key (the smallest, or the largest when
// `largest`), select the others. A file whose key cannot be read is never the one kept while
// another file has a readable key.
template <typename Key, typename KeyOf>
QStringList keepOneByKey(const QStringList& files, bool largest, KeyOf keyOf)
{
    // With fewer than two files there is nothing to keep apart from, so nothing is selected.
    if (files.size() < 2)
        return {};
    QList<ReadKey<Key>> keys;
    keys.reserve(files.size());
    // Unreadable keys are grouped only when no file has a readable key; then all of them share the
    // default key and fall into one bucket.
    bool anyValid = false;
    for (const QString& file : files) {
        keys.append(keyOf(file));
        anyValid = anyValid || keys.last().valid;
    }
    // QMap orders keys ascending, and each bucket holds its files in list order, so first() is the
    // smallest key and last() the largest.
    QMap<Key, QStringList> byKey;
    for (qsizetype i = 0; i < files.size(); ++i)
        if (keys.at(i).valid || !anyValid)
            byKey[keys.at(i).key].append(files.at(i));

    QString kept;
    // A single bucket means all keys tie: the largest-mode keeps the first file and the
    // smallest-mode the last. Otherwise, with keys 5, 3 and 5 in largest-mode, the first file with
    // key 5 is kept.
    if (byKey.size() == 1)
        kept = largest ? byKey.first().first() : byKey.first().last();
    else
        kept = largest ? byKey.last().first() : byKey.first().first();
    // Files with unreadable keys were left out of byKey, so they can never be kept but are always
    // selected.
    return allBut(files, kept);
}

} // namespace

bool GroupItemAutoSelector::readsFiles(int rule, const Nubilo* cloud)
{
    // Only the resolution rules on local files open the files; cloud groups read stored
    // properties.
    return !cloud && (rule == SelectHighResolution || rule == SelectLowResolution);
}

QStringList GroupItemAutoSelector::autoSelect(const QStringList& files, int rule, Nubilo* cloud,
                                              bool isCloudScan, const Facts* facts)
{
    QStringList list = files;
    // In a cloud scan, similar-image files are either dropped from the list, so they are never
    // selected, or the whole group follows the stored selection hint in place of `rule`.
    if (cloud && isCloudScan) {
        const LKPreferences* prefs = LKPreferences::instance();
        const bool selectedSimilar = prefs && prefs->general->selectedSimilar;
        if (!selectedSimilar) {
            list.removeIf([cloud](const QString& file) { return isSimilarCloudFile(cloud, file); });
        } else {
            // The hint replaces the caller's rule; a hint of 3 reaches the switch's default and
            // selects nothing.
            rule = prefs->general->selectionHint;
            if (rule == hintNoSelection)
                return {};
        }
    }

    // The date and size rules forward `facts`; resolution and file-name rules read their values
    // themselves.
    switch (rule) {
    case SelectNewest:
    case SelectOldest:
        return selectByDate(list, cloud, rule == SelectOldest, facts);
    case SelectByFilename:
        return selectByFilename(list, cloud);
    case SelectHighResolution:
    case SelectLowResolution:
        return selectByResolution(list, cloud, rule == SelectLowResolution);
    case SelectHighQuality:
    case SelectLowQuality:
        return selectBySize(list, cloud, rule == SelectLowQuality, facts);
    case SelectAll:
        return list;
    default:
        return {};
    }
}

QStringList GroupItemAutoSelector::selectByHint(const QStringList& files, int hint,
                                                const QMap<QString, int>* priorityMap,
                                                Nubilo* cloud, bool isCloudScan, const Facts* facts)
{
    // Checked before the priority test, so hint 8 never reaches autoSelect, where 8 means
    // SelectAll.
    if (hint == hintNoSelection)
        return {};
    if (hint == SelectByPriority)
        return selectByPriority(files, priorityMap, cloud);
    return autoSelect(files, hint, cloud, isCloudScan, facts);
}

QStringList GroupItemAutoSelector::selectByPriority(const QStringList& files,
                                                    const QMap<QString, int>* priorityMap,
                                                    Nubilo* cloud)
{
    const QStringList& list = files;
    if (list.isEmpty())
        return {};
    // Without priorities, the group falls back to the file-name rule.
    if (!priorityMap || priorityMap->isEmpty())
        return selectByFilename(list, cloud);

    // Longest folder first, so the deepest configured folder that contains a path decides its
    // priority; stable_sort keeps the map's key order among equal lengths.
    QStringList folders = priorityMap->keys();
    std::stable_sort(folders.begin(), folders.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });

    // Unique paths in list order, so that ties fall the same way every time.
    QStringList unique;
    QHash<QString, int> priorityOfPath;
    for (const QString& path : std::as_const(list)) {
        if (priorityOfPath.contains(path))
            continue;
        // A path inside no configured folder has priority 0.
        int priority = 0;
        for (const QString& folder : std::as_const(folders)) {
            if (pathIsSameOrInside(path, folder)) {
                priority = priorityMap->value(folder);
                break;
            }
        }
        priorityOfPath.insert(path, priority);
        unique.append(path);
    }

    // Paths with a negative priority are never selected.
    QStringList candidates;
    bool anyNegative = false;
    for (const QString& path : std::as_const(unique)) {
        if (priorityOfPath.value(path) >= 0)
            candidates.append(path);
        else
            anyNegative = true;
    }
    if (candidates.isEmpty())
        return {};
    // When any path has a negative priority, those paths are the ones kept and every other path is
    // selected. For example, priorities -1, 2 and 5 select the paths with 2 and 5.
    if (anyNegative)
        return candidates;

    // Otherwise every path with the lowest priority is kept, so ties at the lowest value keep more
    // than one file.
    int lowest = priorityOfPath.value(candidates.first());
    for (const QString& path : std::as_const(candidates))
        lowest = std::min(lowest, priorityOfPath.value(path));
    QStringList result;
    for (const QString& path : std::as_const(candidates))
        if (priorityOfPath.value(path) != lowest)
            result.append(path);
    // All candidates share one priority: the file-name rule breaks the tie.
    if (result.isEmpty())
        return selectByFilename(candidates, cloud);
    return result;
}

void GroupItemAutoSelector::autoSelectAllEx(QList<std::pair<QString, QStringList>>& groups,
                                            AutoSelectRule rule, Nubilo* cloud, bool isCloudScan)
{
    QMap<QString, int> priorities;
    // Folder priorities are read from preferences only for the priority rule; a missing
    // preferences object leaves the map empty, and the file-name fallback applies.
    if (rule == SelectByPriority)
        if (const LKPreferences* prefs = LKPreferences::instance())
            priorities = prefs->selection->mapPriority;
    storeSelections(selectionsFor(groups, rule, priorities, cloud, isCloudScan));
}

GroupItemAutoSelector::Selections
GroupItemAutoSelector::selectionsFor(const QList<std::pair<QString, QStringList>>& groups,
                                     AutoSelectRule rule, const QMap<QString, int>& priorities,
                                     Nubilo* cloud, bool isCloudScan,
                                     const std::function<bool()>& stop)
{
    // One preallocated slot per group; each task writes only slot i, so the tasks share no
    // writable state and the output keeps group order.
    Selections chosen(groups.size());
    std::vector<qsizetype> order(size_t(groups.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    // The recorded dates and sizes of every file under one lock of the store, not one a group.
    Facts recorded;
    // Only these rules weigh dates or sizes, so only they load store facts; cloud groups take
    // their values from the facade instead.
    const bool byFacts = rule == SelectNewest || rule == SelectOldest ||
                         rule == SelectHighQuality || rule == SelectLowQuality;
    if (byFacts && !cloud) {
        QStringList all;
        for (const auto& group : groups)
            all += group.second;
        recorded = TFileData::instance()->factsOf(all);
    }
    // With no recorded facts, each group asks the store itself in localFacts.
    const Facts* given = recorded.isEmpty() ? nullptr : &recorded;
    // Header reads go to the reading pool; everything else goes to the work pool.
    QThreadPool* pool = readsFiles(rule, cloud) ? TaskPools::reading() : TaskPools::work();
    PoolTasks::blockingMap(pool, order, [&](qsizetype i) {
        const auto& [key, files] = groups.at(i);
        // The key is written before the stop check, so a group skipped by `stop`, or one whose
        // rule threw, still has its key with an empty selection.
        chosen[i].first = key;
        if (stop && stop())
            return;
        // A failure in one group is logged and leaves that group empty; the other groups carry on.
        try {
            chosen[i].second = rule == SelectByPriority
                                   ? selectByPriority(files, &priorities, cloud)
                                   : autoSelect(files, rule, cloud, isCloudScan, given);
        } catch (const std::exception& e) {
            splog_d(QStringLiteral("[GroupItemAutoSelector]: selection failed for group %1: %2")
                        .arg(key, QString::fromLocal8Bit(e.what())));
        } catch (...) {
            splog_d(
                QStringLiteral("[GroupItemAutoSelector]: selection failed for group %1").arg(key));
        }
    });
    return chosen;
}

void GroupItemAutoSelector::storeSelections(const Selections& selections)
{
    TFileData::instance()->setSelections(selections);
}

QStringList GroupItemAutoSelector::selectByDate(const QStringList& files, Nubilo* cloud,
                                                bool newest, const Facts* facts)
{
    // Cloud files need no local facts: their values come from the facade.
    const Facts local = cloud ? Facts() : localFacts(files, facts);
    // Compared as milliseconds since 1970 UTC: the order of two times is the same in any zone.
    return keepOneByKey<qint64>(files, newest, [cloud, &local](const QString& file) {
        ReadKey<qint64> read;
        if (cloud) {
            // A missing or malformed createdTime gives an invalid QDateTime, which makes the key
            // unreadable.
            const QDateTime given = QDateTime::fromString(
                cloud->getCFP(cloudId(file), u"createdTime"_qs).toString(), Qt::ISODate);
            read.valid = given.isValid();
            read.key = read.valid ? given.toMSecsSinceEpoch() : 0;
        } else {
            // A file absent from the facts gets a default FileFacts, which is then judged by
            // hasModified.
            const FileFacts known = local.value(file);
            read.valid = known.hasModified();
            read.key = known.modifiedMs;
        }
        return read;
    });
}

QStringList GroupItemAutoSelector::selectBySize(const QStringList& files, Nubilo* cloud,
                                                bool largest, const Facts* facts)
{
    const Facts local = cloud ? Facts() : localFacts(files, facts);
    return keepOneByKey<qint64>(files, largest, [cloud, &local](const QString& file) {
        ReadKey<qint64> read;
        if (cloud) {
            const QVariant size = cloud->getCFP(cloudId(file), u"size"_qs);
            // A missing property gives an invalid QVariant, which marks the key unreadable; its
            // value then converts to 0.
            read.key = size.toLongLong();
            read.valid = size.isValid();
        } else {
            const FileFacts known = local.value(file);
            // A negative recorded size is read as 0; only entries that are regular files count as
            // readable.
            read.key = std::max<qint64>(known.size, 0);
            read.valid = known.isFile();
        }
        return read;
    });
}

QStringList GroupItemAutoSelector::selectByResolution(const QStringList& files, Nubilo* cloud,
                                                      bool largest)
{
    // The key is the pixel count, computed in 64 bits so that large widths times heights do not
    // overflow int. For example, 4000×3000 gives 12,000,000.
    return keepOneByKey<qint64>(files, largest, [cloud](const QString& file) {
        qint64 width = 0;
        qint64 height = 0;
        if (cloud) {
            const QString id = cloudId(file);
            width = cloud->getCFP(id, u"width"_qs).toInt();
            height = cloud->getCFP(id, u"height"_qs).toInt();
        } else {
            // The header only: no decoding. Opened as a regular file first, so a pipe under a
            // picture's name cannot block the rule; read by our own reads (see ImageFile).
            ImageFile image(file);
            if (image.isOpen()) {
                const ImageHeader header = ImageHeader::read(image.device());
                // When the header gives no size, MemoryImageReader's headSize is asked; a file
                // that fails to open keeps 0×0 and so is unreadable.
                const QSize size =
                    header.isSized() ? header.size : MemoryImageReader(file).headSize();
                width = size.width();
                height = size.height();
            }
        }
        // A zero or negative side makes the key unreadable, so such a file is never kept while
        // another file has a size.
        return ReadKey<qint64>{width * height, width > 0 && height > 0};
    });
}

QStringList GroupItemAutoSelector::selectByFilename(const QStringList& files, Nubilo* cloud)
{
    // A lone file, or none, leaves nothing to select.
    if (files.size() < 2)
        return {};
    QMap<int, QStringList> byScore;
    for (const QString& file : files)
        byScore[fileNameScore(cloud, file)].append(file);
    // Keeps the first file with the highest score, or the first file overall when every score
    // ties.
    const QString kept = byScore.size() == 1 ? files.first() : byScore.last().first();
    return allBut(files, kept);
}

int GroupItemAutoSelector::fileNameScore(Nubilo* cloud, const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName().toLower();
    const QString newWord = QStringLiteral("new");
    // Example: "/home/u/Downloads/photo copy (2).jpg" loses 50 for "copy" in the name, 50 for
    // "(2)" and 30 for "downloads" in the folder, giving -30.
    int score = 100;
    for (const QString& word : markerWords())
        if (name.contains(word))
            score -= word == newWord ? 20 : 50;
    // Cloud paths are placeholders, so their folder part is not scored.
    if (!cloud) {
        const QString folder = info.absolutePath().toLower();
        for (const QString& word : markerWords())
            if (folder.contains(word))
                score -= word == newWord ? 20 : 30;
    }
    // Every numbered-copy match in the name costs 50 more.
    QRegularExpressionMatchIterator matches = numberedCopyPattern().globalMatch(name);
    while (matches.hasNext()) {
        matches.next();
        score -= 50;
    }
    return score;
}

bool GroupItemAutoSelector::isSimilarCloudFile(Nubilo* cloud, const QString& path)
{
    // A null facade always gives false.
    return cloud && cloud->getCFP(cloudId(path), u"similar"_qs).toBool();
}
