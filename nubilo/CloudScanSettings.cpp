/*
 * Turns the program's JSON configuration objects into the process-wide CloudScanSettings record.
 * For each listed file it answers whether the file is ignored and whether it passes the size and
 * type filters. The setters convert units and clamp values as they store them, so the checks read
 * only byte counts and lists.
 */
#include "CloudScanSettings.h"

#include "CloudFileInfo.h"

#include <QJsonArray>
#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QStringList stringList(const QJsonValue& value)
{
    QStringList result;
    const QJsonArray array = value.toArray();
    for (const QJsonValue& item : array)
        result.append(item.toString());
    return result;
}

double percent(const QJsonValue& value)
{
    // The division runs in float. 50 gives 0.5, a missing value gives 0, and 70 gives the float
    // nearest 0.7 widened to double.
    return double(float(value.toDouble()) / 100.0f);
}

// A double of any size becomes a 64-bit count without undefined behaviour.
qint64 truncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    // 9.0e18 lies below the largest qint64 (about 9.22e18), so the clamped value always converts.
    // 3.9 gives 3 and -3.9 gives -3.
    constexpr double limit = 9.0e18;
    return qint64(std::trunc(std::clamp(value, -limit, limit)));
}

qint64 scaled(qint64 value, qint64 factor)
{
    qint64 result = 0;
    // The result saturates instead of wrapping. A MaxFileSize of 1e13 MiB times 1048576 exceeds
    // qint64, so it becomes the largest qint64.
    if (__builtin_mul_overflow(value, factor, &result))
        return value < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return result;
}

bool containsNoCase(const QStringList& list, const QString& text)
{
    return list.contains(text, Qt::CaseInsensitive);
}

} // namespace

CloudScanSettings& CloudScanSettings::instance()
{
    static CloudScanSettings settings;
    return settings;
}

void CloudScanSettings::setCommonConfig(const QJsonObject& obj)
{
    // MinFileSize is in KiB and MaxFileSize in MiB. A MinFileSize of 10 gives 10240 bytes, and a
    // missing MaxFileSize gives 100000 MiB, which equals defaultMaxSize.
    minSize = scaled(truncated(obj.value(QLatin1String("MinFileSize")).toDouble(0)), 1024);
    maxSize = scaled(truncated(obj.value(QLatin1String("MaxFileSize")).toDouble(100000)), 1048576);
    scanFileType = obj.value(QLatin1String("ScanFileType")).toInt(0);

    // Rebuilt each time: an entry the user removed must stop hiding its file.
    ignoredIds.clear();
    for (const QString& entry : stringList(obj.value(QLatin1String("IgnorePathFile")))) {
        // Only the second colon-separated field is kept: "a:b:c" adds "b", and an entry without a
        // colon adds nothing.
        const QStringList parts = entry.split(QLatin1Char(':'));
        if (parts.size() >= 2)
            ignoredIds.insert(parts.at(1));
    }

    ignoredTypes = stringList(obj.value(QLatin1String("IgnoreFileType")));
    onlyTypes = stringList(obj.value(QLatin1String("OnlyFileType")));
    if (scanFileType != 0)
        onlyTypes.clear();
    else
        ignoredTypes.clear();
}

void CloudScanSettings::setSimilarConfig(const QJsonObject& obj)
{
    hasSimilar = obj.value(QLatin1String("hasSimilar")).toBool(false);
    algorithmHint = obj.value(QLatin1String("algorithmHint")).toInt(0);
    if (algorithmHint < 0 || algorithmHint > 2)
        algorithmHint = 0;
    similarity = percent(obj.value(QLatin1String("SimilarityValue")));
    features = percent(obj.value(QLatin1String("FeaturesValue")));
    isAddFeatures = obj.value(QLatin1String("isAddFeatures")).toBool(false);
    isImageType = obj.value(QLatin1String("isImageType")).toBool(false);
    isImageSize = obj.value(QLatin1String("isImageSize")).toBool(false);
    imageMinSize = obj.value(QLatin1String("imageMinSize")).toInt(0);
    if (imageMinSize > 10)
        imageMinSize = 4;
}

bool CloudScanSettings::isIgnored(const CloudFileInfo& file) const
{
    // rawId is checked only when present, so an empty ignore entry cannot match every file that
    // lacks a rawId.
    return ignoredIds.contains(file.id) ||
           (!file.rawId.isEmpty() && ignoredIds.contains(file.rawId));
}

bool CloudScanSettings::passesFilters(const CloudFileInfo& file) const
{
    // Both bounds are inclusive: with minSize 10240, a file of exactly 10240 bytes passes.
    if (file.size < minSize || file.size > maxSize)
        return false;
    if (file.mimeType.isEmpty())
        return true;
    // Type names compare case-insensitively, so "jpg" in a list matches a mimeType of "JPG".
    if (scanFileType != 0)
        return ignoredTypes.isEmpty() || !containsNoCase(ignoredTypes, file.mimeType);
    return onlyTypes.isEmpty() || containsNoCase(onlyTypes, file.mimeType);
}
