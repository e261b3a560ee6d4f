/*
 * A Qt item model of duplicate results with two modes: in ListView each row is a group
 * (GroupItem), otherwise each row is a file of the chosen groups (ImageItem). Loaded rows are kept
 * whole in allGroups and allImages, while groups and images hold the filtered, sorted rows the
 * views show; key and path indexes map back to the full lists, and every change writes both.
 * Thumbnails are loaded when data() is first asked for ThumbnailRole, by ImageLoadTask on the
 * loading pool, filed by row in runningTasks and answered on the model's thread into a
 * byte-limited pixmap cache. Because tasks are filed by row, every reset, sort or removal of a
 * shown row cancels them first. Check states and selected counts follow the shared TFileData
 * store, read under its read lock.
 */
#include "TImageModel.h"

#include "FileSystemTurns.h"

#include "FastParallelFilter.h"
#include "ImageLoadTask.h"
#include "Nubilo.h"
#include "PoolTasks.h"
#include "RwLocker.h"
#include "TUtils.h"

#include <QDateTime>
#include <QFileInfo>
#include <QIcon>
#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// The values of Qt::Checked and Qt::Unchecked, given as column 0's check state.
constexpr int checkedState = 2;
constexpr int dropboxType = 2;
constexpr int uncheckedState = 0;

// Whether `a` goes before `b` in ascending order of `role`; an unknown role keeps all equal.
bool lessThan(const GroupItem& a, const GroupItem& b, TImageModel::SortRole role)
{
    // Used only by sortVisible for SortByName; the numeric roles there compare packed keys built
    // from the same pairs. Names compare case-sensitively by code unit, so "Z" goes before "b".
    switch (role) {
    case TImageModel::SortByName:
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    case TImageModel::SortBySize:
        return a.size < b.size;
    case TImageModel::SortByCount:
        return a.count != b.count ? a.count < b.count : a.selectedCount < b.selectedCount;
    case TImageModel::SortByType:
        return a.type != b.type ? a.type < b.type : a.count < b.count;
    case TImageModel::SortBySelected:
        return a.selectedCount != b.selectedCount ? a.selectedCount < b.selectedCount
                                                  : a.count < b.count;
    }
    return false;
}

QIcon actionIcon(int column)
{
    // Column 4 gets one icon and every other column the other; imageData asks only for columns 4
    // and 5.
    return QIcon(column == 4 ? QStringLiteral(":/resource/hideFile.png")
                             : QStringLiteral(":/resource/openInFinder.png"));
}

} // namespace

// The budget is never below one byte; updateCacheLimit takes the larger of it and what the rows on
// screen need.
TImageModel::TImageModel(DataModel mode, qint64 cacheBytes)
    : mode(mode), cacheBudget(std::max<qint64>(cacheBytes, 1))
{
    updateCacheLimit();
}

TImageModel::~TImageModel()
{
    // The tasks run on; their answers find no receiver.
    cancelAllTasks();
}

int TImageModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Both counts are of the visible, filtered lists, not of allGroups or allImages.
    return int(mode == ListView ? groups.size() : images.size());
}

int TImageModel::columnCount(const QModelIndex&) const
{
    // Six columns in both modes; imageData gives meaning to 0 to 5, and groupData ignores the
    // column.
    return 6;
}

Qt::ItemFlags TImageModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Only column 0 carries the check box; setItemChecked accepts Qt::CheckStateRole only there.
    return index.column() == 0 ? flags | Qt::ItemIsUserCheckable : flags;
}

