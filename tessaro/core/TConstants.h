#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Marks a similar-image entry: "<path>_simlar_<score>".
extern const QString similarMarker;

// Image suffixes the similar-image comparison never decodes.
extern const QStringList compareExcludedSuffixes;

enum FileCategory {
    CategoryImage = 1,
    CategoryDocument = 2,
    CategoryAudio = 3,
    CategoryVideo = 5,
    CategoryFolder = 6,
    CategoryOther = 7,
};

// Category id -> lower-case suffixes (ids 1, 2, 3 and 5).
extern const QHash<int, QStringList> fileCategoryMap;

// Feature keys of reportFeatureUsage().
extern const QString featureKeyAbnormalExit;
extern const QString featureKeyIncompleteScan;
