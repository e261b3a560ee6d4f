#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One folder shown by the cloud folder picker.
struct CloudFolderInfo
{
    QString id; // the provider's folder id, as listed
    QString name;
    QString parentId;
};

Q_DECLARE_METATYPE(CloudFolderInfo)
