/*
 * Keeps one provider's token record in memory and in a per-account file, and decides whether that
 * token can be used, must be refreshed or needs a new sign-in. Every change to the record goes
 * through setTokenRecord, which also hands the access token to the gate that requests on other
 * threads read. loadToken and readTokenJson fill the record from JSON, and writeTokenFile saves it
 * atomically. ensureToken announces a usable token, refreshes an expired one through the
 * subclass's exchangeRefresh and exchangeRefreshToken, or opens the sign-in page; the gate's
 * renewer calls renewAccessToken for requests answered 401. Time and page opening go through the
 * replaceable now() and openUrl.
 */
#include "BaseCloud.h"

#include "CloudEndpoints.h"
#include "CloudLog.h"
#include "CloudServiceGate.h"
#include "WNetServer.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

namespace {

// Subtracted from the lifetime in isTokenValid: a token created at 12:00:00 with expiration 3600
// counts as valid until 12:59:50.
constexpr int validityMarginSeconds = 10;

// A member given as a JSON number or as a string of decimal digits; 0 otherwise.
int intMember(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isDouble())
        return value.toInt();
    // A missing key or a non-string value gives empty text here, and "3600" gives 3600; "", "36s"
    // or a missing key fail the conversion and yield 0.
    bool ok = false;
    const int number = value.toString().toInt(&ok, 10);
    return ok ? number : 0;
}

// Empty for a missing key or a value that is not a string.
QString textMember(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

} // namespace

// The gate is a Qt child of this object and is deleted with it, so its renewer's captured this
// never outlives the gate.
BaseCloud::BaseCloud(QObject* parent) : QObject(parent), m_gate(new CloudServiceGate(this))
{
    m_gate->setRenewer([this] { return renewAccessToken(); });
}

void BaseCloud::setTokenRecord(const CloudTokenInfo& token)
{
    // Every change to m_token goes through here, so the gate's copy never lags behind the record.
    m_token = token;
    // The requests of other threads read the token from the gate.
    m_gate->setToken(m_token.access_token);
}

void BaseCloud::setPort(int port)
{
    m_port = port;
}

void BaseCloud::setActionCode(int actionCode)
{
    m_actionCode = actionCode;
}

void BaseCloud::setTokenDir(const QString& dir)
{
    m_tokenDir = dir;
    // With no folder, writeTokenFile refuses to save.
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QFile::setPermissions(dir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool BaseCloud::isSafeAccountName(const QString& account)
{
    if (account.isEmpty() || account.size() > 200 || account == QLatin1String(".") ||
        account == QLatin1String(".."))
        return false;
    for (const QChar c : account) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"/\\:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

QString BaseCloud::tokenFilePath(const QString& account) const
{
    if (!isSafeAccountName(account))
        return {};
    // One arg() call: a "%1" inside the account must stay text.
    return QStringLiteral("%1/%2_%3").arg(m_tokenDir, account, QString::number(cloudType()));
}

void BaseCloud::loadToken(const QString& account)
{
    const QString path = tokenFilePath(account);
    QString text;
    if (path.isEmpty()) {
        cloudLog(QStringLiteral("loadToken: refused account name"));
    } else if (QFile file(path); file.exists()) {
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            text = QString::fromUtf8(file.readAll());
        else
            qDebug() << "BaseCloud: cannot open token file" << path;
    }
    // A refused name, a missing, unreadable or empty file, or bad JSON all end in resetToken,
    // which also clears the gate's token. Loading passes save=false, so nothing is written back.
    if (text.isEmpty() || !readTokenJson(text, false))
        resetToken();
}

bool BaseCloud::readTokenJson(const QString& text, bool save)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug() << "JSON parse error:" << error.errorString();
        return false;
    }
    if (!document.isObject()) {
        qDebug() << "JSON is not an object.";
        return false;
    }
    const QJsonObject object = document.object();
    // Built in a local record, so any early false return leaves m_token untouched.
    CloudTokenInfo token;
    token.cloud_id = intMember(object, "cloud_id");
    token.expiration = intMember(object, "expiration");
    token.port = intMember(object, "port");
    token.action_code = intMember(object, "action_code");
    token.authorize = intMember(object, "authorize");
    token.access_token = textMember(object, "access_token");
    token.refresh_token = textMember(object, "refresh_token");
    token.account = textMember(object, "account");
    // The sign-in message says "picture", the token file "picture_url": read both, or a
    // reloaded token would lose its picture.
    token.picture_url = object.contains(QLatin1String("picture"))
                            ? textMember(object, "picture")
                            : textMember(object, "picture_url");
    token.family_name = textMember(object, "family_name");
    token.given_name = textMember(object, "given_name");
    token.name = textMember(object, "name");
    token.created_at = QDateTime::fromString(textMember(object, "created_at"), Qt::ISODate);
    // A stored time that is missing or unreadable counts as now, so such a token with expiration
    // 3600 is treated as fresh for an hour after loading.
    if (!token.created_at.isValid())
        token.created_at = now();
    // Only checked when saving: an unsafe account may sit in memory, but tokenFilePath then gives
    // an empty path and writeTokenFile refuses it.
    if (save && !isSafeAccountName(token.account)) {
        cloudLog(QStringLiteral("readTokenJson: refused account name"));
        return false;
    }
    setTokenRecord(token);
    m_account = token.account;
    if (save)
        writeTokenFile(m_token);
    return true;
}

QJsonObject BaseCloud::writeTokenJson() const
{
    return tokenJson(m_token);
}

QJsonObject BaseCloud::tokenJson(const CloudTokenInfo& token)
{
    // Writes "picture_url" and an ISO time, the keys and format that readTokenJson reads back.
    return QJsonObject{
        {QStringLiteral("cloud_id"), token.cloud_id},
        {QStringLiteral("access_token"), token.access_token},
        {QStringLiteral("refresh_token"), token.refresh_token},
        {QStringLiteral("expiration"), token.expiration},
        {QStringLiteral("created_at"), token.created_at.toString(Qt::ISODate)},
        {QStringLiteral("account"), token.account},
        {QStringLiteral("picture_url"), token.picture_url},
        {QStringLiteral("family_name"), token.family_name},
        {QStringLiteral("given_name"), token.given_name},
        {QStringLiteral("port"), token.port},
        {QStringLiteral("name"), token.name},
        {QStringLiteral("action_code"), token.action_code},
        {QStringLiteral("authorize"), token.authorize},
    };
}

bool BaseCloud::writeTokenFile(const CloudTokenInfo& token) const
{
    const QString path = tokenFilePath(token.account);
    if (path.isEmpty() || m_tokenDir.isEmpty()) {
        cloudLog(QStringLiteral("Token not saved: no token folder or a refused account name"));
        return false;
    }
    // Written whole or not at all, and readable by the user alone.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "BaseCloud: cannot write token file" << path;
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = QJsonDocument(tokenJson(token)).toJson(QJsonDocument::Compact);
    // Without a successful commit QSaveFile discards its temporary file, so a short write leaves
    // the previous token file as it was.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qDebug() << "BaseCloud: token file incomplete" << path;
        return false;
    }
    return true;
}

