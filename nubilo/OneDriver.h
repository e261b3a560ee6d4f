#pragma once

#include "BaseCloud.h"

// OneDrive personal accounts (cloud type 7): sign-in through the Microsoft identity platform,
// listing through Microsoft Graph.
class NUBILO_EXPORT OneDriver : public BaseCloud
{
    Q_OBJECT
public:
    static constexpr int type = 7;
    static constexpr const char* selectFields =
        "id,name,size,file,folder,fileSystemInfo,webUrl,image,thumbnails,parentReference,eTag";

    explicit OneDriver(QObject* parent = nullptr);

    int cloudType() const override { return type; }
    void openAuthorizationPage() override;
    QUrl filesListUrl(const QString& folderId, const QString& nextLink, int pageSize) override;
    bool parseFilesPage(const QByteArray& reply, QString& cursor, QList<CloudFileInfo>& files,
                        QList<CloudFileInfo>& folders, int& leftOut) override;
    QUrl foldersListUrl(const QString& folderId, const QString& nextLink) override;
    bool parseFoldersPage(const QByteArray& reply, QString& cursor, QList<CloudFileInfo>& folders,
                          int& leftOut) override;
    QUrl itemUrl(const QString& id) override;

    // The sign-in page's address, as openAuthorizationPage opens it.
    QUrl authorizationUrl() const;
    // An item id as one path segment; "root" stays as it is.
    static QString encodedId(const QString& id);
    // A paging link that may be followed: a full address at Graph's own origin, which the
    // bearer token may go to.
    static bool isPagingLink(const QString& link);
    // A paging link that goes on with the listing of folderId: the same path its first page
    // asked for.
    static bool continuesListing(const QString& link, const QString& folderId);
    bool continuesListingOf(const QString& folderId, const QString& cursor) const override;

protected:
    static QUrl firstPageUrl(const QString& folderId, int pageSize);
    bool exchangeRefresh(const QString& refreshToken, bool announce, int& status) override;
};