QVariant TImageModel::data(const QModelIndex& index, int role) const
{
    // Rows beyond the current list give an empty value rather than indexing past it.
    if (!index.isValid() || index.parent().isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const QString& path = mode == ListView ? groups.at(row).path : images.at(row).path;
    // A group with no entries has an empty path and gives nothing in any role, thumbnail included.
    if (mode == ListView && path.isEmpty())
        return {};
    if (role == ThumbnailRole) {
        // A view asking for a picture changes no row: loading it is the model's own business.
        // A picture cached smaller than the views show now stands in until the new one comes.
        const Thumbnail* cached = pixmapCache.object(path);
        // The const_cast lets a const call start a load; requestThumbnail returns early when the
        // row already has a task or the cache serves the edge, so repeated paints start one load.
        if (!cached || !cached->serves(thumbnailEdge()))
            const_cast<TImageModel*>(this)->requestThumbnail(row);
        return QVariant::fromValue(cached ? cached->pixmap : QPixmap());
    }
    return mode == ListView ? groupData(groups.at(row), role)
                            : imageData(images.at(row), index.column(), role);
}

// The column is ignored, so every column of a group row gives the same values; CheckedRole is
// false because check states live on file rows.
QVariant TImageModel::groupData(const GroupItem& item, int role) const
{
    switch (role) {
    case PathRole:
        return item.path;
    case KeyRole:
        return item.key;
    case FilesRole:
        return item.files;
    case NameRole:
        return item.name;
    case TypeRole:
        return item.type;
    case SizeTextRole:
        return formatSize(item.size);
    case CountRole:
        return item.count;
    case SelectedCountRole:
        return item.selectedCount;
    case CheckedRole:
        return false;
    default:
        return {};
    }
}

QVariant TImageModel::imageData(const ImageItem& item, int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case 0:
            return item.checked ? checkedState : uncheckedState;
        case 1:
            // isCloudResult treats cloudType 20 as not cloud: such a result shows the file path,
            // any other shows the provider's path.
            return cloudType == 20 ? item.path : item.cloudPath;
        case 2:
            return formatSize(item.size);
        case 3:
            // Column 3 shows the same text as DateRole.
            return imageData(item, column, DateRole);
        case 4:
        case 5:
            return actionIcon(column);
        }
        return {};
    case Qt::DecorationRole:
        return column == 4 || column == 5 ? QVariant(actionIcon(column)) : QVariant();
    case Qt::CheckStateRole:
        if (column == 0)
            return item.checked ? checkedState : uncheckedState;
        return column == 4 || column == 5 ? QVariant(actionIcon(column)) : QVariant();
    case PathRole:
        return item.path;
    case KeyRole:
        return item.key;
    case NameRole:
        return item.name;
    case TypeRole:
        return item.type;
    case DateRole:
        return dateText(item);
    // True when the date shown is a creation time, as isCreationDate decides.
    case DateCreatedRole:
        return isCreationDate(item);
    case Qt::ToolTipRole:
        // The table shows the date without a heading: its tip names it.
        if (column == 3 && !dateText(item).isEmpty())
            return QStringLiteral("%1 %2").arg(dateCaption(isCreationDate(item)), dateText(item));
        return {};
    case SizeTextRole:
        return formatSize(item.size);
    case ResolutionRole: {
        // Known once the thumbnail has been read: nothing here goes to the file.
        const QSize size = resolutions.value(item.path);
        // A size reaches resolutions only with a finished, uncancelled thumbnail load; until then
        // the text is "-x-".
        if (size.width() >= 1 && size.height() >= 1)
            return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        return QStringLiteral("%1x%2").arg(QStringLiteral("-"), QStringLiteral("-"));
    }
    case CheckedRole:
        return item.checked;
    case SimilarRole:
        return item.similar;
    case GroupIndexRole:
        return item.groupIndex;
    case SimilarityRole:
        return item.similarity;
    case CloudPathRole:
        return item.cloudPath;
    default:
        return {};
    }
}

QString TImageModel::dateCaption(bool created)
{
    return created ? tr("Date Created:") : tr("Date Modified:");
}

QString TImageModel::dateText(const ImageItem& item)
{
    // A cloud drive gives its time as text; a form it does not read is shown as given.
    if (!item.date.isEmpty()) {
        // A date Qt::ISODate cannot parse gives an invalid QDateTime, so the provider's text comes
        // back unchanged.
        const QDateTime given = QDateTime::fromString(item.date, Qt::ISODate);
        return given.isValid() ? formatDateTime(given) : item.date;
    }
    // Local time only here, for a row shown: the zone is looked up on every conversion.
    return item.modifiedMs == FileFacts::unknownTime
               ? QString()
               : formatDateTime(QDateTime::fromMSecsSinceEpoch(item.modifiedMs, Qt::UTC));
}

// A local row has an empty date field and so always counts as modified; a cloud row counts as
// created unless cloudType is dropboxType.
bool TImageModel::isCreationDate(const ImageItem& item) const
{
    // A local file shows its last change, as the rules weigh it; so does Dropbox, whose date
    // is that. OneDrive gives the time the file was made.
    return !item.date.isEmpty() && cloudType != dropboxType;
}

QString TImageModel::entryPath(const QString& key, const QString& entry)
{
    return TFileData::instance()->entryPath(key, entry);
}

QString TImageModel::cloudIdOf(const QString& placeholder)
{
    // QFileInfo::baseName drops the folders and everything from the first dot: "/a/b/x1.y.z" gives
    // "x1".
    return QFileInfo(placeholder).baseName();
}

bool TImageModel::isCloudResult() const
{
    return cloudType != 20;
}

QList<TFileData::MemberView> TImageModel::leadsOf(const QStringList& keys,
                                                  const QHash<QString, QStringList>& entries)
{
    // One store call serves every group: each key is paired with its first entry, or an empty
    // entry when the key is missing or has none, so the pairs keep the position of `keys`, which
    // loadAllGroups reads them by.
    QList<std::pair<QString, QString>> firsts;
    firsts.reserve(keys.size());
    for (const QString& key : keys) {
        const auto it = entries.constFind(key);
        firsts.append({key, it == entries.cend() || it->isEmpty() ? QString() : it->first()});
    }
    return TFileData::instance()->memberViews(firsts);
}

