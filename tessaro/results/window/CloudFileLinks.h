#pragma once

#include <QString>
#include <QUrl>

// What the result window makes of a cloud file's placeholder path and the addresses the
// provider hands out for it.
class CloudFileLinks
{
public:
    // The cloud id a placeholder path in the download folder stands for.
    static QString idOf(const QString& placeholder);
    // The ignore-list entry of a cloud file: "account:id:cloudPath".
    static QString ignoreEntry(const QString& account, const QString& placeholder,
                               const QString& cloudPath);
    // The address to open for a web link from the provider: https with a host only, else an
    // empty address.
    static QUrl webPage(const QString& link);
};
