#pragma once

#include "GroupItem.h"
#include "ImageItem.h"
#include "TFileData.h"

#include <QAbstractListModel>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QStringList>

#include <atomic>
#include <memory>
#include <utility>

class Nubilo;

// The rows behind the result window's views: one row per duplicate group (ListView) or one per
// file of the selected groups (IconView). Keeps a full and a visible (filtered, sorted) list,
// a cache of thumbnails by path bounded in bytes, and loads missing thumbnails on the global
// pool.
class TImageModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum DataModel { ListView = 0, IconView = 1 };
    Q_ENUM(DataModel)

    enum SortRole {
        SortByName = 0,
        SortBySize = 1,
        SortByCount = 2,
        SortByType = 3,
        SortBySelected = 4,
    };

    enum ItemRole {
        PathRole = Qt::UserRole + 1,
        KeyRole,
        FilesRole,
        ThumbnailRole,
        NameRole,
        TypeRole,
        DateRole,
        SizeTextRole,
        CountRole,
        SelectedCountRole,
        ResolutionRole,
        CheckedRole = Qt::UserRole + 14,
        SimilarRole,
        GroupIndexRole,
        SimilarityRole,
        CloudPathRole,
        // Whether DateRole is the time the file was made (a OneDrive file); false when it is
        // its last change.
        DateCreatedRole,
    };

    // Chunk of rows one filter task looks at.
    static constexpr int filterChunk = 1000;

    // Bytes of thumbnails the models keep by default.
    static constexpr qint64 groupCacheBytes = 16LL << 20;
    static constexpr qint64 imageCacheBytes = 192LL << 20;

    // `cacheBytes` bounds the thumbnail cache, unless the rows on screen need more.
    TImageModel(DataModel mode, qint64 cacheBytes);
    ~TImageModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    DataModel dataModel() const { return mode; }

    void loadAllGroups(SortRole role, bool isCloud, Nubilo* cloud);
    void appendGroups(const QList<GroupItem>& items);
    void setImageItems(const QList<ImageItem>& items);

    void sortGroups(SortRole role, Qt::SortOrder order);
    void filterByName(const QString& text);
    void filterByType(int type);
    void filterByShow(int mode, int minSimilarity);

    bool setItemChecked(const QModelIndex& index, const QVariant& value, int role,
                        bool updateComplated);
    // Checks or unchecks several rows of group `key` at once; rows of another group are left
    // alone. One dataChanged over the rows that changed and one groupChecksChanged; nothing when
    // no row changes. Gives the number of rows changed.
    int setRowsChecked(const QString& key, const QList<std::pair<int, bool>>& states);
    void setGroupSelectedCount(int row, int count);
    // The same, for the group of that key wherever it is, shown or filtered out.
    void setGroupSelectedCount(const QString& key, int count);
    void refreshSelectedCounts(const QModelIndexList& groupIndexes);
    void refreshCheckedStates();
    QList<std::pair<QString, QStringList>> imageGroupPairs() const;
    // The file rows the show filter holds back, by key.
    QHash<QString, QStringList> filteredOutFiles() const;

    void removeFileFromGroup(const QString& key, const QString& path);
    bool removeGroup(const QString& key);

    // Starts loading a row's thumbnail unless it is cached at the size shown or loading.
    void requestThumbnail(int row);
    void cancelTasksOutside(int first, int last);
    QPixmap cachedPixmap(const QString& path);
    bool hasCachedPixmap(const QString& path) const;
    // Thumbnail tasks started and not yet answered.
    int runningTaskCount() const { return int(runningTasks.size()); }
    // Thumbnail tasks started since the model was made.
    qint64 startedTaskCount() const { return startedTasks; }

    // What the views show of the file rows: the longer side of a thumbnail on screen and how
    // many rows can be on screen at once. Thumbnails are loaded at that side (never above
    // ImageLoadTask::largeEdge), and the cache keeps at least that many of them whatever its
    // byte bound. The group rows always use ImageLoadTask::smallEdge.
    void setThumbnailDemand(int edge, int visibleRows);
    int thumbnailEdge() const;
    // Bytes the cache may hold now, and holds.
    qint64 cacheLimit() const { return pixmapCache.maxCost(); }
    qint64 cachedBytes() const { return pixmapCache.totalCost(); }

    // The group row of a key's entries, as the loader builds it.
    // `folders` are the key's folder records when it is a duplicate-folder group. The selected
    // count is left at 0. `lead` is the store's view of the first entry when the caller asked
    // for many groups at once (leadsOf); without it the store is asked.
    static GroupItem buildGroupItem(const QString& key, const QStringList& files, bool isCloud,
                                    const Nubilo* cloud, const QList<DirGroupEntry>& folders,
                                    const TFileData::MemberView* lead = nullptr);
    // The store's view of the first entry of each group, (key, entries), under one lock.
    static QList<TFileData::MemberView> leadsOf(const QStringList& keys,
                                                const QHash<QString, QStringList>& entries);

    // 20 for local results, else the cloud type.
    int cloudType = 20;

    // The heading of the date shown: "Date Created:" or "Date Modified:", translated.
    static QString dateCaption(bool created);

