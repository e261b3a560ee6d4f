/*
 * Stands in for the OneDrive and Dropbox services on a local FakeHttpServer: the constructor
 * routes listing, thumbnail and delete requests, and endpoints() and install() point the program's
 * CloudEndpoints at that server. Tests fill folders with setOneDriveFolder and setDropboxFolder,
 * built from oneDriveFile and dropboxFile, and can mark items as changed, expire a token or
 * throttle requests. Handlers run in the server thread while setters run in the test thread, so
 * the maps and counters they share are used under m_mutex. Listings are paged, and changed items
 * carry a second version tag that makes conditional deletes fail.
 */
#include "FakeCloudServer.h"

#include "TestImages.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUrlQuery>

const QByteArray& FakeCloudServer::jpeg()
{
    // Built once on first use and shared by every thumbnail response.
    static const QByteArray picture = TestImages::encode(TestImages::photo(24, 16, 11), ".jpg");
    return picture;
}

namespace {

// Prefix of item paths; the handlers match it with a trailing wildcard and oneDrivePage strips it
// to find the folder id.
const QString oneDriveItems = QStringLiteral("/v1.0/me/drive/items/");

// The listed items with the versions they have now.
QJsonArray withVersions(QJsonArray items, const QSet<QString>& changed, const char* key)
{
    // Only items whose id is in `changed` and that already carry `key` get the changed tag; "rev"
    // picks the Dropbox form, any other key the OneDrive one. Example: a changed item with id x
    // and an eTag gets oneDriveETag("x", true).
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject item = items.at(i).toObject();
        const QString id = item.value("id").toString();
        if (!changed.contains(id) || !item.contains(QLatin1String(key)))
            continue;
        item.insert(QLatin1String(key), QLatin1String(key) == QLatin1String("rev")
                                            ? FakeCloudServer::dropboxRev(id, true)
                                            : FakeCloudServer::oneDriveETag(id, true));
        items[i] = item;
    }
    return items;
}

} // namespace

FakeCloudServer::FakeCloudServer()
{
    // Every listing and thumbnail handler asks refusal() first, so expired tokens and throttling
    // hit them alike; the delete routes do not go through it.
    m_http.setHandler("GET", QStringLiteral("/v1.0/me/drive/root/children"),
                      [this](const FakeHttpServer::Request& r) {
                          if (const auto refused = refusal(r))
                              return *refused;
                          return oneDrivePage(r);
                      });
    m_http.setHandler("GET", oneDriveItems + QLatin1Char('*'), [this](const auto& r) {
        if (const auto refused = refusal(r))
            return *refused;
        // A thumbnail request under an item path gets the picture; any other item path is taken as
        // a children listing.
        if (r.path.endsWith(QLatin1String("/thumbnails/0/large/content")))
            return Response{200, jpeg(), {{"Content-Type", "image/jpeg"}}, 0};
        return oneDrivePage(r);
    });
    m_http.setResponse("DELETE", oneDriveItems + QLatin1Char('*'), {204, {}, {}, 0});
    m_http.setHandler("POST", QStringLiteral("/2/files/list_folder"), [this](const auto& r) {
        if (const auto refused = refusal(r))
            return *refused;
        // The first page, numbered 0, of the folder named by the body's "path".
        return dropboxPage(QJsonDocument::fromJson(r.body).object().value("path").toString(), 0);
    });
    m_http.setHandler("POST", QStringLiteral("/2/files/list_folder/continue"),
                      [this](const auto& r) {
                          if (const auto refused = refusal(r))
                              return *refused;
                          const QString cursor =
                              QJsonDocument::fromJson(r.body).object().value("cursor").toString();
                          // The cursor is "<path>|<page>" as dropboxPage writes it; splitting at
                          // the last bar keeps any bar inside the path. Example: "/pics|2" gives
                          // path "/pics" and page 2.
                          const qsizetype bar = cursor.lastIndexOf(QLatin1Char('|'));
                          return dropboxPage(cursor.left(bar), cursor.mid(bar + 1).toInt());
                      });
    // Succeeds unconditionally until changeOnService swaps in a handler that checks parent_rev.
    m_http.setResponse("POST", QStringLiteral("/2/files/delete_v2"),
                       json(200, {{"metadata", QJsonObject{}}}));
    m_http.setHandler("POST", QStringLiteral("/2/files/get_thumbnail_v2"), [this](const auto& r) {
        if (const auto refused = refusal(r))
            return *refused;
        return Response{200, jpeg(), {{"Content-Type", "application/octet-stream"}}, 0};
    });
}

