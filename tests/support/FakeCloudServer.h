#pragma once

#include "CloudEndpoints.h"
#include "FakeHttpServer.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QSet>

#include <optional>

// OneDrive (Microsoft Graph and the identity platform) and Dropbox (API and content hosts) in
// one loopback FakeHttpServer, for every test of the cloud library. endpoints() points every
// base address of the library here and carries test registration values.
//
// Routes served (all else: 404; http() adds, overrides or scripts any of them):
//   OneDrive
//     GET    /v1.0/me/drive/root/children, /v1.0/me/drive/items/{id}/children
//            the folder's items (setOneDriveFolder) in pages; "@odata.nextLink" points back
//            here with "$skiptoken"; an unknown folder gives 404
//     GET    /v1.0/me/drive/items/{id}/thumbnails/0/large/content   JPEG bytes
//     DELETE /v1.0/me/drive/items/{id}                                204; for an item changed
//            on the service, 412 when "If-Match" names another version than its own
//     POST   /consumers/oauth2/v2.0/token                              setOneDriveToken
//   Dropbox
//     POST   /2/files/list_folder {"path"}, /2/files/list_folder/continue {"cursor"}
//            the entries of setDropboxFolder in pages, "cursor" and "has_more"; an unknown
//            path gives 409 path/not_found
//     POST   /2/files/delete_v2                                        200 {"metadata"}; for
//            an item changed on the service, 409 path_write/conflict when "parent_rev" names
//            another version than its own
//     POST   /2/files/get_thumbnail_v2 (content host)                  JPEG bytes
//     POST   /oauth2/token                                             setDropboxToken
class FakeCloudServer
{
public:
    using Response = FakeHttpServer::Response;

    static constexpr const char* clientId = "test-client-id";
    static constexpr const char* clientSecret = "test-client-secret";
    static constexpr const char* appKey = "testappkey";
    static constexpr const char* appSecret = "testappsecret";
    // A small JPEG picture: what the thumbnail routes answer.
    static const QByteArray& jpeg();

    FakeCloudServer();

    FakeHttpServer& http() { return m_http; }
    CloudEndpoints endpoints() const;
    // Makes endpoints() the library's current record.
    void install() const;

    // The folder's items in pages of perPage; 0 takes the request's "$top".
    void setOneDriveFolder(const QString& folderId, const QJsonArray& items, int perPage = 0);
    // The entries listed below path (all of them: the listing is recursive), in pages.
    void setDropboxFolder(const QString& path, const QJsonArray& entries, int perPage = 1000);
    void setOneDriveToken(const Response& response);
    // As a service treats a token that ran out: from the request after `after` of the listing
    // and thumbnail routes that carry it, every one that carries "Bearer <token>" gets 401.
    // An empty token ends it.
    void expireToken(const QByteArray& token, int after = 0);
    // As a service throttles: every `every`-th request of the listing and thumbnail routes gets
    // 429 with this Retry-After (seconds), and so does every request until that time is over.
    // 0 ends it.
    void throttleEvery(int every, const QByteArray& retryAfter = "1");
    void setDropboxToken(const Response& response);
    // The file's content changes on the service after a listing: later listings give its new
    // version (oneDriveETag or dropboxRev with changed), and a deletion that names another is
    // refused as the service refuses it. id is OneDrive's item id or Dropbox's "id:...".
    void changeOnService(const QString& id, int cloudType);

    // A blocking request from the test thread; status gets the HTTP status (0: no answer).
    static QByteArray fetch(const QByteArray& method, const QUrl& url, int* status = nullptr,
                            const QByteArray& body = {});

    // A signed-in account's token file in dir, valid for an hour from now, access token "AT".
    static void writeToken(const QString& dir, const QString& account, int type);

    static Response json(int status, const QJsonObject& body);
    static QJsonObject oneDriveFile(const QString& id, const QString& name, qint64 size,
                                    const QString& sha1, const QString& parentPath = {});
    static QJsonObject oneDriveFolder(const QString& id, const QString& name);
    // The versions the files above are listed with, before and after changeOnService.
    static QString oneDriveETag(const QString& id, bool changed = false);
    static QString dropboxRev(const QString& id, bool changed = false);
    static QJsonObject dropboxFile(const QString& id, const QString& name, qint64 size,
                                   const QString& contentHash, const QString& pathDisplay);
    static QJsonObject dropboxFolder(const QString& id, const QString& name,
                                     const QString& pathDisplay);

private:
    struct Listing
    {
        QJsonArray items;
        int perPage = 0;
    };

    Response oneDrivePage(const FakeHttpServer::Request& request);
    // The 401 or 429 that expireToken or throttleEvery asks for, if this request gets one.
    std::optional<Response> refusal(const FakeHttpServer::Request& request);
    Response dropboxPage(const QString& path, int page);

    FakeHttpServer m_http;
    mutable QMutex m_mutex;
    QHash<QString, Listing> m_oneDrive; // by folder id ("root" for the top)
    QHash<QString, Listing> m_dropbox;  // by path ("" for the top)
    QSet<QString> m_changed;            // ids changed on the service
    QByteArray m_expired;
    int m_expireAfter = 0;
    int m_seenWithExpired = 0;
    int m_throttleEvery = 0;
    QByteArray m_retryAfter;
    int m_served = 0;
    QDeadlineTimer m_throttledUntil{0};
};
