#pragma once

#include "NubiloExport.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

struct CloudFileInfo;

// What a cloud scan needs of the user's preferences, in the library's units. One record per
// process, written by the setters before a scan and read by the workers during it.
class NUBILO_EXPORT CloudScanSettings
{
public:
    static constexpr qint64 defaultMaxSize = Q_INT64_C(100000) * 1048576;

    qint64 minSize = 0;
    // No configuration means no upper limit, not "drop every file".
    qint64 maxSize = defaultMaxSize;
    int scanFileType = 0; // 0: keep only onlyTypes; other: drop ignoredTypes
    QSet<QString> ignoredIds;
    QStringList onlyTypes;
    QStringList ignoredTypes;
    bool hasSimilar = false;
    int algorithmHint = 0;
    double similarity = 0.5;
    bool isAddFeatures = false;
    double features = 0.4;
    bool isImageType = false;
    bool isImageSize = false;
    int imageMinSize = 4;

    static CloudScanSettings& instance();

    // The common configuration object: size limits, type lists and the ignore list.
    void setCommonConfig(const QJsonObject& obj);
    // The similar-images configuration object.
    void setSimilarConfig(const QJsonObject& obj);

    // The user asked to ignore this file (by the id the program shows or the provider's own).
    bool isIgnored(const CloudFileInfo& file) const;
    // Size and type filters; a file without a suffix passes the type filter.
    bool passesFilters(const CloudFileInfo& file) const;
};