GroupItem TImageModel::buildGroupItem(const QString& key, const QStringList& files, bool isCloud,
                                      const Nubilo* cloud, const QList<DirGroupEntry>& folders,
                                      const TFileData::MemberView* lead)
{
    GroupItem item;
    item.key = key;
    item.files = files;
    item.count = int(files.size());
    TFileData::MemberView asked;
    // Without a lead from the caller the store is asked for the first entry alone; `asked` lives
    // to the end of the function, so `lead` stays valid.
    if (!lead && !files.isEmpty()) {
        asked = TFileData::instance()->memberViews({{key, files.first()}}).first();
        lead = &asked;
    }
    // With no entries the path stays empty and `lead` may still be null; below, `lead` is read
    // only when the path is not empty.
    if (!files.isEmpty())
        item.path = lead->path;
    if (isCloud) {
        // A cloud group is described by the provider's properties of its first file, and its size
        // assumes every member has that file's size: 3 members of 2,000 bytes give 6,000.
        const QString id = cloudIdOf(item.path);
        const auto property = [&](const char* name) {
            // Without a facade every property is an empty QVariant: empty name, size 0.
            return cloud ? cloud->getCFP(id, QLatin1String(name)) : QVariant();
        };
        item.name = property("name").toString();
        item.size = property("size").toLongLong() * item.count;
        item.type = categoryOfSuffix(property("mimeType").toString());
        return item;
    }
    // By what the store recorded: the row of a group on a share that stopped answering is
    // built without waiting for it.
    const QFileInfo name(item.path);
    item.name = name.fileName();
    // Default facts for an empty path keep a null lead from being read.
    const FileFacts known = item.path.isEmpty() ? FileFacts() : lead->facts;
    // Only folders listed in `files` add their total, so a folder dropped from the group stops
    // counting.
    if (!folders.isEmpty()) {
        item.type = 6;
        for (const DirGroupEntry& folder : folders)
            if (files.contains(folder.folderPath))
                item.size += folder.totalSize;
    } else if (!known.isFile()) {
        // An entry the store does not record as a file gets type 7 and no size.
        item.type = 7;
        item.size = 0;
    } else {
        item.type = categoryOfSuffix(name.suffix());
        // One member's size times the member count: the space the whole group takes.
        item.size = known.size * item.count;
    }
    return item;
}

void TImageModel::loadAllGroups(SortRole role, bool isCloud, Nubilo* cloud)
{
    // Kept for removeFileFromGroup, which later rebuilds rows with the same facade.
    this->cloud = cloud;
    TFileData* store = TFileData::instance();
    QHash<QString, QStringList> merged;
    QHash<QString, QList<DirGroupEntry>> folders;
    QHash<QString, QStringList> selected;
    {
        // The store's maps are copied under its read lock and all later work uses the copies, so
        // the lock is not held while rows are built.
        RwLocker locker(store->lock, RwLocker::Read);
        merged = store->groups;
        folders = store->dirGroups;
        selected = store->selected;
    }
    // Folder groups become plain groups of folder paths; a key present in both maps ends with the
    // folder list, since insert replaces.
    for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
        QStringList paths;
        for (const DirGroupEntry& entry : it.value())
            paths << entry.folderPath;
        merged.insert(it.key(), paths);
    }

    const QStringList keys = merged.keys();
    // Leads are fetched in one batch before the parallel step, so no worker calls the store for
    // them.
    const QList<TFileData::MemberView> leads = leadsOf(keys, merged);
    std::vector<GroupItem> built(size_t(keys.size()));
    std::vector<int> order(built.size());
    std::iota(order.begin(), order.end(), 0);
    std::atomic<qint64> totalSize{0};
    std::atomic<int> totalSelected{0};
    // The copies share data with the store's maps; reading only through const references means no
    // call detaches a hash while other threads read it.
    const auto& mergedView = std::as_const(merged);
    const auto& foldersView = std::as_const(folders);
    const auto& selectedView = std::as_const(selected);
    // Each worker writes only its own slot of `built` and the totals are atomic, so no lock is
    // needed; the built rows keep the order of `keys`, not of completion.
    PoolTasks::blockingMap(order, [&](int i) {
        const QString& key = keys.at(i);
        GroupItem item = buildGroupItem(key, mergedView.value(key), isCloud, cloud,
                                        foldersView.value(key), &leads.at(i));
        item.selectedCount = int(selectedView.value(key).size());
        totalSize += item.size;
        totalSelected += item.selectedCount;
        built[size_t(i)] = std::move(item);
    });

    // Only the swap of the lists happens inside the reset; the slow building is already done.
    beginRowsReset();
    allGroups = QList<GroupItem>(std::make_move_iterator(built.begin()),
                                 std::make_move_iterator(built.end()));
    groups = allGroups;
    rebuildGroupIndex();
    // Only the visible list is sorted; allGroups keeps key order, and filters later draw from it.
    sortVisible(role, Qt::DescendingOrder);
    endRowsReset();
    // The totals cover every group loaded, before any filter.
    emit onLoadComplated(totalSelected.load(), totalSize.load());
}

void TImageModel::appendGroups(const QList<GroupItem>& items)
{
    if (items.isEmpty())
        return;
    // New rows take the full indexes after the existing ones, so groupRowByKey stays valid without
    // a rebuild; on the visible side they go to the end whatever filter or sort is active.
    const int first = int(allGroups.size());
    allGroups.append(items);
    for (int i = 0; i < items.size(); ++i)
        groupRowByKey.insert(items.at(i).key, first + i);
    const int row = int(groups.size());
    beginInsertRows(QModelIndex(), row, row + int(items.size()) - 1);
    groups.append(items);
    // Existing visible rows do not move, but the lazy key map must still learn the new keys.
    visibleIndexValid = false;
    endInsertRows();
}

