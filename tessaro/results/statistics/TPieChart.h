#pragma once

#include "LatestAnswer.h"

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

class Nubilo;

struct FileCategoryStat
{
    qint64 size = 0;
    int count = 0;
    // False when files of the category were not counted: their disk did not answer in time.
    bool known = true;

    bool operator==(const FileCategoryStat&) const = default;
};

// Category id (images 1, documents 2, audio 3, video 5, folders 6, others 7) -> totals.
using FileCategoryStatsMap = QHash<int, FileCategoryStat>;
Q_DECLARE_METATYPE(FileCategoryStatsMap)

struct StatResult
{
    FileCategoryStatsMap byCategory;
    int totalCount = 0;
    qint64 totalSize = 0;
    // Every group was counted; otherwise the totals are only what answered.
    bool complete = true;

    void add(const StatResult& other);
};

// Counts the found files and their bytes by category over all result groups, off the GUI
// thread, and hands the totals back once per start(). It releases itself after delivering them,
// so callers that recount after every change never pile up old objects. Nothing waits for a
// count: one still running when the object goes (or starts again) ends on its own.
//
// Local groups are looked at on the reading pool. When the count has not ended within
// TaskPools::readBoundMs(), what it has so far is handed back as incomplete, the categories of
// the groups not yet counted marked unknown; the full count still follows if it ends later.
class TPieChart : public QObject
{
    Q_OBJECT
public:
    explicit TPieChart(QObject* parent = nullptr);

    // Works on its own copy of groups, so later changes to the result store do not reach it.
    void start(const QHash<QString, QStringList>& groups, Nubilo* cloud, bool isCloud);

    // One group's members: copies of one file (or folder), and the files its similar-image
    // entries stand for.
    struct GroupEntries
    {
        QStringList plain;
        QStringList similar;
        // The plain entries are the folders of a folder group.
        bool folders = false;
    };
    // Splits a group of the result store by the store's own record of its similar-image entries
    // (never by how a name looks).
    static GroupEntries splitGroup(const QString& key, const QStringList& entries);

    // The totals of one group; a pure function of the group and what is on the disk (or, for
    // cloud groups, of the facade's file properties).
    static StatResult groupStats(const GroupEntries& group, const Nubilo* cloud, bool isCloud);
    // The categories a local group's totals fall in, by the names and the store's record alone.
    static QList<int> groupCategories(const GroupEntries& group);

    // The result store's groups with each duplicate-folder group's folders appended under its
    // key: what both the result window and the main window count.
    static QHash<QString, QStringList> statisticsInput();

    StatResult lastResult;

signals:
    // `complete` false: the figures are what answered in time (see above).
    void statsReady(FileCategoryStatsMap result, int count, qlonglong totalSize, bool complete);

private:
    LatestAnswer counts;
};
