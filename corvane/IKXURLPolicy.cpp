/*
 * Judges addresses with Qt's URL parser and host-address parser. Redacts the parts of an address
 * that can carry credentials before it is logged.
 */
#include "IKXURLPolicy.h"

#include <QHostAddress>
#include <QUrl>

namespace Kolvex {

bool IKXURLPolicy::IsSecureOrLoopback(const std::string& text)
{
    const QUrl url(QString::fromStdString(text));
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString IKXURLPolicy::ForLog(const QUrl& url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace Kolvex
