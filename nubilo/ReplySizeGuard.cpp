#include "ReplySizeGuard.h"

#include <QNetworkReply>

namespace {

const char* const oversizedProperty = "oversized";

} // namespace

void ReplySizeGuard::watch(QNetworkReply* reply, qint64 maxBytes)
{
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxBytes](qint64 received, qint64 size) {
                         if (received > maxBytes || size > maxBytes) {
                             reply->setProperty(oversizedProperty, true);
                             reply->abort();
                         }
                     });
}

bool ReplySizeGuard::exceeded(const QNetworkReply* reply, qint64 maxBytes)
{
    // A fast server can deliver the whole answer before the progress guard sees it.
    return reply->property(oversizedProperty).toBool() || reply->bytesAvailable() > maxBytes;
}