CloudEndpoints FakeCloudServer::endpoints() const
{
    CloudEndpoints endpoints = CloudEndpoints::defaults();
    // Every service host shares this one base URL, so each request the program builds from these
    // endpoints lands on the local server.
    const QUrl base = m_http.url(QStringLiteral("/"));
    endpoints.identity = base;
    endpoints.graph = base;
    endpoints.dropboxApi = base;
    endpoints.dropboxContent = base;
    endpoints.dropboxWeb = base;
    endpoints.authNoticeUrl = m_http.url(QStringLiteral("/API/receive_cloud_auth_notice"));
    endpoints.msClientId = QLatin1String(clientId);
    endpoints.msClientSecret = QLatin1String(clientSecret);
    endpoints.dropboxAppKey = QLatin1String(appKey);
    endpoints.dropboxAppSecret = QLatin1String(appSecret);
    return endpoints;
}

void FakeCloudServer::install() const
{
    // Replaces the current endpoints; requests built from them afterwards go to the fake server.
    CloudEndpoints::setCurrent(endpoints());
}

void FakeCloudServer::setOneDriveFolder(const QString& folderId, const QJsonArray& items,
                                        int perPage)
{
    QMutexLocker lock(&m_mutex);
    // Replaces any earlier listing of the folder; a perPage of 0 or less lets the request's $top
    // decide the page size.
    m_oneDrive.insert(folderId, {items, perPage});
}

void FakeCloudServer::setDropboxFolder(const QString& path, const QJsonArray& entries, int perPage)
{
    QMutexLocker lock(&m_mutex);
    // A perPage below 1 is served as one entry per page.
    m_dropbox.insert(path, {entries, perPage});
}

void FakeCloudServer::changeOnService(const QString& id, int cloudType)
{
    {
        QMutexLocker lock(&m_mutex);
        // Listings served from now on show this item's changed version tag.
        m_changed.insert(id);
    }
    // cloudType 2 swaps in a Dropbox delete handler; every other value gets a OneDrive handler for
    // this id only.
    if (cloudType == 2) {
        // The replacement serves every path: paths not marked changed, and requests without
        // parent_rev, still succeed; only a changed path whose parent_rev differs from its changed
        // rev gets 409.
        m_http.setHandler("POST", QStringLiteral("/2/files/delete_v2"), [this](const auto& r) {
            const QJsonObject arg = QJsonDocument::fromJson(r.body).object();
            const QString path = arg.value("path").toString();
            QMutexLocker lock(&m_mutex);
            if (m_changed.contains(path) && arg.contains("parent_rev") &&
                arg.value("parent_rev").toString() != dropboxRev(path, true))
                return json(409, {{"error_summary", "path_write/conflict/file/.."},
                                  {"error", QJsonObject{{".tag", "path_write"}}}});
            return json(200, {{"metadata", QJsonObject{}}});
        });
        return;
    }
    // Registered for this id's own path: an If-Match that differs from the changed eTag gets 412,
    // and a request without If-Match deletes.
    m_http.setHandler("DELETE", oneDriveItems + id, [id](const auto& r) {
        const QByteArray ifMatch = r.header("If-Match");
        if (!ifMatch.isEmpty() && ifMatch != oneDriveETag(id, true).toUtf8())
            return json(412, {{"error", QJsonObject{{"code", "preconditionFailed"}}}});
        return Response{204, {}, {}, 0};
    });
}

void FakeCloudServer::expireToken(const QByteArray& token, int after)
{
    QMutexLocker lock(&m_mutex);
    // An empty token turns expiry off; otherwise the whole header value is kept so refusal()
    // compares it as sent.
    m_expired = token.isEmpty() ? QByteArray() : "Bearer " + token;
    m_expireAfter = after;
    // The count restarts, so the next `after` requests with this token still pass. Example: after
    // 2 lets two through and refuses the third and later ones.
    m_seenWithExpired = 0;
}

void FakeCloudServer::throttleEvery(int every, const QByteArray& retryAfter)
{
    QMutexLocker lock(&m_mutex);
    m_throttleEvery = every;
    m_retryAfter = retryAfter;
    // Counting and any open throttle window restart, so the every-th request from now is the first
    // refused.
    m_served = 0;
    m_throttledUntil = QDeadlineTimer(0);
}

