#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

// Preferences of the "General" page: what a scan skips and how files are removed (INI group
// "Common"). Properties are saved and loaded in declaration order.
class LKIgnoreListPreferences : public QObject
{
    Q_OBJECT
public:
    enum LKRemovalMethod : int { moveToTrash = 0, removePermanently = 1, moveToFolder = 2 };
    Q_ENUM(LKRemovalMethod)

private:
    Q_PROPERTY(int ThreadCount MEMBER ThreadCount)
    Q_PROPERTY(LKRemovalMethod RemovealMethod MEMBER RemovealMethod)
    Q_PROPERTY(qulonglong MaxFileSize MEMBER MaxFileSize)
    Q_PROPERTY(qulonglong MinFileSize MEMBER MinFileSize)
    Q_PROPERTY(QString TrashFolder MEMBER TrashFolder)
    Q_PROPERTY(QStringList IgnorePathFile MEMBER IgnorePathFile)
    Q_PROPERTY(QStringList IgnoreFileType MEMBER IgnoreFileType)
    Q_PROPERTY(QStringList OnlyFileType MEMBER OnlyFileType)
    Q_PROPERTY(bool HideSystemFile MEMBER HideSystemFile)
    Q_PROPERTY(int ScanFileType MEMBER ScanFileType)
    Q_PROPERTY(QString OpenFolder MEMBER OpenFolder)
    Q_PROPERTY(QString SaveFolder MEMBER SaveFolder)
    Q_PROPERTY(int deleteException MEMBER deleteException)

public:
    LKIgnoreListPreferences();

    int ThreadCount = 2;
    LKRemovalMethod RemovealMethod = moveToTrash;
    qulonglong MaxFileSize = 100000; // MB
    qulonglong MinFileSize = 0;      // KB
    QString TrashFolder;
    QStringList IgnorePathFile;
    QStringList IgnoreFileType;
    QStringList OnlyFileType;
    bool HideSystemFile = true;
    int ScanFileType = 0; // 0: only OnlyFileType, 1: all but IgnoreFileType
    QString OpenFolder;
    QString SaveFolder;
    int deleteException = 0; // 1 while a deletion is under way

    // Not stored in the file.
    bool IgnoreBundle = false;

    // Back to the defaults, except the lists, the folders and the deletion marker.
    void reset();
    // Copies every value but OpenFolder, SaveFolder and deleteException.
    LKIgnoreListPreferences* copyFrom(const LKIgnoreListPreferences* from);
    void addIgnorePaths(const QStringList& paths);

    // The common configuration object of a scan.
    QJsonObject toJson() const;
};
