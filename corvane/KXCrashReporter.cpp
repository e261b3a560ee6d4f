#include "KXCrashReporter.h"

#include "IKXURLPolicy.h"
#include "KXCrashHandler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUuid>

#include <memory>

namespace Kolvex {

namespace {

constexpr int sendTimeoutMs = 30000;
constexpr qint64 maxCrashReportBytes = 64 * 1024;

QString eventPattern()
{
    return QStringLiteral("*.json");
}

// For log lines: never the user part or the query, where a key might hide.
QString safeAddress(const QUrl& url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace

KXCrashReporter& KXCrashReporter::instance()
{
    static KXCrashReporter reporter;
    return reporter;
}

bool KXCrashReporter::isAcceptableIngestUrl(const QUrl& url)
{
    return url.isValid() && IKXURLPolicy::IsSecureOrLoopback(url.toString().toStdString());
}

bool KXCrashReporter::start(const Options& options)
{
    QMutexLocker lock(&m_mutex);
    m_options = options;
    if (options.databasePath.isEmpty() || !QDir().mkpath(options.databasePath)) {
        m_running = false;
        lock.unlock();
        log(QStringLiteral("cannot use the database folder %1").arg(options.databasePath));
        return false;
    }
    m_running = true;
    lock.unlock();

    if (!options.ingestUrl.isEmpty() && !isAcceptableIngestUrl(QUrl(options.ingestUrl))) {
        log(QStringLiteral("events will not be sent to %1: only https, or http to this computer")
                .arg(safeAddress(QUrl(options.ingestUrl))));
    }
    adoptCrashReports(options.databasePath);
    if (options.installCrashHandler) {
        std::string error;
        if (!KXCrashHandler::Install(QFile::encodeName(options.databasePath).toStdString(),
                                     options.release.toStdString(),
                                     KXCrashHandler::ReportName::Stamped, &error))
            log(QString::fromStdString(error));
    }
    return true;
}

void KXCrashReporter::close()
{
    KXCrashHandler::Uninstall();
    QMutexLocker lock(&m_mutex);
    m_running = false;
}

bool KXCrashReporter::isRunning() const
{
    QMutexLocker lock(&m_mutex);
    return m_running;
}

QString KXCrashReporter::captureMessage(Level level, const QString& logger, const QString& message,
                                        const QVariantMap& tags, const QVariantMap& extras)
{
    QMutexLocker lock(&m_mutex);
    if (!m_running)
        return {};
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    QVariantMap allTags = m_tags;
    allTags.insert(tags);
    QJsonObject event{
        {QStringLiteral("event_id"), id},
        {QStringLiteral("timestamp"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("level"), int(level)},
        {QStringLiteral("logger"), logger},
        {QStringLiteral("message"), message},
        {QStringLiteral("release"), m_options.release},
        {QStringLiteral("tags"), QJsonObject::fromVariantMap(allTags)},
        {QStringLiteral("extra"), QJsonObject::fromVariantMap(extras)},
        {QStringLiteral("user"), QJsonObject::fromVariantMap(m_user)},
        {QStringLiteral("attachments"), QJsonArray::fromStringList(m_options.attachments)},
    };
    const QString path = m_options.databasePath + QStringLiteral("/%1.json").arg(id);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(event).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
        lock.unlock();
        log(QStringLiteral("cannot store event %1").arg(path));
        return {};
    }
    return path;
}

void KXCrashReporter::setUser(const QVariantMap& user)
{
    QMutexLocker lock(&m_mutex);
    m_user = user;
}

void KXCrashReporter::setTag(const QString& key, const QString& value)
{
    QMutexLocker lock(&m_mutex);
    m_tags.insert(key, value);
}

void KXCrashReporter::addAttachment(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    m_options.attachments.append(path);
}

// A report left by a crash becomes an ordinary event, so it travels like every other one.
void KXCrashReporter::adoptCrashReports(const QString& folder)
{
    const QDir dir(folder);
    const QStringList reports =
        dir.entryList({QString::fromStdString(KXCrashHandler::ReportPattern())},
                      QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : reports) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            log(QStringLiteral("cannot read crash report %1").arg(file.fileName()));
            continue;
        }
        const QString report = QString::fromUtf8(file.read(maxCrashReportBytes));
        file.close();
        const QString firstLine = report.section(QLatin1Char('\n'), 0, 0);
        const QString stored = captureMessage(Level::Fatal, QStringLiteral("crash"),
                                              QStringLiteral("Crash: %1").arg(firstLine), {},
                                              {{QStringLiteral("report"), report}});
        if (!stored.isEmpty())
            QFile::remove(file.fileName());
    }
}

void KXCrashReporter::sendPending()
{
    QMutexLocker lock(&m_mutex);
    if (!m_running || m_options.ingestUrl.isEmpty())
        return;
    const QUrl url(m_options.ingestUrl);
    const QByteArray key = m_options.ingestKey.toUtf8();
    const QDir dir(m_options.databasePath);
    lock.unlock();

    if (!isAcceptableIngestUrl(url)) {
        log(QStringLiteral("events not sent to %1: only https, or http to this computer")
                .arg(safeAddress(url)));
        return;
    }

    // Only files present now are sent; events stored while the requests run wait for the next
    // call. A file already under way is not sent twice.
    QStringList batch;
    lock.relock();
    for (const QString& name :
         dir.entryList({eventPattern()}, QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        const QString path = dir.filePath(name);
        if (!m_inFlight.contains(path)) {
            m_inFlight.insert(path);
            batch.append(path);
        }
    }
    lock.unlock();
    if (batch.isEmpty())
        return;

    auto* manager = new QNetworkAccessManager;
    auto open = std::make_shared<int>(int(batch.size()));
    auto done = [manager, open] {
        if (--*open == 0)
            manager->deleteLater();
    };
    for (const QString& path : batch) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            log(QStringLiteral("cannot read event %1").arg(path));
            sendFinished(path, 0, false);
            done();
            continue;
        }
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/json"));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(sendTimeoutMs);
        if (!key.isEmpty())
            request.setRawHeader(QByteArrayLiteral("Authorization"), "Bearer " + key);
        QNetworkReply* reply = manager->post(request, file.readAll());
        QObject::connect(reply, &QNetworkReply::finished, manager, [this, reply, path, done] {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            sendFinished(path, status,
                         reply->error() == QNetworkReply::NoError && status >= 200 && status < 300);
            reply->deleteLater();
            done();
        });
    }
}

void KXCrashReporter::sendFinished(const QString& path, int status, bool accepted)
{
    if (accepted) {
        if (!QFile::remove(path))
            log(QStringLiteral("cannot remove sent event %1").arg(path));
    } else if (status != 0) {
        log(QStringLiteral("event %1 kept: the server answered %2")
                .arg(QFileInfo(path).fileName())
                .arg(status));
    } else {
        log(QStringLiteral("event %1 kept: no answer from the server")
                .arg(QFileInfo(path).fileName()));
    }
    QMutexLocker lock(&m_mutex);
    m_inFlight.remove(path);
}

int KXCrashReporter::pendingSends() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_inFlight.size());
}

void KXCrashReporter::log(const QString& text) const
{
    std::function<void(const QString&)> logger;
    {
        QMutexLocker lock(&m_mutex);
        logger = m_options.logger;
    }
    if (logger)
        logger(text);
}

} // namespace Kolvex
