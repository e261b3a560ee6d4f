#pragma once

#include "CloudFileInfo.h"
#include "NubiloExport.h"
#include "SimilarGroup.h"

#include <QHash>
#include <QList>
#include <QString>

// Folds the similar groups of a cloud scan into its duplicate groups: each similar group takes
// in the duplicate groups of its members, every copy carrying its picture's similarity, and is
// kept under the content key of its most similar file. A file ends in one group at most, and a
// group whose leader an earlier group took is left out.
class NUBILO_EXPORT SimilarGroupMerge
{
public:
    // files: the scan's records (similarValue and similar are set here); filesById: id ->
    // position in files; groupsByKey: content key -> positions, the duplicate groups.
    static void merge(QList<CloudFileInfo>& files, const QHash<QString, qsizetype>& filesById,
                      QHash<QString, QList<qsizetype>>& groupsByKey,
                      const QList<SimilarGroup>& groups);
};
