#pragma once

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>

// Folder path -> priority number; the larger the number, the sooner its copies are removed.
using LKPriorityMap = QMap<QString, qint32>;

// Preferences of the "Duplicate files" page (INI group "Duplicate_files" and the top-level
// group "map"). Properties are saved and loaded in declaration order.
class LKSelectionPreferences : public QObject
{
    Q_OBJECT
public:
    // A fixed underlying type: a value read from a hand-edited file is never undefined.
    enum LKScanMethod : int { scanContent = 0, scanName = 1, scanAllContent = 2 };
    Q_ENUM(LKScanMethod)

    // 0 to 7 are the numbers of the automatic selection rules; 8 means no pre-selection.
    enum LKSelectionHint : int {
        selectNewest = 0,
        selectOldest = 1,
        autoSelect = 2,
        selectPriority = 3,
        selectHighResolution = 4,
        selectLowResolution = 5,
        selectHighQuality = 6,
        selectLowQuality = 7,
        NoSelected = 8
    };
    Q_ENUM(LKSelectionHint)

    enum LKAlgorithmsHint : int { rbSmart = 0, rbHistogram = 1, rbPhash = 2 };
    Q_ENUM(LKAlgorithmsHint)

private:
    Q_PROPERTY(LKScanMethod scanMethod MEMBER scanMethod)
    Q_PROPERTY(LKSelectionHint selectDuplicate MEMBER selectDuplicate)
    Q_PROPERTY(LKPriorityMap mapPriority MEMBER mapPriority)
    Q_PROPERTY(bool scanDupDirectory MEMBER scanDupDirectory)

public:
    LKSelectionPreferences() = default;

    LKScanMethod scanMethod = scanContent;
    LKSelectionHint selectDuplicate = autoSelect;
    LKPriorityMap mapPriority;
    bool scanDupDirectory = false;

    // Not stored in the file.
    int similarSelectHint = autoSelect;

    LKSelectionPreferences* copyFrom(const LKSelectionPreferences* from);

    // The number stored for exactly this folder text; 0 when absent.
    int priorityOf(const QString& folder) const;
    bool hasPriority(int number) const;
    // The largest number in the map plus 1; 1 for an empty map.
    int nextPriority() const;

    // The duplication configuration object of a scan.
    QJsonObject toJson() const;
};
