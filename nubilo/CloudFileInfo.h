#pragma once

#include "NubiloExport.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// One listed cloud file or folder. Stays inside the cloud library: the program reads its
// fields by name through Nubilo::getCFP.
struct NUBILO_EXPORT CloudFileInfo
{
    QString id; // safe as a file name; see safeRecordId
    QString name;
    QString mimeType; // the suffix of the name
    QString parentId;
    QString md5; // the provider's content key
    QString thumbnail;
    int width = 0;
    int height = 0;
    int similarValue = 100;
    bool similar = false;
    qint64 size = 0;
    QString createdTime;
    QString webContentLink;
    QString webViewLink;
    QString cloudPath;
    // The id as the provider sent it, for requests; not a property the program reads.
    QString rawId;
    // The version of the file the listing saw (OneDrive's eTag, Dropbox's rev): a deletion goes
    // only while the file is still that version. Empty when the provider gave none.
    QString version;

    // The field of that exact name; an invalid value for any other name.
    QVariant property(const QString& propertyName) const;
    // A record from field name -> value ("rawId" and "version" too; rawId defaults to the id);
    // names that are no field are ignored.
    static CloudFileInfo fromVariantMap(const QVariantMap& fields);

    // The key files are grouped by. A file the provider gave no content hash gets a key of its
    // own: equal names or folders say nothing about equal content.
    QString groupKey() const;

    // Record ids name the thumbnail and placeholder files, so they must be one plain file-name
    // component without a dot: a candidate that is not becomes "x-" and the MD5 of the raw id.
    static QString safeRecordId(const QString& candidate, const QString& rawId);
    // The text after the last dot when it is a plain suffix, else empty.
    static QString suffixOf(const QString& name);
};

// Only implicitly shared members: an array of records may grow by moving bytes.
Q_DECLARE_TYPEINFO(CloudFileInfo, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(CloudFileInfo)
