#pragma once

#include "FileFacts.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class Nubilo;

// The rules that pre-select copies of one group for removal. Every rule but SelectAll and
// Deselect leaves at least one file of the group unselected. All members are static, keep no
// state between calls and are safe on pool threads.
//
// For cloud groups the paths are placeholders whose base name is the cloud file id; their
// properties are read through Nubilo::getCFP. A local file's date and size are those the result
// store recorded (what the result window shows); `facts` stands in for files the store does not
// hold yet, as when a scan chooses before it writes a group. A caller whose `facts` name every
// file gives them as the store has them or will record them; the store is then not asked.
class GroupItemAutoSelector
{
public:
    using Facts = QHash<QString, FileFacts>;

    enum AutoSelectRule {
        SelectNewest = 0,         // keeps the earliest date
        SelectOldest = 1,         // keeps the latest date
        SelectByFilename = 2,     // keeps the best file name
        SelectByPriority = 3,     // keeps the lowest folder priority (selectByPriority only)
        SelectHighResolution = 4, // keeps the smallest pixel count
        SelectLowResolution = 5,  // keeps the largest pixel count
        SelectHighQuality = 6,    // keeps the smallest byte size
        SelectLowQuality = 7,     // keeps the largest byte size
        SelectAll = 8,
        Deselect = 9
    };

    // Whether `rule` reads the files themselves (local pictures' headers) rather than what the
    // store or the cloud facade recorded: such work belongs on the reading pool.
    static bool readsFiles(int rule, const Nubilo* cloud);

    // The files to pre-select by `rule`; empty for 3, 9 and unknown rules.
    static QStringList autoSelect(const QStringList& files, int rule, Nubilo* cloud,
                                  bool isCloudScan, const Facts* facts = nullptr);
    // The files to pre-select by folder priority (rule 3).
    static QStringList selectByPriority(const QStringList& files,
                                        const QMap<QString, int>* priorityMap, Nubilo* cloud);
    // Applies a stored selection preference (duplicateSelectHint, selectionHint, selectDuplicate):
    // NoSelected (8) pre-selects nothing, 3 goes by `priorityMap`, any other value by autoSelect.
    static QStringList selectByHint(const QStringList& files, int hint,
                                    const QMap<QString, int>* priorityMap, Nubilo* cloud,
                                    bool isCloudScan = false, const Facts* facts = nullptr);
    // Selects every group (key, files) on the work pool (the reading pool for a rule that reads
    // the files) and writes the result into TFileData; blocks until done. An empty result
    // removes the group's selection.
    static void autoSelectAllEx(QList<std::pair<QString, QStringList>>& groups, AutoSelectRule rule,
                                Nubilo* cloud, bool isCloudScan = false);
    // What autoSelectAllEx writes, without writing it: (key, files) per group, in group order.
    // `priorities` serves rule 3. Ends early, with what it has, once `stop` says so.
    using Selections = QList<std::pair<QString, QStringList>>;
    static Selections selectionsFor(const QList<std::pair<QString, QStringList>>& groups,
                                    AutoSelectRule rule, const QMap<QString, int>& priorities,
                                    Nubilo* cloud, bool isCloudScan,
                                    const std::function<bool()>& stop = {});
    // Writes selections into TFileData: an empty one removes the group's selection.
    static void storeSelections(const Selections& selections);

    // By the date the window shows: a local file's last change, a cloud file's "createdTime".
    static QStringList selectByDate(const QStringList& files, Nubilo* cloud, bool newest,
                                    const Facts* facts = nullptr);
    static QStringList selectBySize(const QStringList& files, Nubilo* cloud, bool largest,
                                    const Facts* facts = nullptr);
    static QStringList selectByResolution(const QStringList& files, Nubilo* cloud, bool largest);
    static QStringList selectByFilename(const QStringList& files, Nubilo* cloud);

    // 100 less the marks of copy-like words and numbered-copy suffixes in the name (and, for
    // local files, in the folder path).
    static int fileNameScore(Nubilo* cloud, const QString& path);

    // True when the cloud file of the placeholder path is flagged as a similar image.
    static bool isSimilarCloudFile(Nubilo* cloud, const QString& path);
};
