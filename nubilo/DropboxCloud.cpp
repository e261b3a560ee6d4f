/*
 * Adapts the Dropbox API to BaseCloud: builds the authorization URL, refreshes tokens, names the
 * list and delete endpoints, and parses list_folder pages into CloudFileInfo records. Both parsers
 * clear their outputs, read the page through readListingPage, take the cursor from readCursor, and
 * sort each entry with kindOf. The files parser fills file fields and also returns folders. The
 * folders parser keeps only folders, under their raw ids.
 */
#include "DropboxCloud.h"

#include "CloudEndpoints.h"
#include "CloudLog.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace {

// The cursor of the next page: none when the page says no more follows. False when it does
// not say whether more follows, or says so without a cursor to go on with: taken for the last
// page, it would end the listing as if complete.
bool readCursor(const QJsonObject& page, QString& cursor)
{
    // The cursor is cleared first, so each false return and the last page leave it empty. has_more
    // false gives true with no cursor; has_more true with cursor "abc" gives true and "abc".
    cursor.clear();
    const QJsonValue more = page.value(QLatin1String("has_more"));
    const QJsonValue next = page.value(QLatin1String("cursor"));
    if (!more.isBool()) {
        cloudLog(QStringLiteral("Dropbox: a page that does not say whether more follows"));
        return false;
    }
    if (!more.toBool())
        return true;
    if (!next.isString() || next.toString().isEmpty()) {
        cloudLog(QStringLiteral("Dropbox: a page that says more follows without a cursor"));
        return false;
    }
    cursor = next.toString();
    return true;
}

enum class Entry { File, Folder, Deleted, Unreadable };

// A deleted entry names no file to list; anything that is no file or folder with an id and a
// name is left out and counted.
Entry kindOf(const QJsonValue& value)
{
    const QString tag = value.toObject().value(QLatin1String(".tag")).toString();
    // This is tested before the entry check, so a deleted entry is skipped whatever fields it
    // lacks, and is never counted as left out.
    if (tag == QLatin1String("deleted"))
        return Entry::Deleted;
    if (!BaseCloud::isEntry(value))
        return Entry::Unreadable;
    if (tag == QLatin1String("file"))
        return Entry::File;
    // A tag other than file or folder counts as unreadable, even when the entry passes the check.
    return tag == QLatin1String("folder") ? Entry::Folder : Entry::Unreadable;
}

} // namespace

DropboxCloud::DropboxCloud(QObject* parent) : BaseCloud(parent) {}

QString DropboxCloud::recordId(const QString& entryId)
{
    QString stripped = entryId;
    // remove drops every occurrence, not only a leading one. "id:abc" becomes "abc-" plus the MD5
    // hex of "abc", 36 characters, which safeRecordId keeps. A stripped id with a character
    // outside its pattern becomes "x-" plus the MD5 of the full entry id.
    stripped.remove(QStringLiteral("id:"));
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(stripped.toUtf8(), QCryptographicHash::Md5).toHex());
    return CloudFileInfo::safeRecordId(QStringLiteral("%1-%2").arg(stripped, hash), entryId);
}

QString DropboxCloud::requestPath(const CloudFileInfo& file)
{
    // Ids with the "id:" prefix are sent as they are; any other record is addressed by its path.
    if (file.rawId.startsWith(QLatin1String("id:")))
        return file.rawId;
    return file.cloudPath;
}

QUrl DropboxCloud::authorizationUrl() const
{
    const CloudEndpoints endpoints = CloudEndpoints::current();
    QUrl url = endpoints.dropboxAuthorizeUrl();
    // token_access_type offline asks Dropbox for a refresh token, which exchangeRefresh later
    // uses.
    const QList<QPair<QString, QString>> items = {
        {QStringLiteral("client_id"), endpoints.dropboxAppKey},
        {QStringLiteral("redirect_uri"), endpoints.authNoticeUrl.toString()},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("token_access_type"), QStringLiteral("offline")},
        {QStringLiteral("state"), authState()},
    };
    // In StrictMode the query must already be validly percent-encoded; invalid text leaves the URL
    // invalid.
    url.setQuery(encodeQuery(items), QUrl::StrictMode);
    return url;
}

void DropboxCloud::openAuthorizationPage()
{
    openUrl(authorizationUrl());
}