public slots:
    // `fullSize` is the picture's own size when the task could tell it.
    void onImageLoadTaskFinash(int row, bool cancel, QString imagefile, QImage image,
                               QSize fullSize = QSize());

signals:
    void onItemSelectedChange(QString key, QString file, bool newValue, int groupIndex,
                              bool updateComplated);
    void onLoadComplated(int count, qlonglong totalSize);
    // Rows of one group were checked (`checked`) and unchecked (`unchecked`) together.
    void groupChecksChanged(QString key, QStringList checked, QStringList unchecked);

private:
    struct RunningTask
    {
        QString path;
        std::shared_ptr<std::atomic_bool> cancelled;
        int edge = 0;
    };

    // A cached thumbnail and the edge it was loaded for.
    struct Thumbnail
    {
        QPixmap pixmap;
        int edge = 0;
        // Good for a view that shows `wanted`: loaded for that much or more, or the whole
        // picture already (smaller than it was asked for).
        bool serves(int wanted) const;
    };

    QVariant groupData(const GroupItem& item, int role) const;
    static QString dateText(const ImageItem& item);
    bool isCreationDate(const ImageItem& item) const;
    QVariant imageData(const ImageItem& item, int column, int role) const;

    int fullGroupRow(const QString& key) const;
    int fullImageRow(const QString& path) const;
    int visibleGroupRow(const QString& key) const;
    void rebuildGroupIndex();
    // Removes a group by its visible and its full row (-1 for none).
    void dropGroup(int row, int full);
    void rebuildImageIndex();
    void sortVisible(SortRole role, Qt::SortOrder order);
    void cancelAllTasks();
    void beginRowsReset();
    void endRowsReset();
    void cacheThumbnail(int row, const QString& imagefile, const QImage& image, int edge);
    void updateCacheLimit();
    bool isCloudResult() const;

    // The file path of one stored entry (similar entries carry a score after the path).
    static QString entryPath(const QString& key, const QString& entry);
    // The id of a cloud file from its placeholder path.
    static QString cloudIdOf(const QString& placeholder);

    DataModel mode;
    QList<GroupItem> allGroups;
    QList<GroupItem> groups;
    QHash<QString, int> groupRowByKey;
    QList<ImageItem> allImages;
    QList<ImageItem> images;
    QHash<QString, int> imageRowByPath;
    // Cost of an entry: its bytes.
    mutable QCache<QString, Thumbnail> pixmapCache;
    // A picture's own size by path, as its thumbnail task read it.
    QHash<QString, QSize> resolutions;
    qint64 cacheBudget = 0;
    int demandEdge = 0;
    int demandRows = 0;
    qint64 startedTasks = 0;
    QHash<int, RunningTask> runningTasks;
    // Visible group row by key, rebuilt on the first look-up after the visible list changed.
    mutable QHash<QString, int> visibleRowByKey;
    mutable bool visibleIndexValid = false;
    const Nubilo* cloud = nullptr;
};
