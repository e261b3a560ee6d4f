/*
 * Folds the similar groups, in their given order, into the duplicate groups keyed by content. Each
 * group whose leader is still free marks its members and all their copies with the member's
 * similarity. It then removes the members' duplicate groups from groupsByKey and inserts one list
 * of all those positions, most similar first. The placed set carries state across groups, so a
 * later group skips every file an earlier one took.
 */
#include "SimilarGroupMerge.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

void SimilarGroupMerge::merge(QList<CloudFileInfo>& files,
                              const QHash<QString, qsizetype>& filesById,
                              QHash<QString, QList<qsizetype>>& groupsByKey,
                              const QList<SimilarGroup>& groups)
{
    // Files already in an earlier merged group: a later group leaves them there, or one file
    // could be kept in one group and selected for removal in another.
    QSet<qsizetype> placed;
    // A value of 100 is taken as the same picture, so similar stays false; for example, 92 marks
    // the file as similar.
    const auto mark = [&files](qsizetype position, int value) {
        files[position].similarValue = value;
        files[position].similar = value != 100;
    };
    for (const SimilarGroup& group : groups) {
        // The members' figures compare them with the leader: without it they mean nothing, and
        // marking copies of one picture as similar would drop their selection.
        if (!group.items.isEmpty()) {
            // Members are found by the file's base name: "dir/a.b.jpg" gives "a.b", since only the
            // last suffix is dropped.
            const auto leader =
                filesById.constFind(QFileInfo(group.items.first().path).completeBaseName());
            if (leader != filesById.cend() && placed.contains(*leader))
                continue;
        }
        QList<QString> keys;
        QSet<QString> keySet;
        QList<qsizetype> own;
        QSet<qsizetype> ownSet;
        for (const WebImageData& item : group.items) {
            const auto found = filesById.constFind(QFileInfo(item.path).completeBaseName());
            // Members that are not in the scan, or that an earlier group took, are skipped and are
            // not marked.
            if (found == filesById.cend() || placed.contains(*found))
                continue;
            const qsizetype position = *found;
            mark(position, item.value);
            if (!ownSet.contains(position)) {
                ownSet.insert(position);
                own.append(position);
            }
            const QString key = files.at(position).groupKey();
            const auto copies = groupsByKey.constFind(key);
            if (copies == groupsByKey.cend())
                continue;
            if (!keySet.contains(key)) {
                keySet.insert(key);
                keys.append(key);
            }
            for (const qsizetype copy : *copies)
                mark(copy, item.value);
        }

        QList<qsizetype> merged;
        QSet<qsizetype> inList;
        const auto add = [&](qsizetype position) {
            if (inList.contains(position))
                return;
            inList.insert(position);
            merged.append(position);
        };
        for (const QString& key : std::as_const(keys)) {
            for (const qsizetype position : groupsByKey.value(key))
                add(position);
            // Each absorbed duplicate group leaves groupsByKey, so its files are listed only under
            // the merged group.
            groupsByKey.remove(key);
        }
        for (const qsizetype position : std::as_const(own))
            add(position);
        // A stable sort keeps the order of collection among equal values; the first position is
        // the most similar file.
        std::stable_sort(merged.begin(), merged.end(), [&files](qsizetype a, qsizetype b) {
            return files.at(a).similarValue > files.at(b).similarValue;
        });
        if (merged.isEmpty())
            continue;
        placed.unite(inList);
        // The merged list is stored under its first file's key, replacing any entry still under
        // that key.
        groupsByKey.insert(files.at(merged.first()).groupKey(), merged);
    }
}
