/*
 * Holds the "Duplicate files" choices and the folder priority map, and turns them into the JSON
 * object a scan is given. The priority helpers read mapPriority only: priorityOf looks up one
 * folder, hasPriority searches the numbers, and nextPriority gives the number for a newly added
 * folder.
 */
#include "LKSelectionPreferences.h"

#include <algorithm>

LKSelectionPreferences* LKSelectionPreferences::copyFrom(const LKSelectionPreferences* from)
{
    // Copying from itself or from null is skipped, so the holder stays as it was.
    if (from && from != this) {
        scanMethod = from->scanMethod;
        selectDuplicate = from->selectDuplicate;
        mapPriority = from->mapPriority;
        scanDupDirectory = from->scanDupDirectory;
        similarSelectHint = from->similarSelectHint;
    }
    return this;
}

int LKSelectionPreferences::priorityOf(const QString& folder) const
{
    return mapPriority.value(folder, 0);
}

bool LKSelectionPreferences::hasPriority(int number) const
{
    // A linear search over the values, since the map is keyed by folder and not by number.
    return std::find(mapPriority.cbegin(), mapPriority.cend(), number) != mapPriority.cend();
}

int LKSelectionPreferences::nextPriority() const
{
    if (mapPriority.isEmpty())
        return 1;
    // For numbers {3, 7} the result is 8; for {-5} it is -4, because any integer can be typed into
    // the table.
    return *std::max_element(mapPriority.cbegin(), mapPriority.cend()) + 1;
}

QJsonObject LKSelectionPreferences::toJson() const
{
    QJsonObject priorities;
    for (auto it = mapPriority.cbegin(); it != mapPriority.cend(); ++it)
        priorities.insert(it.key(), it.value());
    QJsonObject json;
    json.insert(QStringLiteral("scanMethod"), static_cast<int>(scanMethod));
    json.insert(QStringLiteral("duplicateSelectHint"), static_cast<int>(selectDuplicate));
    // similarSelectHint reaches the scan through the JSON even though it is not stored in the
    // file. The member selectDuplicate goes out under the key "duplicateSelectHint".
    json.insert(QStringLiteral("similarSelectHint"), similarSelectHint);
    json.insert(QStringLiteral("scanDupDirectory"), scanDupDirectory);
    json.insert(QStringLiteral("mapPriority"), priorities);
    return json;
}
