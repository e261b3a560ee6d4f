/*
 * Builds Microsoft Graph addresses for listing a OneDrive and parses the pages that come back into
 * CloudFileInfo records. A listing starts at firstPageUrl. Each later page follows the
 * @odata.nextLink that readNextLink took from the page before, but only after isPagingLink and
 * continuesListing accept it: the link must sit at Graph's origin and name the same folder's
 * children path. Sign-in builds its authorization address from one CloudEndpoints::current()
 * snapshot. Token refresh posts a refresh_token form to the token address through
 * exchangeRefreshToken.
 */
#include "OneDriver.h"

#include "CloudEndpoints.h"
#include "CloudLog.h"
#include "CloudScanSettings.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace {

// The page's link to the next one: none on the last page. False when the page says more
// follows but gives no link that may be followed: taken for the last page, it would end the
// folder's listing as if complete.
bool readNextLink(const QJsonObject& page, QString& cursor)
{
    // Cleared first so that on the last page, and on a refused link, the caller gets an empty
    // cursor. Nothing left by readListingPage survives.
    cursor.clear();
    const QJsonValue link = page.value(QLatin1String("@odata.nextLink"));
    // An absent key is the normal last page. A key that is present but is not a string falls
    // through to the refusal below.
    if (link.isUndefined())
        return true;
    if (!link.isString() || !OneDriver::isPagingLink(link.toString())) {
        cloudLog(QStringLiteral("OneDrive: a page whose paging link cannot be followed"));
        return false;
    }
    cursor = link.toString();
    return true;
}

} // namespace

OneDriver::OneDriver(QObject* parent) : BaseCloud(parent) {}

bool OneDriver::isPagingLink(const QString& link)
{
    // In StrictMode a link with invalid characters comes out invalid instead of being repaired, so
    // isValid rejects it rather than a corrected version being followed.
    const QUrl next(link, QUrl::StrictMode);
    // A relative link would resolve against whatever base the caller chose, so only absolute links
    // at the configured Graph origin pass.
    return !link.isEmpty() && next.isValid() && !next.isRelative() &&
           CloudEndpoints::sameOrigin(next, CloudEndpoints::current().graph);
}

bool OneDriver::continuesListing(const QString& link, const QString& folderId)
{
    // The origin is checked first, so a matching path never admits a link to another host.
    if (!isPagingLink(link))
        return false;
    // Graph may write an id's characters encoded or not: the paths are compared decoded.
    const QString path = QUrl(link, QUrl::StrictMode).path(QUrl::FullyDecoded);
    // The expected path is rebuilt with firstPageUrl itself, so only the path must match; the
    // query, with its page size and paging token, is not compared. The pageSize of 0 is therefore
    // harmless here.
    const auto listed = [&path](const QString& id) {
        return path == firstPageUrl(id, 0).path(QUrl::FullyDecoded);
    };
    // The top folder is listed under either name.
    if (folderId.isEmpty() || folderId == QLatin1String("root"))
        return listed({}) || listed(QStringLiteral("root"));
    return listed(folderId);
}

bool OneDriver::continuesListingOf(const QString& folderId, const QString& cursor) const
{
    // An empty cursor asks for the first page, which needs no check.
    if (cursor.isEmpty() || continuesListing(cursor, folderId))
        return true;
    cloudLog(QStringLiteral("OneDrive: a paging link into another listing refused"));
    return false;
}

QUrl OneDriver::firstPageUrl(const QString& folderId, int pageSize)
{
    const QString path =
        folderId.isEmpty()
            ? QStringLiteral("v1.0/me/drive/root/children")
            : QStringLiteral("v1.0/me/drive/items/%1/children").arg(encodedId(folderId));
    QUrl url = CloudEndpoints::at(CloudEndpoints::current().graph, path);
    // The page size is held within 50 to 2000. For example, 10 becomes 50, 5000 becomes 2000, and
    // 0 becomes 50.
    url.setQuery(
        QStringLiteral("$top=%1&$select=%2")
            .arg(QString::number(std::clamp(pageSize, 50, 2000)), QLatin1String(selectFields)));
    return url;
}

