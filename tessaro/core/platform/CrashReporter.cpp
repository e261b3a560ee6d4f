/*
 * Keeps one process-wide reporter that writes each captured message as a JSON event file into the
 * database folder. start() must succeed before captureMessage() stores anything. Tags, user and
 * attachments set in between are merged into every later event. One mutex guards all state.
 */
#include "CrashReporter.h"

#include <QDateTime>
#include <QJsonArray>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

CrashReporter& CrashReporter::instance()
{
    static CrashReporter reporter;
    return reporter;
}

bool CrashReporter::start(const Options& options)
{
    QMutexLocker lock(&m_mutex);
    // The options replace earlier ones even on failure, so attachments added before this call are
    // dropped.
    m_options = options;
    if (options.databasePath.isEmpty() || !QDir().mkpath(options.databasePath)) {
        m_running = false;
        // The lock is released before logging, so a logger that calls back into the reporter does
        // not wait on the mutex.
        lock.unlock();
        log(QStringLiteral("cannot use the database folder %1").arg(options.databasePath));
        return false;
    }
    m_running = true;
    return true;
}

void CrashReporter::close()
{
    QMutexLocker lock(&m_mutex);
    m_running = false;
}

bool CrashReporter::isRunning() const
{
    QMutexLocker lock(&m_mutex);
    return m_running;
}

QString CrashReporter::captureMessage(Level level, const QString& logger, const QString& message,
                                      const QVariantMap& tags, const QVariantMap& extras)
{
    QMutexLocker lock(&m_mutex);
    if (!m_running)
        return {};
    // Id128 gives 32 hex digits without braces, usable as a file name.
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    QVariantMap allTags = m_tags;
    // Tags passed with the call replace standing tags of the same key.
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
    // QSaveFile writes to a temporary file and renames it only on commit(), so a failed write
    // leaves no partial event behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(event).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
        lock.unlock();
        log(QStringLiteral("cannot store event %1").arg(path));
        return {};
    }
    return path;
}

void CrashReporter::setUser(const QVariantMap& user)
{
    QMutexLocker lock(&m_mutex);
    m_user = user;
}

void CrashReporter::setTag(const QString& key, const QString& value)
{
    QMutexLocker lock(&m_mutex);
    m_tags.insert(key, value);
}

void CrashReporter::addAttachment(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    // Named in every event captured from now until the next start().
    m_options.attachments.append(path);
}

void CrashReporter::sendPending() {}

void CrashReporter::log(const QString& text) const
{
    if (m_options.logger)
        m_options.logger(text);
}
