#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <opencv2/core.hpp>

// One decoded thumbnail of the similar-image stage. Stays inside the cloud library.
struct WebImageData
{
    QString path;    // the thumbnail; its completeBaseName is the cloud file id
    cv::Mat feature; // hash or histogram; empty once the picture no longer leads a group
    int value = 0;   // similarity to its group's leader in percent, 100 for a leader
    int width = 0;
    int height = 0;
    QString mimeType;
};

Q_DECLARE_METATYPE(WebImageData)