// Runs in the server thread.
std::optional<FakeCloudServer::Response>
FakeCloudServer::refusal(const FakeHttpServer::Request& request)
{
    QMutexLocker lock(&m_mutex);
    // The counter rises only for requests that carry the expired token, and only while expiry is
    // on.
    if (!m_expired.isEmpty() && request.header("Authorization") == m_expired &&
        ++m_seenWithExpired > m_expireAfter)
        return json(401, {{"error", QJsonObject{{"code", "InvalidAuthenticationToken"}}}});
    if (m_throttleEvery > 0) {
        // Once throttled, every request is refused until the time it named has passed.
        const bool throttling = !m_throttledUntil.hasExpired();
        // While a window is open the short-circuit skips ++m_served, so refusals inside it don't
        // count toward the next. Example: every 3 with Retry-After "1": requests 1 and 2 pass, 3
        // is refused and opens a one-second window.
        if (throttling || ++m_served % m_throttleEvery == 0) {
            if (!throttling)
                m_throttledUntil = QDeadlineTimer(m_retryAfter.toInt() * 1000);
            Response refused = json(429, {{"error", QJsonObject{{"code", "TooManyRequests"}}}});
            refused.headers.append({"Retry-After", m_retryAfter});
            return refused;
        }
    }
    return std::nullopt;
}

void FakeCloudServer::setOneDriveToken(const Response& response)
{
    // Every later token request gets this response.
    m_http.setResponse("POST", QStringLiteral("/consumers/oauth2/v2.0/token"), response);
}

void FakeCloudServer::setDropboxToken(const Response& response)
{
    // Every later token request gets this response.
    m_http.setResponse("POST", QStringLiteral("/oauth2/token"), response);
}

FakeCloudServer::Response FakeCloudServer::json(int status, const QJsonObject& body)
{
    return {status,
            QJsonDocument(body).toJson(QJsonDocument::Compact),
            {{"Content-Type", "application/json"}},
            0};
}

// Runs in the server thread.
FakeCloudServer::Response FakeCloudServer::oneDrivePage(const FakeHttpServer::Request& request)
{
    // The root children route arrives without the items prefix, so the folder stays "root".
    QString folder = QStringLiteral("root");
    if (request.path.startsWith(oneDriveItems)) {
        QString rest = request.path.mid(oneDriveItems.size());
        if (!rest.endsWith(QLatin1String("/children")))
            return {404, "not found", {}, 0};
        rest.chop(int(qstrlen("/children")));
        // The folder id is looked up percent-decoded, as it was given to setOneDriveFolder.
        folder = QUrl::fromPercentEncoding(rest.toUtf8());
    }
    const QUrlQuery query(request.query);
    QMutexLocker lock(&m_mutex);
    const auto listing = m_oneDrive.constFind(folder);
    if (listing == m_oneDrive.cend())
        return json(404, {{"error", QJsonObject{{"code", "itemNotFound"}}}});
    const int top = query.queryItemValue(QStringLiteral("$top")).toInt();
    // Page size is the folder's own perPage, else the request's $top, and at least 1.
    const int perPage = listing->perPage > 0 ? listing->perPage : qMax(1, top);
    // The skiptoken is the index of the page's first item; when absent it reads as 0.
    const int skip = query.queryItemValue(QStringLiteral("$skiptoken")).toInt();
    QJsonArray value;
    for (int i = skip; i < listing->items.size() && i < skip + perPage; ++i)
        value.append(listing->items.at(i));
    value = withVersions(value, m_changed, "eTag");
    QJsonObject page{{"value", value}};
    // A next link is added only while items remain, and it repeats the page size as $top so later
    // pages keep it. Example: 5 items, perPage 2: skip 0 links to skiptoken 2, skip 2 to 4, skip 4
    // has no link.
    if (skip + perPage < listing->items.size()) {
        QUrl next = m_http.url(request.path);
        next.setQuery(QStringLiteral("$top=%1&$skiptoken=%2")
                          .arg(QString::number(perPage), QString::number(skip + perPage)));
        page.insert("@odata.nextLink", next.toString());
    }
    return json(200, page);
}