void TImageModel::setImageItems(const QList<ImageItem>& items)
{
    beginRowsReset();
    // Both lists start equal, so no filter is active until filterByShow runs.
    allImages = items;
    images = items;
    rebuildImageIndex();
    endRowsReset();
}

void TImageModel::sortVisible(SortRole role, Qt::SortOrder order)
{
    // Sorted as small keys in one array, then each row is moved once: a sort that swaps whole
    // rows would stall the window for a list of 100,000 groups.
    struct SortKey
    {
        // Numeric main and tie-break keys and the row the key came from; the row is set to -1 once
        // that row has been moved.
        qint64 first;
        qint64 second;
        int row;
    };
    const bool descending = order == Qt::DescendingOrder;
    std::vector<SortKey> keys;
    keys.reserve(size_t(groups.size()));
    for (int row = 0; row < groups.size(); ++row) {
        const GroupItem& item = groups.at(row);
        switch (role) {
        case SortBySize:
            keys.push_back({item.size, 0, row});
            break;
        case SortByCount:
            keys.push_back({item.count, item.selectedCount, row});
            break;
        case SortByType:
            keys.push_back({item.type, item.count, row});
            break;
        case SortBySelected:
            keys.push_back({item.selectedCount, item.count, row});
            break;
        // For an unknown role every key is equal, nothing is sorted below, and every row stays
        // put.
        default:
            keys.push_back({0, 0, row});
            break;
        }
    }
    // Names cannot be packed into numbers, so this comparator looks rows up in `groups`, which is
    // not moved until all keys are sorted.
    if (role == SortByName) {
        std::sort(keys.begin(), keys.end(), [&](const SortKey& a, const SortKey& b) {
            return descending ? lessThan(groups.at(b.row), groups.at(a.row), role)
                              : lessThan(groups.at(a.row), groups.at(b.row), role);
        });
    } else if (role >= SortBySize && role <= SortBySelected) {
        // std::sort is not stable, so groups equal in both keys may come in any order; descending
        // swaps the operands rather than negating the test, keeping a strict weak order.
        std::sort(keys.begin(), keys.end(), [descending](const SortKey& a, const SortKey& b) {
            const SortKey& x = descending ? b : a;
            const SortKey& y = descending ? a : b;
            return x.first != y.first ? x.first < y.first : x.second < y.second;
        });
    }
    // The rows follow the sorted keys in place, cycle by cycle: no second list of every row is
    // allocated (fresh memory of that size costs more than the sort itself).
    for (int i = 0; i < int(keys.size()); ++i) {
        // keys[i].row is the old row that belongs at position i. Example: rows [2, 0, 1]: position
        // 0 takes old row 2, position 2 takes old row 1, then position 1 takes the held old row 0,
        // giving [g2, g0, g1] in one cycle.
        if (keys[size_t(i)].row < 0)
            continue;
        GroupItem held = std::move(groups[i]);
        int at = i;
        for (;;) {
            const int from = keys[size_t(at)].row;
            // Marked done so that later starting points skip positions this cycle has already
            // filled.
            keys[size_t(at)].row = -1;
            if (from == i) {
                groups[at] = std::move(held);
                break;
            }
            groups[at] = std::move(groups[from]);
            at = from;
        }
    }
    // Rows moved, so the key-to-row map must be rebuilt on its next use.
    visibleIndexValid = false;
}

