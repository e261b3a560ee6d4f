#pragma once

#include "CloudFileInfo.h"
#include "CloudTokenInfo.h"
#include "NubiloExport.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

// One cloud provider: keeps the signed-in account's token in its token file, decides whether
// the token can be used, must be refreshed or needs a new sign-in, and builds and reads the
// provider's listing requests for the workers.
class CloudServiceGate;

class NUBILO_EXPORT BaseCloud : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    using UrlOpener = std::function<void(const QUrl&)>;

    explicit BaseCloud(QObject* parent = nullptr);

    virtual int cloudType() const = 0;
    virtual void openAuthorizationPage() = 0;
    // Trades the refresh token for a new access token and announces it with authorizedSuccess;
    // when that fails, opens the sign-in page.
    void refreshAccessToken(const QString& refreshToken);
    // For a request answered 401: trades the refresh token quietly, neither announcing the
    // new token nor opening any page. On failure the token is kept as run out, so that the
    // next sign-in asks the provider again. True when a new token is there.
    bool renewAccessToken();
    // An invalid address when no request may be made (a paging link to another host).
    virtual QUrl filesListUrl(const QString& folderId, const QString& nextLink, int pageSize) = 0;
    // A page's items and the cursor of the next page (empty after the last). False, with the
    // cursor empty, for a page that cannot be read: no JSON object with the items (a portal's
    // HTML page, JSON cut short), with nothing taken; or one that says more follows without a
    // usable way on, with its own items taken. leftOut counts the items that are no
    // well-formed entry: they are not taken, and the folder's listing is then incomplete.
    virtual bool parseFilesPage(const QByteArray& reply, QString& cursor,
                                QList<CloudFileInfo>& files, QList<CloudFileInfo>& folders,
                                int& leftOut) = 0;
    // Whether the cursor a page of folderId's listing gave goes on with that listing (logged
    // when not): a page that leads elsewhere cannot be read as one of it.
    virtual bool continuesListingOf(const QString& folderId, const QString& cursor) const
    {
        Q_UNUSED(folderId);
        Q_UNUSED(cursor);
        return true;
    }
    virtual QUrl foldersListUrl(const QString& folderId, const QString& nextLink) = 0;
    virtual bool parseFoldersPage(const QByteArray& reply, QString& cursor,
                                  QList<CloudFileInfo>& folders, int& leftOut) = 0;
    virtual QUrl itemUrl(const QString& id) = 0;
    virtual void setPort(int port);
    virtual void setActionCode(int actionCode);

    void loadToken(const QString& account);
    // Fills the token from JSON text (numbers as numbers or digit strings); with save, also
    // writes the token file. False, and the token unchanged, for text that is no JSON object
    // or, when saving, names an account that is not one plain file name.
    bool readTokenJson(const QString& text, bool save);
    QJsonObject writeTokenJson() const;
    void storeNewToken(const QString& accessToken, const QString& refreshToken, int expiresIn);
    // Uses a valid token at once, refreshes an expired one, or opens the sign-in page.
    void ensureToken();
    void resetToken();
    // An empty path for an account that cannot name a file.
    QString tokenFilePath(const QString& account) const;

    // The folder of the token files; created private to the user.
    void setTokenDir(const QString& dir);
    QString tokenDir() const { return m_tokenDir; }

    const CloudTokenInfo& token() const { return m_token; }
    // The token and throttling state that every request to this provider shares.
    CloudServiceGate* gate() const { return m_gate; }
    QString accessToken() const { return m_token.access_token; }
    QString account() const { return m_account; }
    int port() const { return m_port; }
    int actionCode() const { return m_actionCode; }
    // Usable until 10 seconds before it runs out.
    bool isTokenValid() const;
    // True when the token is missing or runs out within the given seconds.
    bool expiresWithin(int seconds) const;

    // One plain file-name component: not empty, ".", "..", no separators, reserved or control
    // characters, at most 200 characters.
    static bool isSafeAccountName(const QString& account);
    // A query whose every value is percent-encoded: an account or address holding "&", "#"
    // or "=" cannot add or cut parameters.
    static QString encodeQuery(const QList<QPair<QString, QString>>& items);
    // A form for WNetServer::postForm that keeps every character of its values ("%" too).
    static QUrlQuery formOf(const QList<QPair<QString, QString>>& items);
    static QString buildAuthState(const QString& productId, int cloudType, int port,
                                  const QString& account, int actionCode);
    // An item of a listing that names an entry: an object with a non-empty text "id" and
    // "name". A phantom record made of anything else would stand for a file that is not there.
    static bool isEntry(const QJsonValue& item);

    // Test seams: the time, and how the sign-in page is opened (the browser by default).
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setUrlOpener(UrlOpener opener) { m_opener = std::move(opener); }

signals:
    void authorizedSuccess(QString account, int cloud_type);
    void authorizationFailed(QString error);

protected:
    // The provider's refresh request, made through exchangeRefreshToken.
    virtual bool exchangeRefresh(const QString& refreshToken, bool announce, int& status) = 0;
    // Posts a refresh form to the token endpoint. With an access token in the answer, stores it
    // (the answer's new refresh token too, when taken and given) and, with announce, emits
    // authorizedSuccess: true. Otherwise false and status tells why (0: no answer). When another
    // sign-in replaced the record during the wait, that record is left alone and the answer goes
    // only to the file of the account the refresh was for: true, without a signal.
    bool exchangeRefreshToken(const QUrl& tokenUrl, const QUrlQuery& form,
                              const QString& refreshToken, int defaultLifetime,
                              bool takeNewRefreshToken, bool announce, int& status);
    QDateTime now() const;
    void openUrl(const QUrl& url) const;
    // A listing page: a JSON object whose itemsKey holds an array. False for anything else.
    // Clears the cursor, which the page's reader then takes from the page.
    static bool readListingPage(const QByteArray& reply, QLatin1String itemsKey, QJsonObject& page,
                                QJsonArray& items, QString& cursor);
    QString authState() const;

private:
    static QJsonObject tokenJson(const CloudTokenInfo& token);
    bool writeTokenFile(const CloudTokenInfo& token) const;
    void setTokenRecord(const CloudTokenInfo& token);

    QString m_account;
    int m_port = 0;
    int m_actionCode = 0;
    QString m_tokenDir;
    CloudTokenInfo m_token;
    Clock m_clock;
    UrlOpener m_opener;
    CloudServiceGate* m_gate = nullptr;
};
