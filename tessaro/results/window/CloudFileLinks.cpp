#include "CloudFileLinks.h"

#include <QFileInfo>

QString CloudFileLinks::idOf(const QString& placeholder)
{
    return QFileInfo(placeholder).completeBaseName();
}

QString CloudFileLinks::ignoreEntry(const QString& account, const QString& placeholder,
                                    const QString& cloudPath)
{
    return QStringLiteral("%1:%2:%3").arg(account, idOf(placeholder), cloudPath);
}

QUrl CloudFileLinks::webPage(const QString& link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    // The link comes from the provider's answer: nothing but a web page may open from it.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return {};
    return url;
}