QString OneDriver::encodedId(const QString& id)
{
    // "!" stays as Graph writes it; "." is encoded so that no id can be a dot segment.
    return QString::fromLatin1(QUrl::toPercentEncoding(id, "!", "."));
}

QUrl OneDriver::authorizationUrl() const
{
    // Every item below comes from one snapshot of the configured endpoints.
    const CloudEndpoints endpoints = CloudEndpoints::current();
    QUrl url = endpoints.msAuthorizeUrl();
    const QList<QPair<QString, QString>> items = {
        {QStringLiteral("client_id"), endpoints.msClientId},
        {QStringLiteral("redirect_uri"), endpoints.authNoticeUrl.toString()},
        {QStringLiteral("scope"), QUrl::fromPercentEncoding(CloudEndpoints::msScopes)},
        {QStringLiteral("state"), authState()},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("response_mode"), QStringLiteral("query")},
        {QStringLiteral("prompt"), QStringLiteral("consent")},
    };
    // In StrictMode a malformed encoded query makes the address invalid instead of being quietly
    // corrected.
    url.setQuery(encodeQuery(items), QUrl::StrictMode);
    return url;
}

void OneDriver::openAuthorizationPage()
{
    openUrl(authorizationUrl());
}

bool OneDriver::exchangeRefresh(const QString& refreshToken, bool announce, int& status)
{
    const CloudEndpoints endpoints = CloudEndpoints::current();
    // The redirect_uri repeats the one sent with the authorization request.
    const QUrlQuery form = formOf({
        {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
        {QStringLiteral("client_id"), endpoints.msClientId},
        {QStringLiteral("client_secret"), endpoints.msClientSecret},
        {QStringLiteral("refresh_token"), refreshToken},
        {QStringLiteral("redirect_uri"), endpoints.authNoticeUrl.toString()},
    });
    return exchangeRefreshToken(endpoints.msTokenUrl(), form, refreshToken, 0, true, announce,
                                status);
}

QUrl OneDriver::filesListUrl(const QString& folderId, const QString& nextLink, int pageSize)
{
    if (nextLink.isEmpty())
        return firstPageUrl(folderId, pageSize);
    // The bearer token goes with the request: follow links to Graph only. A link that is no
    // full address is refused too: read as the first page, it would never end. One into
    // another listing would leave the rest of this one unlisted.
    if (continuesListing(nextLink, folderId))
        return QUrl(nextLink, QUrl::StrictMode);
    cloudLog(QStringLiteral("OneDrive: paging link refused: another host or listing, or no full "
                            "address"));
    // An empty address tells the caller the listing cannot go on.
    return {};
}

QUrl OneDriver::foldersListUrl(const QString& folderId, const QString& nextLink)
{
    // Folder walks always ask for pages of 200, inside the 50–2000 range.
    return filesListUrl(folderId, nextLink, 200);
}

QUrl OneDriver::itemUrl(const QString& id)
{
    return CloudEndpoints::at(CloudEndpoints::current().graph,
                              QStringLiteral("v1.0/me/drive/items/%1").arg(encodedId(id)));
}

bool OneDriver::parseFilesPage(const QByteArray& reply, QString& cursor,
                               QList<CloudFileInfo>& files, QList<CloudFileInfo>& folders,
                               int& leftOut)
{
    // All outputs are reset first, so a false return from a bad reply leaves them empty.
    files.clear();
    folders.clear();
    leftOut = 0;
    QJsonObject page;
    QJsonArray items;
    if (!readListingPage(reply, QLatin1String("value"), page, items, cursor))
        return false;
    // The link is judged before the items are read, but the verdict is returned only after them.
    // Items on a page with a bad link are still delivered, while the false return ends the
    // listing.
    const bool wayOn = readNextLink(page, cursor);
    const CloudScanSettings& settings = CloudScanSettings::instance();
    for (const QJsonValue& value : items) {
        // Entries that are not objects are counted in leftOut, so the caller can tell that a page
        // lost items.
        if (!isEntry(value)) {
            ++leftOut;
            continue;
        }
        const QJsonObject item = value.toObject();
        CloudFileInfo info;
        info.rawId = item.value(QLatin1String("id")).toString();
        // The record id is derived from the raw id by safeRecordId; the downloader names thumbnail
        // files after this id.
        info.id = CloudFileInfo::safeRecordId(info.rawId, info.rawId);
        // Ignored items are dropped before anything else is read, and they are not counted in
        // leftOut.
        if (settings.isIgnored(info))
            continue;
        info.name = item.value(QLatin1String("name")).toString();
        info.version = item.value(QLatin1String("eTag")).toString();
        // Size is set only when the item has one; otherwise the record keeps its default.
        if (item.contains(QLatin1String("size")))
            info.size = item.value(QLatin1String("size")).toInteger();
        info.createdTime = item.value(QLatin1String("fileSystemInfo"))
                               .toObject()
                               .value(QLatin1String("createdDateTime"))
                               .toString();
        if (item.contains(QLatin1String("file"))) {
            // Without a hash the key stays empty: the file then groups with nothing.
            const QJsonObject hashes = item.value(QLatin1String("file"))
                                           .toObject()
                                           .value(QLatin1String("hashes"))
                                           .toObject();
            const QString sha1 = hashes.value(QLatin1String("sha1Hash")).toString();
            const QString quickXor = hashes.value(QLatin1String("quickXorHash")).toString();
            // The SHA-1 hash is used as it is. Otherwise the quick-xor hash gets the size
            // appended, so equal hashes with different sizes stay apart: a hash "Q" with size 1024
            // gives "Q1024", and "Q-1" when there is no size.
            if (!sha1.isEmpty())
                info.md5 = sha1;
            else if (!quickXor.isEmpty())
                info.md5 =
                    quickXor + (item.contains(QLatin1String("size")) ? QString::number(info.size)
                                                                     : QStringLiteral("-1"));
        }
        if (item.contains(QLatin1String("image"))) {
            const QJsonObject image = item.value(QLatin1String("image")).toObject();
            info.width = image.value(QLatin1String("width")).toInt();
            info.height = image.value(QLatin1String("height")).toInt();
            // The thumbnail address is built from the item's raw id and stored fully encoded. The
            // downloader parses it again in StrictMode.
            info.thumbnail = CloudEndpoints::at(
                                 CloudEndpoints::current().graph,
                                 QStringLiteral("v1.0/me/drive/items/%1/thumbnails/0/large/content")
                                     .arg(encodedId(info.rawId)))
                                 .toString(QUrl::FullyEncoded);
        }
        if (item.contains(QLatin1String("parentReference"))) {
            const QJsonObject parent = item.value(QLatin1String("parentReference")).toObject();
            info.parentId = parent.value(QLatin1String("id")).toString();
            info.cloudPath = parent.value(QLatin1String("path")).toString();
        }
        info.webViewLink = item.value(QLatin1String("webUrl")).toString();
        info.webContentLink = item.value(QLatin1String("@microsoft.graph.downloadUrl")).toString();
        // The mime type is taken from the name's suffix, not from the service.
        info.mimeType = CloudFileInfo::suffixOf(info.name);
        if (item.contains(QLatin1String("folder"))) {
            // Folder ids go back to the provider only, never into a file name.
            info.id = info.rawId;
            folders.append(info);
        } else {
            files.append(info);
        }
    }
    return wayOn;
}

bool OneDriver::parseFoldersPage(const QByteArray& reply, QString& cursor,
                                 QList<CloudFileInfo>& folders, int& leftOut)
{
    folders.clear();
    leftOut = 0;
    QJsonObject page;
    QJsonArray items;
    if (!readListingPage(reply, QLatin1String("value"), page, items, cursor))
        return false;
    const bool wayOn = readNextLink(page, cursor);
    for (const QJsonValue& value : items) {
        if (!isEntry(value)) {
            ++leftOut;
            continue;
        }
        const QJsonObject item = value.toObject();
        // Files on a folder page are skipped silently and are not counted in leftOut.
        if (!item.contains(QLatin1String("folder")))
            continue;
        CloudFileInfo info;
        // Folder ids travel back to the provider only, never into a file name.
        info.id = item.value(QLatin1String("id")).toString();
        info.rawId = info.id;
        info.name = item.value(QLatin1String("name")).toString();
        folders.append(info);
    }
    return wayOn;
}