void BaseCloud::storeNewToken(const QString& accessToken, const QString& refreshToken,
                              int expiresIn)
{
    // Starts from the current record, so account and profile fields carry over; an empty refresh
    // token keeps the old one.
    CloudTokenInfo token = m_token;
    token.access_token = accessToken;
    if (!refreshToken.isEmpty())
        token.refresh_token = refreshToken;
    token.expiration = expiresIn;
    token.created_at = now();
    setTokenRecord(token);
    writeTokenFile(m_token);
}

bool BaseCloud::isTokenValid() const
{
    // The sum is taken in 64 bits. With expiration 0, the value renewAccessToken sets, the limit
    // lies before created_at, so the token is never valid.
    return m_token.created_at.isValid() &&
           now() <= m_token.created_at.addSecs(qint64(m_token.expiration) - validityMarginSeconds);
}

bool BaseCloud::expiresWithin(int seconds) const
{
    // Unlike isTokenValid there is no margin: created at 12:00 with expiration 3600 and seconds
    // 300, this turns true after 12:55:00.
    return m_token.access_token.isEmpty() || !m_token.created_at.isValid() ||
           now().addSecs(seconds) > m_token.created_at.addSecs(m_token.expiration);
}

void BaseCloud::ensureToken()
{
    const bool valid = isTokenValid();
    if (!m_token.access_token.isEmpty() && valid) {
        emit authorizedSuccess(m_token.account, cloudType());
        return;
    }
    // A valid time with an empty access token skips both branches and opens the sign-in page.
    if (!m_token.refresh_token.isEmpty() && !valid) {
        refreshAccessToken(m_token.refresh_token);
        return;
    }
    openAuthorizationPage();
}

void BaseCloud::resetToken()
{
    setTokenRecord(CloudTokenInfo());
}

void BaseCloud::refreshAccessToken(const QString& refreshToken)
{
    int status = 0;
    // Also true when another sign-in replaced the record during the request; status stays 0 when
    // no answer came.
    if (exchangeRefresh(refreshToken, true, status))
        return;
    cloudLog(QStringLiteral("Token refresh failed (HTTP %1): a new sign-in is needed").arg(status));
    openAuthorizationPage();
}

bool BaseCloud::renewAccessToken()
{
    int status = 0;
    if (!m_token.refresh_token.isEmpty() && exchangeRefresh(m_token.refresh_token, false, status))
        return true;
    cloudLog(QStringLiteral("Token renewal failed (HTTP %1)").arg(status));
    // The provider refused this access token: it never counts as valid again.
    if (!m_token.access_token.isEmpty()) {
        // created_at is kept and only expiration zeroed, so isTokenValid turns false and
        // ensureToken goes on to refresh or sign in.
        CloudTokenInfo expired = m_token;
        expired.expiration = 0;
        setTokenRecord(expired);
        writeTokenFile(m_token);
    }
    return false;
}

