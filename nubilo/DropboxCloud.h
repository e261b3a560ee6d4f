#pragma once

#include "BaseCloud.h"

// Dropbox (cloud type 2) over its API v2 with refreshable tokens. Its listing requests are
// built by the listing worker; this class reads their answers.
class NUBILO_EXPORT DropboxCloud : public BaseCloud
{
    Q_OBJECT
public:
    static constexpr int type = 2;
    static constexpr int defaultLifetimeSeconds = 14400;

    explicit DropboxCloud(QObject* parent = nullptr);

    int cloudType() const override { return type; }
    void openAuthorizationPage() override;
    QUrl filesListUrl(const QString& folderId, const QString& nextLink, int pageSize) override;
    bool parseFilesPage(const QByteArray& reply, QString& cursor, QList<CloudFileInfo>& files,
                        QList<CloudFileInfo>& folders, int& leftOut) override;
    QUrl foldersListUrl(const QString& folderId, const QString& nextLink) override;
    bool parseFoldersPage(const QByteArray& reply, QString& cursor, QList<CloudFileInfo>& folders,
                          int& leftOut) override;
    QUrl itemUrl(const QString& id) override;

    QUrl authorizationUrl() const;
    // What a request names a listed file by: its id, so that a file that took its path since
    // the scan is never the one touched; the display path only for a record without one.
    static QString requestPath(const CloudFileInfo& file);
    // "id:abc" -> "abc-" + md5("abc"), made safe as a file name.
    static QString recordId(const QString& entryId);

protected:
    bool exchangeRefresh(const QString& refreshToken, bool announce, int& status) override;
};