// Runs in the server thread.
FakeCloudServer::Response FakeCloudServer::dropboxPage(const QString& path, int page)
{
    QMutexLocker lock(&m_mutex);
    const auto listing = m_dropbox.constFind(path);
    // An unknown path answers 409 with a not-found summary.
    if (listing == m_dropbox.cend())
        return json(409, {{"error_summary", "path/not_found/.."}});
    const int perPage = qMax(1, listing->perPage);
    QJsonArray entries;
    // Pages count from 0; the cursor names the next page even on the last one, where has_more is
    // false.
    const int from = page * perPage;
    for (int i = from; i < listing->items.size() && i < from + perPage; ++i)
        entries.append(listing->items.at(i));
    entries = withVersions(entries, m_changed, "rev");
    const bool more = from + perPage < listing->items.size();
    return json(200, {{"entries", entries},
                      {"cursor", QStringLiteral("%1|%2").arg(path).arg(page + 1)},
                      {"has_more", more}});
}

QJsonObject FakeCloudServer::oneDriveFile(const QString& id, const QString& name, qint64 size,
                                          const QString& sha1, const QString& parentPath)
{
    QJsonObject file;
    // Without sha1 the "file" facet is still present but holds no hashes.
    if (!sha1.isEmpty())
        file.insert("hashes", QJsonObject{{"sha1Hash", sha1}});
    return {{"id", id},
            {"name", name},
            {"size", size},
            {"file", file},
            {"fileSystemInfo", QJsonObject{{"createdDateTime", "2024-05-06T07:08:09Z"}}},
            {"parentReference", QJsonObject{{"id", "P-" + parentPath}, {"path", parentPath}}},
            {"webUrl", "https://onedrive.example/" + id},
            {"eTag", oneDriveETag(id)}};
}

QString FakeCloudServer::oneDriveETag(const QString& id, bool changed)
{
    // The trailing number is 1 for the first version and 2 once changed, so the two tags of an id
    // always differ.
    return QStringLiteral("\"{%1},%2\"").arg(id).arg(changed ? 2 : 1);
}

QString FakeCloudServer::dropboxRev(const QString& id, bool changed)
{
    // Appending "+" to the seed gives a changed item a different 12-hex-digit rev, and each gives
    // the same rev on every call.
    const QByteArray seed = id.toUtf8() + (changed ? "+" : "");
    return QString::fromLatin1(
        QCryptographicHash::hash(seed, QCryptographicHash::Md5).toHex().left(12));
}

QJsonObject FakeCloudServer::oneDriveFolder(const QString& id, const QString& name)
{
    return {{"id", id}, {"name", name}, {"folder", QJsonObject{{"childCount", 0}}}};
}

QJsonObject FakeCloudServer::dropboxFile(const QString& id, const QString& name, qint64 size,
                                         const QString& contentHash, const QString& pathDisplay)
{
    QJsonObject entry{{".tag", "file"},
                      {"id", id},
                      {"name", name},
                      {"size", size},
                      {"client_modified", "2024-05-06T07:08:09Z"},
                      {"path_display", pathDisplay},
                      {"rev", dropboxRev(id)}};
    // Without a content hash the entry has no content_hash field at all.
    if (!contentHash.isEmpty())
        entry.insert("content_hash", contentHash);
    return entry;
}

QJsonObject FakeCloudServer::dropboxFolder(const QString& id, const QString& name,
                                           const QString& pathDisplay)
{
    return {{".tag", "folder"}, {"id", id}, {"name", name}, {"path_display", pathDisplay}};
}

QByteArray FakeCloudServer::fetch(const QByteArray& method, const QUrl& url, int* status,
                                  const QByteArray& body)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    std::unique_ptr<QNetworkReply> reply(manager.sendCustomRequest(request, method, body));
    // Waits at most five seconds with events processed; a reply still open is aborted, and its
    // status and body are whatever it had by then.
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 5000))
        reply->abort();
    // A reply with no HTTP status, as after an abort, reads 0 here.
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply->readAll();
}

void FakeCloudServer::writeToken(const QString& dir, const QString& account, int type)
{
    QDir().mkpath(dir);
    // The token file is named "<account>_<type>" inside dir, which is created first if missing.
    QFile file(QStringLiteral("%1/%2_%3").arg(dir, account).arg(type));
    // A file that cannot be opened is skipped without any error.
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(
                   QJsonObject{{"cloud_id", type},
                               {"access_token", "AT"},
                               {"refresh_token", "RT"},
                               {"expiration", 3600},
                               {"created_at", QDateTime::currentDateTime().toString(Qt::ISODate)},
                               {"account", account}})
                   .toJson());
}
