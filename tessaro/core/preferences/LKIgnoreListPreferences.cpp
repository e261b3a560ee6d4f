/*
 * Gives the "General" page values their defaults, copies them between objects, grows the ignore
 * list and builds the JSON object a scan receives. The constructor runs reset, so a new object
 * holds the same values that reset restores.
 */
#include "LKIgnoreListPreferences.h"

#include <QJsonArray>
#include <QThread>
#include <algorithm>

LKIgnoreListPreferences::LKIgnoreListPreferences()
{
    reset();
}

void LKIgnoreListPreferences::reset()
{
    // At least two threads, even where Qt reports a single core.
    ThreadCount = std::max(2, QThread::idealThreadCount());
    RemovealMethod = moveToTrash;
    MaxFileSize = 100000;
    MinFileSize = 0;
    ScanFileType = 0;
    HideSystemFile = true;
    IgnoreBundle = false;
}

LKIgnoreListPreferences* LKIgnoreListPreferences::copyFrom(const LKIgnoreListPreferences* from)
{
    // A null source or this object itself changes nothing, and this is returned in every case.
    if (from && from != this) {
        ThreadCount = from->ThreadCount;
        RemovealMethod = from->RemovealMethod;
        MaxFileSize = from->MaxFileSize;
        MinFileSize = from->MinFileSize;
        TrashFolder = from->TrashFolder;
        IgnorePathFile = from->IgnorePathFile;
        IgnoreFileType = from->IgnoreFileType;
        OnlyFileType = from->OnlyFileType;
        HideSystemFile = from->HideSystemFile;
        ScanFileType = from->ScanFileType;
        IgnoreBundle = from->IgnoreBundle;
    }
    return this;
}

void LKIgnoreListPreferences::addIgnorePaths(const QStringList& paths)
{
    // Paths are appended as given, with no check for duplicates; a folder added twice shows twice
    // in the list.
    IgnorePathFile.append(paths);
}

QJsonObject LKIgnoreListPreferences::toJson() const
{
    QJsonObject json;
    // The sizes go out as doubles, in the units they are stored in: MaxFileSize in MB, MinFileSize
    // in KB.
    json.insert(QStringLiteral("MaxFileSize"), static_cast<double>(MaxFileSize));
    json.insert(QStringLiteral("MinFileSize"), static_cast<double>(MinFileSize));
    // The key differs from the property name: HideSystemFile is sent as IgnoreSystemHidden.
    json.insert(QStringLiteral("IgnoreSystemHidden"), HideSystemFile);
    json.insert(QStringLiteral("IgnoreBundle"), IgnoreBundle);
    json.insert(QStringLiteral("ScanFileType"), ScanFileType);
    json.insert(QStringLiteral("ThreadCount"), ThreadCount);
    json.insert(QStringLiteral("TrashFolder"), TrashFolder);
    // The folders are sent even though copyFrom does not take them over.
    json.insert(QStringLiteral("OpenFolder"), OpenFolder);
    json.insert(QStringLiteral("SaveFolder"), SaveFolder);
    json.insert(QStringLiteral("IgnorePathFile"), QJsonArray::fromStringList(IgnorePathFile));
    json.insert(QStringLiteral("IgnoreFileType"), QJsonArray::fromStringList(IgnoreFileType));
    json.insert(QStringLiteral("OnlyFileType"), QJsonArray::fromStringList(OnlyFileType));
    return json;
}