void TImageModel::sortGroups(SortRole role, Qt::SortOrder order)
{
    // Rows move: selections and current indexes move with them, by group key.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Keys are read before the sort, since each persistent row is a position in the old order; a
    // stale row past the list gets an empty key.
    const QModelIndexList from = persistentIndexList();
    QStringList keys;
    keys.reserve(from.size());
    for (const QModelIndex& index : from)
        keys << (index.row() < groups.size() ? groups.at(index.row()).key : QString());
    // Running loads are filed by row, and the rows are about to hold other groups.
    cancelAllTasks();
    sortVisible(role, order);
    QModelIndexList to;
    to.reserve(from.size());
    for (int i = 0; i < from.size(); ++i) {
        // visibleGroupRow rebuilds its map here, after the sort invalidated it; a key no longer
        // shown maps to an invalid index.
        const int row = visibleGroupRow(keys.at(i));
        to << (row >= 0 ? createIndex(row, from.at(i).column()) : QModelIndex());
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TImageModel::filterByName(const QString& text)
{
    beginRowsReset();
    // An empty text shows every group; matches come in allGroups order, not in the order
    // sortVisible gave the visible list.
    if (text.isEmpty())
        groups = allGroups;
    else
        groups = fastParallelFilter(
            allGroups,
            [&text](const GroupItem& item) {
                return item.name.contains(text, Qt::CaseInsensitive);
            },
            filterChunk);
    endRowsReset();
}

void TImageModel::filterByType(int type)
{
    beginRowsReset();
    // Type 9 shows every group; any other value keeps only groups of exactly that type.
    if (type == 9)
        groups = allGroups;
    else
        groups = fastParallelFilter(
            allGroups, [type](const GroupItem& item) { return item.type == type; }, filterChunk);
    endRowsReset();
}

void TImageModel::filterByShow(int mode, int minSimilarity)
{
    beginRowsReset();
    // Mode 0 keeps exact duplicates, 1 checked rows and 2 all, each also needing a similarity of
    // at least minSimilarity, so an exact row (100) passes any threshold up to 100. A mode outside
    // 0 to 2 leaves `images` as it was, though views are still reset.
    if (mode >= 0 && mode <= 2)
        images = fastParallelFilter(
            allImages,
            [mode, minSimilarity](const ImageItem& item) {
                if (item.similarity < minSimilarity)
                    return false;
                return mode == 2 || (mode == 0 && !item.similar) || (mode == 1 && item.checked);
            },
            filterChunk);
    endRowsReset();
}

bool TImageModel::setItemChecked(const QModelIndex& index, const QVariant& value, int role,
                                 bool updateComplated)
{
    // Works on file rows, whatever the mode.
    if (!index.isValid() || index.row() >= images.size())
        return false;
    if (role != CheckedRole && !(role == Qt::CheckStateRole && index.column() == 0))
        return false;
    const bool newState = value.toBool();
    ImageItem& item = images[index.row()];
    // An unchanged state still sends the selection signal when updateComplated is set; returning
    // false tells the caller no data changed.
    if (newState == item.checked) {
        if (updateComplated)
            emit onItemSelectedChange(item.key, item.path, newState, item.groupIndex,
                                      updateComplated);
        return false;
    }
    item.checked = newState;
    // The full list is kept in step, so a later filter shows the same check.
    const int full = fullImageRow(item.path);
    if (full >= 0)
        allImages[full].checked = newState;
    // A copy, because receivers of dataChanged may change `images` and leave `item` referring to a
    // moved or freed row.
    const ImageItem changed = item;
    emit dataChanged(index, index, {role});
    emit onItemSelectedChange(changed.key, changed.path, newState, changed.groupIndex,
                              updateComplated);
    return true;
}

int TImageModel::setRowsChecked(const QString& key, const QList<std::pair<int, bool>>& states)
{
    QStringList checked;
    QStringList unchecked;
    int first = -1;
    int last = -1;
    // Rows outside the list, of another group or already in the wanted state are skipped; the rest
    // are collected by new state for one signal.
    for (const auto& [row, state] : states) {
        if (row < 0 || row >= images.size())
            continue;
        ImageItem& item = images[row];
        if (item.key != key || item.checked == state)
            continue;
        item.checked = state;
        const int full = fullImageRow(item.path);
        if (full >= 0)
            allImages[full].checked = state;
        (state ? checked : unchecked) << item.path;
        // The changed span: new states for rows 3 and 1 give one dataChanged from row 1 to row 3,
        // row 2 included.
        first = first < 0 ? row : std::min(first, row);
        last = std::max(last, row);
    }
    if (first < 0)
        return 0;
    emit dataChanged(index(first, 0), index(last, 0), {CheckedRole});
    emit groupChecksChanged(key, checked, unchecked);
    // The number of rows whose state changed; 0 sends no signal.
    return int(checked.size() + unchecked.size());
}

void TImageModel::setGroupSelectedCount(int row, int count)
{
    if (row < 0 || row >= groups.size())
        return;
    groups[row].selectedCount = count;
    // The full row is found by key, because a visible row's index is not its index in allGroups.
    const int full = fullGroupRow(groups.at(row).key);
    if (full >= 0)
        allGroups[full].selectedCount = count;
    const QModelIndex changed = index(row, 0);
    emit dataChanged(changed, changed, {SelectedCountRole});
}

void TImageModel::setGroupSelectedCount(const QString& key, int count)
{
    // The full row is updated even while the group is filtered out; the row overload then writes
    // it again, with the same value.
    const int full = fullGroupRow(key);
    if (full >= 0)
        allGroups[full].selectedCount = count;
    const int row = visibleGroupRow(key);
    if (row >= 0)
        setGroupSelectedCount(row, count);
}

void TImageModel::refreshSelectedCounts(const QModelIndexList& groupIndexes)
{
    if (groupIndexes.isEmpty())
        return;
    QStringList keys;
    for (const QModelIndex& index : groupIndexes)
        if (index.isValid() && index.row() < groups.size())
            keys << groups.at(index.row()).key;
    // One store call for all keys; a key it does not return counts as 0 selected.
    const QHash<QString, int> counts = TFileData::instance()->selectedCounts(keys);
    QModelIndexList changed;
    for (const QModelIndex& index : groupIndexes) {
        if (!index.isValid() || index.row() >= groups.size())
            continue;
        GroupItem& item = groups[index.row()];
        const int count = counts.value(item.key, 0);
        if (item.selectedCount == count)
            continue;
        item.selectedCount = count;
        const int full = fullGroupRow(item.key);
        if (full >= 0)
            allGroups[full].selectedCount = count;
        changed << index;
    }
    // Each changed row is announced alone, with all roles, since the changed rows need not be
    // adjacent.
    for (const QModelIndex& index : changed)
        emit dataChanged(index, index);
}

void TImageModel::refreshCheckedStates()
{
    // One look at the store for all shown groups, then a set look-up per row: asking the store
    // row by row scans a group's selection once per file.
    QHash<QString, QSet<QString>> chosen;
    // Only groups shown get a set, and the store is read once under its lock for all of them.
    for (const ImageItem& item : std::as_const(images))
        chosen.insert(item.key, {});
    {
        TFileData* store = TFileData::instance();
        RwLocker locker(store->lock, RwLocker::Read);
        for (auto it = chosen.begin(); it != chosen.end(); ++it) {
            const QStringList paths = store->selected.value(it.key());
            *it = QSet<QString>(paths.cbegin(), paths.cend());
        }
    }
    int first = -1;
    int last = -1;
    for (int row = 0; row < images.size(); ++row) {
        ImageItem& item = images[row];
        // A key with no selection gives an empty set, so its rows become unchecked.
        const bool selected = chosen.value(item.key).contains(item.path);
        if (selected == item.checked)
            continue;
        item.checked = selected;
        const int full = fullImageRow(item.path);
        if (full >= 0)
            allImages[full].checked = selected;
        if (first < 0)
            first = row;
        // Rows are scanned in order, so `first` and `last` bound every change; one signal covers
        // them and any unchanged rows between.
        last = row;
    }
    if (first >= 0)
        emit dataChanged(index(first, 0), index(last, 0), {CheckedRole});
}

QList<std::pair<QString, QStringList>> TImageModel::imageGroupPairs() const
{
    QList<std::pair<QString, QStringList>> pairs;
    QHash<QString, int> slot;
    // Visible paths grouped by key, groups in the order their first row appears: rows (A, p1), (B,
    // p2), (A, p3) give [(A, [p1, p3]), (B, [p2])].
    for (const ImageItem& item : images) {
        auto it = slot.constFind(item.key);
        if (it == slot.cend()) {
            it = slot.insert(item.key, int(pairs.size()));
            pairs.append({item.key, {}});
        }
        pairs[*it].second << item.path;
    }
    return pairs;
}

QHash<QString, QStringList> TImageModel::filteredOutFiles() const
{
    QHash<QString, QStringList> hidden;
    // Equal sizes are taken as no filter, since `images` is always drawn from `allImages`.
    if (images.size() == allImages.size())
        return hidden;
    QSet<QString> shown;
    shown.reserve(images.size());
    // Key and path are joined by a newline, so the same path in two groups counts separately.
    for (const ImageItem& item : images)
        shown.insert(item.key + QLatin1Char('\n') + item.path);
    for (const ImageItem& item : allImages)
        if (!shown.contains(item.key + QLatin1Char('\n') + item.path))
            hidden[item.key] << item.path;
    return hidden;
}

bool TImageModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // The whole span must lie within the visible rows.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    // Loads are filed by row, and rows after the removed ones shift.
    cancelAllTasks();
    beginRemoveRows(parent, row, row + count - 1);
    QList<int> fullRows;
    if (mode == ListView) {
        // Full rows are looked up before the visible rows go, while the items are still there.
        for (int i = row; i < row + count; ++i)
            fullRows << fullGroupRow(groups.at(i).key);
        groups.remove(row, count);
        visibleIndexValid = false;
    } else {
        for (int i = row; i < row + count; ++i)
            fullRows << fullImageRow(images.at(i).path);
        images.remove(row, count);
    }
    fullRows.removeAll(-1);
    // Removed from the highest row down, so each removal leaves the lower full rows where they
    // are; two visible rows naming one full row remove it once.
    std::sort(fullRows.begin(), fullRows.end(), std::greater<int>());
    fullRows.erase(std::unique(fullRows.begin(), fullRows.end()), fullRows.end());
    for (int full : fullRows) {
        if (mode == ListView)
            allGroups.removeAt(full);
        else
            allImages.removeAt(full);
    }
    // Every full row after a removed one has moved, so the index is rebuilt before views are told.
    if (mode == ListView)
        rebuildGroupIndex();
    else
        rebuildImageIndex();
    endRemoveRows();
    return true;
}

void TImageModel::removeFileFromGroup(const QString& key, const QString& path)
{
    // The group is changed wherever it is: a filter may hide it for now, not for good.
    const int full = fullGroupRow(key);
    const int row = visibleGroupRow(key);
    if (full < 0 && row < 0)
        return;
    // The visible row is preferred; both hold the same entries as long as the lists are kept in
    // step.
    const GroupItem& current = row >= 0 ? groups.at(row) : allGroups.at(full);
    QStringList files;
    // Entries are compared by the path the store makes of them, since a stored entry may carry a
    // marker.
    for (const QString& entry : current.files)
        if (entryPath(key, entry) != path)
            files << entry;

    // A group left with fewer than two files has no duplicate any more and is removed from both
    // lists.
    if (files.size() < 2) {
        dropGroup(row, full);
        return;
    }

    // Sized, named and typed again as the loader does: the removed file may have been the
    // group's first entry.
    QList<DirGroupEntry> folders;
    {
        TFileData* store = TFileData::instance();
        RwLocker locker(store->lock, RwLocker::Read);
        folders = store->dirGroups.value(key);
    }
    const Nubilo* cloudFacade = cloud;
    // A cloud result without the facade loadAllGroups kept falls back to the shared instance.
    if (isCloudResult() && !cloudFacade)
        cloudFacade = Nubilo::instance();
    GroupItem updated = buildGroupItem(key, files, isCloudResult(), cloudFacade, folders);
    // The selected count is carried over unchanged; removing the file does not recount it here.
    updated.selectedCount = current.selectedCount;
    if (full >= 0)
        allGroups[full] = updated;
    if (row >= 0) {
        groups[row] = updated;
        const QModelIndex changed = index(row, 0);
        emit dataChanged(changed, changed);
    }
}

bool TImageModel::removeGroup(const QString& key)
{
    const int full = fullGroupRow(key);
    const int row = visibleGroupRow(key);
    if (full < 0 && row < 0)
        return false;
    dropGroup(row, full);
    return true;
}

void TImageModel::dropGroup(int row, int full)
{
    // Only a shown row is announced; a filtered-out group leaves the full list quietly.
    if (row >= 0) {
        // Only removing a shown row shifts the rows that tasks are filed by.
        cancelAllTasks();
        beginRemoveRows(QModelIndex(), row, row);
        groups.removeAt(row);
        visibleIndexValid = false;
    }
    if (full >= 0)
        allGroups.removeAt(full);
    rebuildGroupIndex();
    // Views are told only after both lists and the index agree, so a view reacting to the removal
    // reads final data.
    if (row >= 0)
        endRemoveRows();
}

bool TImageModel::Thumbnail::serves(int wanted) const
{
    // Also serves when the picture is smaller than the edge it was loaded for, which means it came
    // at its own size and nothing larger exists: edge 200 with a 120 x 80 picture serves a wanted
    // 300, while a 200 x 150 one does not.
    return edge >= wanted || std::max(pixmap.width(), pixmap.height()) < edge;
}

int TImageModel::thumbnailEdge() const
{
    // Group rows always use the small edge; file rows use the edge the views last asked for, or
    // the large edge until they ask.
    if (mode == ListView)
        return ImageLoadTask::smallEdge;
    return demandEdge > 0 ? demandEdge : ImageLoadTask::largeEdge;
}

void TImageModel::setThumbnailDemand(int edge, int visibleRows)
{
    // Capped at the largest edge a task loads; zero or less means no demand, and thumbnailEdge
    // falls back to the large edge.
    demandEdge = edge > 0 ? std::min(edge, ImageLoadTask::largeEdge) : 0;
    demandRows = std::max(visibleRows, 0);
    updateCacheLimit();
}

void TImageModel::updateCacheLimit()
{
    // The rows on screen and as many again (scrolled back and forth), at four bytes a pixel of
    // the square the thumbnails fit in: evicting what is on screen would load it for ever.
    const qint64 side = thumbnailEdge();
    // Example: 10 rows at edge 200 need 2 x 10 x 200 x 200 x 4 = 3,200,000 bytes; a larger budget
    // wins.
    const qint64 needed = 2 * qint64(demandRows) * side * side * 4;
    pixmapCache.setMaxCost(std::max(cacheBudget, needed));
}

void TImageModel::requestThumbnail(int row)
{
    // One task per row: a row already loading is not asked again, even for another edge.
    if (runningTasks.contains(row) || row < 0 || row >= rowCount())
        return;
    const bool small = mode == ListView;
    const QString path = small ? groups.at(row).path : images.at(row).path;
    const int type = small ? groups.at(row).type : images.at(row).type;
    if (path.isEmpty())
        return;
    const int edge = thumbnailEdge();
    // The cache check repeats the one in data(), so any caller gets it.
    if (const Thumbnail* cached = pixmapCache.object(path); cached && cached->serves(edge))
        return;
    // The flag is shared because the task deletes itself; cancelling sets it through runningTasks.
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    auto* task = new ImageLoadTask(row, type, path, edge, cancelled);
    // Filed with its path and edge, so an answer is matched to this request alone.
    runningTasks.insert(row, {path, cancelled, edge});
    ++startedTasks;
    // Queued: the task emits on a pool thread, and the slot must run on the model's thread, where
    // its lists live.
    connect(task, &ImageLoadTask::finished, this, &TImageModel::onImageLoadTaskFinash,
            Qt::QueuedConnection);
    // In the turn of the file's own disk: a share that stopped answering holds none of the
    // threads that load from another one.
    FileSystemTurns::loading()->start(path, task);
}

void TImageModel::cancelTasksOutside(int first, int last)
{
    for (auto it = runningTasks.begin(); it != runningTasks.end();) {
        // Tasks for rows first to last, inclusive, run on; the others are flagged and forgotten,
        // so asking for such a row again starts a new load.
        if (it.key() < first || it.key() > last) {
            it->cancelled->store(true);
            it = runningTasks.erase(it);
        } else {
            ++it;
        }
    }
}

void TImageModel::cancelAllTasks()
{
    // The tasks still answer, with cancel set, and onImageLoadTaskFinash finds no entry for them.
    for (const RunningTask& task : std::as_const(runningTasks))
        task.cancelled->store(true);
    runningTasks.clear();
}

void TImageModel::beginRowsReset()
{
    beginResetModel();
    // Tasks are filed by row, and every row may now hold another file.
    cancelAllTasks();
}

void TImageModel::endRowsReset()
{
    // Invalidated before views learn of the new rows, so any key look-up from then on rebuilds the
    // map.
    visibleIndexValid = false;
    endResetModel();
}

QPixmap TImageModel::cachedPixmap(const QString& path)
{
    const Thumbnail* cached = pixmapCache.object(path);
    return cached ? cached->pixmap : QPixmap();
}

bool TImageModel::hasCachedPixmap(const QString& path) const
{
    return pixmapCache.contains(path);
}

void TImageModel::onImageLoadTaskFinash(int row, bool cancel, QString imagefile, QImage image,
                                        QSize fullSize)
{
    // The picture's own size is kept even for an answer no longer filed: it belongs to the file,
    // not to the request.
    if (!cancel && fullSize.width() > 0 && fullSize.height() > 0)
        resolutions.insert(imagefile, fullSize);
    // Only the task that was filed for this row and file is done: after a reset the row may
    // already wait for another file. A cancelled task lost its entry when it was cancelled; the
    // entry under its row now, if any, is a newer task's.
    const auto it = runningTasks.constFind(row);
    const bool filed = !cancel && it != runningTasks.cend() && it->path == imagefile;
    // An answer nobody waits for any more is good for no more than its own size.
    const int edge = filed ? it->edge : std::max(image.width(), image.height());
    // Example: an unfiled 120 x 90 picture is cached with edge 120, so it serves wanted edges up
    // to 120, and a larger demand loads again.
    if (filed)
        runningTasks.erase(it);
    // Cached in the same turn: a paint between the answer and a later caching step would find
    // the row neither cached nor loading, and load it again.
    if (!image.isNull() && image.width() >= 1 && image.height() >= 1)
        cacheThumbnail(row, imagefile, image, edge);
}

void TImageModel::cacheThumbnail(int row, const QString& imagefile, const QImage& image, int edge)
{
    const QPixmap pixmap = QPixmap::fromImage(image);
    if (!imagefile.isEmpty() && !pixmap.isNull()) {
        // The cost is the pixmap's bytes, at least one byte a pixel: 500 x 375 at depth 32 costs
        // 750,000. The cache owns the Thumbnail and deletes it, at once if its cost exceeds the
        // limit.
        const qint64 bytes =
            qint64(pixmap.width()) * pixmap.height() * std::max(pixmap.depth(), 8) / 8;
        pixmapCache.insert(imagefile, new Thumbnail{pixmap, edge}, std::max<qint64>(bytes, 1));
    }
    // A row that shows another file by now gets its own answer.
    if (row >= rowCount())
        return;
    // The row is compared with the file, because after a filter or sort the same row may show
    // another file.
    const QString& path = mode == ListView ? groups.at(row).path : images.at(row).path;
    if (path != imagefile)
        return;
    const QModelIndex changed = index(row, 0);
    // The resolution is announced too, since it arrived with the picture.
    emit dataChanged(changed, changed, {ThumbnailRole, ResolutionRole});
}

int TImageModel::fullGroupRow(const QString& key) const
{
    const int row = groupRowByKey.value(key, -1);
    // Range-checked: an index entry may name a row the list no longer has until the index is
    // rebuilt.
    return row >= 0 && row < allGroups.size() ? row : -1;
}

int TImageModel::fullImageRow(const QString& path) const
{
    const int row = imageRowByPath.value(path, -1);
    return row >= 0 && row < allImages.size() ? row : -1;
}

int TImageModel::visibleGroupRow(const QString& key) const
{
    if (!visibleIndexValid) {
        // Built lazily on the first look-up after any change to the visible list.
        visibleRowByKey.clear();
        visibleRowByKey.reserve(groups.size());
        // The first row of a key wins, as a search from the top would find.
        for (int row = int(groups.size()) - 1; row >= 0; --row)
            visibleRowByKey.insert(groups.at(row).key, row);
        visibleIndexValid = true;
    }
    return visibleRowByKey.value(key, -1);
}

void TImageModel::rebuildGroupIndex()
{
    groupRowByKey.clear();
    groupRowByKey.reserve(allGroups.size());
    // With duplicate keys the last full row wins, since insert replaces, unlike the visible map.
    for (int row = 0; row < allGroups.size(); ++row)
        groupRowByKey.insert(allGroups.at(row).key, row);
}

void TImageModel::rebuildImageIndex()
{
    imageRowByPath.clear();
    imageRowByPath.reserve(allImages.size());
    // A path present in two groups maps to its last row.
    for (int row = 0; row < allImages.size(); ++row)
        imageRowByPath.insert(allImages.at(row).path, row);
}
