#pragma once

#include "LKSelectionPreferences.h"

#include <QJsonObject>
#include <QObject>

// Preferences of the "Similar images" page (INI group "Similar_images"). Properties are saved
// and loaded in declaration order.
class LKGenernalPreferences : public QObject
{
    Q_OBJECT
public:
    enum LKScanPriority : int { scanSpeed = 0, scanResult = 1, scanCustom = 2 };
    Q_ENUM(LKScanPriority)

private:
    Q_PROPERTY(bool hasSimilar MEMBER hasSimilar)
    Q_PROPERTY(int SimilarityValue READ similarityPercent WRITE setSimilarityPercent)
    Q_PROPERTY(int FeaturesValue READ featuresPercent WRITE setFeaturesPercent)
    Q_PROPERTY(bool selectedSimilar MEMBER selectedSimilar)
    Q_PROPERTY(LKScanPriority scanPriority MEMBER scanPriority)
    Q_PROPERTY(LKSelectionPreferences::LKSelectionHint selectionHint MEMBER selectionHint)
    Q_PROPERTY(LKSelectionPreferences::LKAlgorithmsHint algorithmHint MEMBER algorithmHint)
    Q_PROPERTY(bool isAddFeatures MEMBER isAddFeatures)
    Q_PROPERTY(bool isImageType MEMBER isImageType)
    Q_PROPERTY(bool isImageSize MEMBER isImageSize)
    Q_PROPERTY(int imageMinSize MEMBER imageMinSize)

public:
    LKGenernalPreferences() = default;
    // A new parentless object with the same values.
    LKGenernalPreferences(const LKGenernalPreferences& other);
    // Copies every value of `from` (nothing happens when it is this object).
    void assignFrom(const LKGenernalPreferences* from);

    bool hasSimilar = true;
    float SimilarityValue = 55; // percent, always whole
    float FeaturesValue = 50;   // percent, always whole
    bool selectedSimilar = false;
    LKScanPriority scanPriority = scanResult;
    LKSelectionPreferences::LKSelectionHint selectionHint = LKSelectionPreferences::autoSelect;
    LKSelectionPreferences::LKAlgorithmsHint algorithmHint = LKSelectionPreferences::rbSmart;
    bool isAddFeatures = true;
    bool isImageType = true;
    bool isImageSize = true;
    int imageMinSize = 4;

    // The thresholds as the int properties show them (truncated).
    int similarityPercent() const { return static_cast<int>(SimilarityValue); }
    void setSimilarityPercent(int percent) { SimilarityValue = static_cast<float>(percent); }
    int featuresPercent() const { return static_cast<int>(FeaturesValue); }
    void setFeaturesPercent(int percent) { FeaturesValue = static_cast<float>(percent); }

    // The similar configuration object of a scan.
    QJsonObject toJson() const;
};
