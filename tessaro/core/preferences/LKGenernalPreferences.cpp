/*
 * Copies and serialises the similar-image preferences. The copy constructor builds a fresh
 * parentless QObject and fills it through assignFrom. toJson turns the same eleven values into the
 * object a scan receives.
 */
#include "LKGenernalPreferences.h"

// QObject cannot be copied, so the base is built new and only the plain members are taken over.
LKGenernalPreferences::LKGenernalPreferences(const LKGenernalPreferences& other) : QObject()
{
    assignFrom(&other);
}

void LKGenernalPreferences::assignFrom(const LKGenernalPreferences* from)
{
    // A null source also returns with nothing changed.
    if (!from || from == this)
        return;
    hasSimilar = from->hasSimilar;
    SimilarityValue = from->SimilarityValue;
    FeaturesValue = from->FeaturesValue;
    selectedSimilar = from->selectedSimilar;
    scanPriority = from->scanPriority;
    selectionHint = from->selectionHint;
    algorithmHint = from->algorithmHint;
    isAddFeatures = from->isAddFeatures;
    isImageType = from->isImageType;
    isImageSize = from->isImageSize;
    imageMinSize = from->imageMinSize;
}

QJsonObject LKGenernalPreferences::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("hasSimilar"), hasSimilar);
    // JSON numbers are doubles, so the whole-number thresholds pass through exactly; 55 is written
    // as 55.
    json.insert(QStringLiteral("SimilarityValue"), static_cast<double>(SimilarityValue));
    json.insert(QStringLiteral("FeaturesValue"), static_cast<double>(FeaturesValue));
    json.insert(QStringLiteral("selectedSimilar"), selectedSimilar);
    // Enumerations go out as their integer values, so scanResult is written as 1.
    json.insert(QStringLiteral("scanPriority"), static_cast<int>(scanPriority));
    json.insert(QStringLiteral("selectionHint"), static_cast<int>(selectionHint));
    json.insert(QStringLiteral("algorithmHint"), static_cast<int>(algorithmHint));
    json.insert(QStringLiteral("isAddFeatures"), isAddFeatures);
    json.insert(QStringLiteral("isImageType"), isImageType);
    json.insert(QStringLiteral("isImageSize"), isImageSize);
    json.insert(QStringLiteral("imageMinSize"), imageMinSize);
    return json;
}
