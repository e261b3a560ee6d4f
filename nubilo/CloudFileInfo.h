#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// One listed cloud file or folder. Stays inside the cloud library: the program reads its
// fields by name through Nubilo::getCFP.
struct CloudFileInfo
{
    QString id;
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

    // The field of that exact name; an invalid value for any other name.
    QVariant property(const QString& propertyName) const;
    // A record from field name -> value; names that are no field are ignored.
    static CloudFileInfo fromVariantMap(const QVariantMap& fields);
};

Q_DECLARE_METATYPE(CloudFileInfo)