QString BaseCloud::encodeQuery(const QList<QPair<QString, QString>>& items)
{
    QString encoded;
    for (const auto& [key, value] : items) {
        if (!encoded.isEmpty())
            encoded += QLatin1Char('&');
        // Only values are encoded; keys go in as given. ("state","a&b") becomes "state=a%26b".
        encoded += key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return encoded;
}

QUrlQuery BaseCloud::formOf(const QList<QPair<QString, QString>>& items)
{
    QUrlQuery form;
    for (const auto& [key, value] : items)
        form.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return form;
}

QString BaseCloud::buildAuthState(const QString& productId, int cloudType, int port,
                                  const QString& account, int actionCode)
{
    // The text fields run product, type, account, port, action.
    return QStringLiteral("%1-%2-%3-%4-%5")
        .arg(productId, QString::number(cloudType), account, QString::number(port),
             QString::number(actionCode));
}

QString BaseCloud::authState() const
{
    // Uses m_account, the account of the record read last.
    return buildAuthState(QLatin1String(CloudEndpoints::productId), cloudType(), m_port, m_account,
                          m_actionCode);
}

bool BaseCloud::exchangeRefreshToken(const QUrl& tokenUrl, const QUrlQuery& form,
                                     const QString& refreshToken, int defaultLifetime,
                                     bool takeNewRefreshToken, bool announce, int& status)
{
    // The wait below serves other events: a sign-in may replace the record meanwhile.
    const CloudTokenInfo startedFor = m_token;
    QJsonObject answer;
    status = WNetServer::instance()->postForm(tokenUrl, form, answer, {});
    // A 200 answer without an access token counts as a failure too.
    const bool answered = status == 200 && answer.contains(QLatin1String("access_token"));
    CloudTokenInfo refreshed = startedFor;
    if (answered) {
        const QString renewed = answer.value(QLatin1String("refresh_token")).toString();
        refreshed.access_token = answer.value(QLatin1String("access_token")).toString();
        // The answer's refresh token is taken only when the provider asks for it and sends a
        // non-empty one; otherwise the token just sent stays.
        refreshed.refresh_token =
            takeNewRefreshToken && !renewed.isEmpty() ? renewed : refreshToken;
        // A missing or non-numeric expires_in falls back to the provider's default lifetime.
        refreshed.expiration = answer.value(QLatin1String("expires_in")).toInt(defaultLifetime);
        refreshed.created_at = now();
    }
    // A changed account or creation time marks a record replaced during the post; true is returned
    // here even when the post failed.
    if (m_token.account != startedFor.account || m_token.created_at != startedFor.created_at) {
        // The record now belongs to a newer sign-in and stays as it is; neither a success nor
        // a new sign-in page is due for it. The refreshed tokens go to their own account's
        // file, unless that account signed in anew.
        cloudLog(QStringLiteral("Token refresh ended after another sign-in; kept for its own "
                                "account only"));
        // When the same account signed in anew, its file already holds the newer token and is not
        // overwritten.
        if (answered && m_token.account != startedFor.account)
            writeTokenFile(refreshed);
        return true;
    }
    if (!answered)
        return false;
    setTokenRecord(refreshed);
    writeTokenFile(m_token);
    if (announce)
        emit authorizedSuccess(m_account, cloudType());
    return true;
}

bool BaseCloud::readListingPage(const QByteArray& reply, QLatin1String itemsKey, QJsonObject& page,
                                QJsonArray& items, QString& cursor)
{
    // Cleared first, so every false return leaves the cursor empty; page and items are set only on
    // success.
    cursor.clear();
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    if (!document.isObject() || !document.object().value(itemsKey).isArray())
        return false;
    page = document.object();
    items = page.value(itemsKey).toArray();
    return true;
}

bool BaseCloud::isEntry(const QJsonValue& item)
{
    const QJsonObject entry = item.toObject();
    const QJsonValue id = entry.value(QLatin1String("id"));
    const QJsonValue name = entry.value(QLatin1String("name"));
    // toObject on a non-object gives an empty object, hence the isObject check as well; {"id": 5,
    // "name": "a"} fails because its id is a number.
    return item.isObject() && id.isString() && !id.toString().isEmpty() && name.isString() &&
           !name.toString().isEmpty();
}

QDateTime BaseCloud::now() const
{
    // Tests replace the clock through setClock; each token time check reads it here.
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void BaseCloud::openUrl(const QUrl& url) const
{
    // A set opener replaces the desktop browser, for example in tests.
    if (m_opener)
        m_opener(url);
    else
        QDesktopServices::openUrl(url);
}
