/*
 * Turns cloud type numbers into provider names and icon paths, and turns the token file names of
 * the account folder into a short list of accounts without duplicates. fileNames gives the names
 * newest first and parse keeps that order, so the spelling it keeps and the cut at maxListed both
 * favour the newest files.
 */
#include "CloudAccountFiles.h"

#include <QDir>

#include <algorithm>

QString CloudAccountFiles::providerName(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("Google Drive");
    case 2:
        return QStringLiteral("Dropbox");
    case 5:
        return QStringLiteral("Google Photos");
    case 7:
        return QStringLiteral("OneDrive");
    default:
        return {};
    }
}

QString CloudAccountFiles::iconOf(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral(":/resource/googledrive.png");
    case 2:
        return QStringLiteral(":/resource/dropbox.png");
    case 5:
        return QStringLiteral(":/resource/google_photos.png");
    case 7:
        return QStringLiteral(":/resource/onedrive.png");
    default:
        return {};
    }
}

bool CloudAccountFiles::isProviderName(const QString& text)
{
    for (int type : {1, 2, 5, 7})
        if (text == providerName(type))
            return true;
    return false;
}

bool CloudAccountFiles::sameAccount(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QList<CloudAccountFiles::Entry> CloudAccountFiles::parse(const QStringList& fileNames)
{
    QList<Entry> entries;
    for (const QString& name : fileNames) {
        const QStringList parts = name.split(QLatin1Char('_'), Qt::KeepEmptyParts);
        if (parts.size() != 2 || !parts.at(0).contains(QLatin1Char('@')))
            continue;
        bool ok = false;
        const int type = parts.at(1).toInt(&ok, 10);
        // toInt fails on "2x" or on an empty part, and a number without an icon, such as 3, is
        // dropped too.
        if (!ok || iconOf(type).isEmpty())
            continue;
        // One account signed in under two spellings is listed once, as the newest spells it.
        const bool listed = std::any_of(entries.cbegin(), entries.cend(), [&](const Entry& entry) {
            return entry.type == type && sameAccount(entry.account, parts.at(0));
        });
        if (listed)
            continue;
        entries.append({parts.at(0), type});
        // The loop stops at the fifth accepted entry; skipped and duplicate names do not count
        // towards it.
        if (entries.size() == maxListed)
            break;
    }
    return entries;
}

QStringList CloudAccountFiles::fileNames(const QString& accountFolder)
{
    const QDir folder(accountFolder);
    if (!folder.exists())
        return {};
    // QDir::Time sorts by modification time, newest first; a missing folder gives an empty list.
    return folder.entryList(QDir::Files, QDir::Time);
}