bool DropboxCloud::exchangeRefresh(const QString& refreshToken, bool announce, int& status)
{
    const CloudEndpoints endpoints = CloudEndpoints::current();
    const QUrlQuery form = formOf({
        {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
        {QStringLiteral("refresh_token"), refreshToken},
        {QStringLiteral("client_id"), endpoints.dropboxAppKey},
        {QStringLiteral("client_secret"), endpoints.dropboxAppSecret},
    });
    // Dropbox keeps the refresh token it issued.
    return exchangeRefreshToken(endpoints.dropboxTokenUrl(), form, refreshToken,
                                defaultLifetimeSeconds, false, announce, status);
}

QUrl DropboxCloud::filesListUrl(const QString&, const QString&, int)
{
    // Every folder and page uses the same list_folder URL and the arguments are unused, so the
    // folder or cursor a request asks for is not carried in the URL.
    return CloudEndpoints::at(CloudEndpoints::current().dropboxFilesApi(),
                              QStringLiteral("list_folder"));
}

QUrl DropboxCloud::foldersListUrl(const QString& folderId, const QString& nextLink)
{
    return filesListUrl(folderId, nextLink, 0);
}

QUrl DropboxCloud::itemUrl(const QString&)
{
    // The same delete_v2 URL serves every item; the id is not part of it.
    return CloudEndpoints::at(CloudEndpoints::current().dropboxFilesApi(),
                              QStringLiteral("delete_v2"));
}

bool DropboxCloud::parseFilesPage(const QByteArray& reply, QString& cursor,
                                  QList<CloudFileInfo>& files, QList<CloudFileInfo>& folders,
                                  int& leftOut)
{
    // Outputs and leftOut are reset first, so a page that cannot be read returns false with
    // nothing in them.
    files.clear();
    folders.clear();
    leftOut = 0;
    QJsonObject page;
    QJsonArray entries;
    if (!readListingPage(reply, QLatin1String("entries"), page, entries, cursor))
        return false;
    // A bad cursor does not stop the entries being read: what the page holds is still returned,
    // and only the return value reports the cursor.
    const bool wayOn = readCursor(page, cursor);
    for (const QJsonValue& value : entries) {
        const Entry kind = kindOf(value);
        // Unreadable entries are counted and skipped; deleted ones are skipped without being
        // counted.
        if (kind == Entry::Unreadable)
            ++leftOut;
        if (kind != Entry::File && kind != Entry::Folder)
            continue;
        const QJsonObject entry = value.toObject();
        CloudFileInfo info;
        info.rawId = entry.value(QLatin1String("id")).toString();
        // The record id goes through recordId, while rawId keeps the provider's form for requests.
        info.id = recordId(info.rawId);
        info.name = entry.value(QLatin1String("name")).toString();
        info.size = entry.value(QLatin1String("size")).toInteger(0);
        // md5 takes Dropbox's content_hash text as is, and groupKey uses that text as the grouping
        // key.
        info.md5 = entry.value(QLatin1String("content_hash")).toString();
        info.createdTime = entry.value(QLatin1String("client_modified")).toString();
        if (kind == Entry::File) {
            info.version = entry.value(QLatin1String("rev")).toString();
            info.mimeType = CloudFileInfo::suffixOf(info.name);
            // path_display fills both thumbnail and cloudPath. requestPath falls back to cloudPath
            // for ids without the "id:" prefix.
            info.thumbnail = entry.value(QLatin1String("path_display")).toString();
            info.cloudPath = info.thumbnail;
            files.append(info);
        } else {
            folders.append(info);
        }
    }
    return wayOn;
}

bool DropboxCloud::parseFoldersPage(const QByteArray& reply, QString& cursor,
                                    QList<CloudFileInfo>& folders, int& leftOut)
{
    folders.clear();
    leftOut = 0;
    QJsonObject page;
    QJsonArray entries;
    if (!readListingPage(reply, QLatin1String("entries"), page, entries, cursor))
        return false;
    // Cursor handling matches the files parser. File entries are skipped here without counting;
    // only unreadable ones raise leftOut.
    const bool wayOn = readCursor(page, cursor);
    for (const QJsonValue& value : entries) {
        const Entry kind = kindOf(value);
        if (kind == Entry::Unreadable)
            ++leftOut;
        if (kind != Entry::Folder)
            continue;
        const QJsonObject entry = value.toObject();
        CloudFileInfo info;
        // The raw id: the listing request sends it back as the path.
        info.id = entry.value(QLatin1String("id")).toString();
        info.rawId = info.id;
        info.name = entry.value(QLatin1String("name")).toString();
        folders.append(info);
    }
    return wayOn;
}
