/*
 * Keeps one crash-reporting client per process, reached through instance(). start must run first:
 * it creates the database folder, sets the running flag, turns reports left by the crash handler
 * into Fatal events, prunes the folder and installs the handler. Otherwise capture returns an
 * empty path. capture writes each event as a JSON file and prunes the oldest ones. sendPending
 * reserves files in m_inFlight and posts their envelopes, and sendFinished removes each accepted
 * file and then the reservation. m_mutex guards the options, user, tags, reservations, running
 * flag and sequence; it is non-recursive, so it is released before any call to log, file reading
 * or user callback.
 */
#include "KXCrashReporter.h"

#include "IKXURLPolicy.h"
#include "KXCrashEnvelope.h"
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
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace Kolvex {

namespace {

// setTransferTimeout aborts a reply after 30 s with no bytes transferred. The reply then ends in
// an error, and the event is kept.
constexpr int sendTimeoutMs = 30000;
// Only the first 64 KiB of a crash report is read. The rest of a longer report is not stored.
constexpr qint64 maxCrashReportBytes = 64 * 1024;

QString eventPattern()
{
    return QStringLiteral("*.json");
}

// The name removable drives are mounted under; empty when the system knows no name.
QString loginName()
{
    struct passwd entry;
    struct passwd* found = nullptr;
    // The buffer holds the string fields of the password entry. A lookup failure or a missing
    // entry gives an empty name, which withoutHome ignores.
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return QFile::decodeName(found->pw_name);
}

// The last `limit` bytes of a file, from the first whole line on; false when it cannot be read.
bool readTail(const QString& path, qint64 limit, QByteArray* tail)
{
    // For example, with size 300 and limit 100 it reads bytes 200–299 and drops everything up to
    // the first newline, so no partial line is attached. If the chunk has no newline, it is kept
    // whole. A limit of 0 or less attaches nothing.
    QFile file(path);
    if (limit <= 0 || !file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const bool cut = size > limit;
    if (cut && !file.seek(size - limit))
        return false;
    *tail = file.read(limit);
    if (cut) {
        const qsizetype newline = tail->indexOf('\n');
        if (newline >= 0)
            tail->remove(0, newline + 1);
    }
    return true;
}

} // namespace

KXCrashReporter& KXCrashReporter::instance()
{
    // A function-local static is built on the first call, and its initialisation is thread-safe.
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
    // The options are stored even on failure, so log can reach the caller's logger for the message
    // below.
    m_options = options;
    if (options.databasePath.isEmpty() || !QDir().mkpath(options.databasePath)) {
        m_running = false;
        // log takes m_mutex itself, so it must run with the lock released, or it would deadlock.
        lock.unlock();
        log(QStringLiteral("cannot use the database folder %1").arg(options.databasePath));
        return false;
    }
    m_running = true;
    lock.unlock();

    // A bad DSN is only logged. Events are still stored; sendPending refuses them.
    if (!options.dsn.isEmpty() && !KXCrashEnvelope::endpointOf(options.dsn).isValid()) {
        log(QStringLiteral("events will not be sent to %1: not a usable DSN, or neither https nor "
                           "http to this computer")
                .arg(IKXURLPolicy::ForLog(QUrl(options.dsn))));
    }
    // This has to follow m_running = true, because capture returns empty while not running. It
    // runs unlocked because capture takes the lock.
    adoptCrashReports(options.databasePath);
    lock.relock();
    // An empty newest protects nothing beyond the files under way.
    const QStringList dropped = prunePending({});
    lock.unlock();
    for (const QString& name : dropped)
        log(QStringLiteral("event %1 dropped: too many events are waiting").arg(name));
    if (options.installCrashHandler) {
        std::string error;
        // The handler is installed last, with the folder in the file system's name encoding.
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
    return capture(level, logger, message, tags, extras, QDate::currentDate());
}

// day picks the daily attachment. captureMessage passes today, while adopted crash reports pass
// the day of the crash.
QString KXCrashReporter::capture(Level level, const QString& logger, const QString& message,
                                 const QVariantMap& tags, const QVariantMap& extras,
                                 const QDate& day)
{
    QStringList files;
    qint64 tailBytes = 0;
    std::function<QString(const QDate&)> dailyAttachment;
    {
        // The settings are copied under the lock, and the files and the dailyAttachment callback
        // are then read without it, so slow disks or user code do not block other threads.
        QMutexLocker lock(&m_mutex);
        if (!m_running)
            return {};
        files = m_options.attachments;
        tailBytes = m_options.attachmentBytes;
        dailyAttachment = m_options.dailyAttachment;
    }
    if (dailyAttachment)
        files.append(dailyAttachment(day));
    // The contents as they are now: by the time the event is sent the log has moved on. A file
    // not written yet (today's log early in the day) is left out.
    QJsonArray attachments;
    for (const QString& file : files) {
        QByteArray tail;
        if (readTail(file, tailBytes, &tail))
            attachments.append(QJsonObject{{QStringLiteral("filename"), QFileInfo(file).fileName()},
                                           {QStringLiteral("data"), QString::fromUtf8(tail)}});
    }

    QMutexLocker lock(&m_mutex);
    // This is checked again because close may have run while the files were being read.
    if (!m_running)
        return {};
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    // QMap::insert replaces existing keys, so a tag passed with this call overrides a stored tag
    // of the same name.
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
        {QStringLiteral("attachments"), attachments},
    };
    // Named by time and then by order within this run, so that the name order is the age
    // order when the folder is bounded.
    const QString path =
        m_options.databasePath +
        QStringLiteral("/%1-%2-%3.json")
            .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz")))
            .arg(++m_sequence, 10, 10, QLatin1Char('0'))
            .arg(id);
    // QSaveFile writes to a temporary file and renames it on commit. A sender or the pruner
    // therefore never sees a half-written event, and a failed write leaves no file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(event).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
        lock.unlock();
        log(QStringLiteral("cannot store event %1").arg(path));
        return {};
    }
    // Passing the new path guarantees the event just stored is never the one dropped.
    const QStringList dropped = prunePending(path);
    lock.unlock();
    for (const QString& name : dropped)
        log(QStringLiteral("event %1 dropped: too many events are waiting").arg(name));
    return path;
}

// Name order is age order, so the loop removes from the oldest. For example, 32 files with a limit
// of 30 lose the first two removable ones. A file that is skipped (newest, under way, or failing
// to remove) leaves count and bytes unchanged, so the next older file is tried.
QStringList KXCrashReporter::prunePending(const QString& newest)
{
    const QFileInfoList events =
        QDir(m_options.databasePath)
            .entryInfoList({eventPattern()}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    qsizetype count = events.size();
    qint64 bytes = 0;
    for (const QFileInfo& event : events)
        bytes += event.size();
    QStringList dropped;
    for (const QFileInfo& event : events) {
        if (count <= m_options.maxPendingEvents && bytes <= m_options.maxPendingBytes)
            break;
        const QString path = event.filePath();
        if (path == newest || m_inFlight.contains(path) || !QFile::remove(path))
            continue;
        --count;
        bytes -= event.size();
        dropped.append(event.fileName());
    }
    return dropped;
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
    // A report file is removed only after its event was stored. If storing fails, the report stays
    // and is adopted again at the next start.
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
        // Written as the program crashed: its day names the log of the crashed run.
        const QDate crashDay = QFileInfo(file).lastModified().date();
        file.close();
        // The first line goes into the message, and the whole report goes into extras, where it is
        // scrubbed when sent.
        const QString firstLine = report.section(QLatin1Char('\n'), 0, 0);
        const QString stored = capture(Level::Fatal, QStringLiteral("crash"),
                                       QStringLiteral("Crash: %1").arg(firstLine), {},
                                       {{QStringLiteral("report"), report}}, crashDay);
        if (!stored.isEmpty())
            QFile::remove(file.fileName());
    }
}

void KXCrashReporter::sendPending()
{
    QMutexLocker lock(&m_mutex);
    if (!m_running || m_options.dsn.isEmpty())
        return;
    const QString dsn = m_options.dsn;
    const QDir dir(m_options.databasePath);
    // The lock is released before endpointOf and log, since log takes the lock.
    lock.unlock();

    const KXCrashEnvelope::Endpoint endpoint = KXCrashEnvelope::endpointOf(dsn);
    if (!endpoint.isValid()) {
        log(QStringLiteral("events not sent to %1: not a usable DSN, or neither https nor http "
                           "to this computer")
                .arg(IKXURLPolicy::ForLog(QUrl(dsn))));
        return;
    }

    // Only files present now are sent; events stored while the requests run wait for the next
    // call. A file already under way is not sent twice.
    QStringList batch;
    // Reserving under the lock keeps two concurrent calls from posting the same file. It also
    // stops prunePending from deleting the file during the send.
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

    // The manager has no parent and is deleted once every batch entry has been settled. open
    // counts the entries still unsettled; with 3 files of which one is unreadable, it reaches 0
    // after the two replies finish.
    auto* manager = new QNetworkAccessManager;
    auto open = std::make_shared<int>(int(batch.size()));
    auto done = [manager, open] {
        if (--*open == 0)
            manager->deleteLater();
    };
    // The home folder and login name are looked up once for the whole batch.
    const QString home = QDir::homePath();
    const QString user = loginName();
    for (const QString& path : batch) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            log(QStringLiteral("cannot read event %1").arg(path));
            // Status 0 and not accepted keep the file, and clear its reservation so a later call
            // tries again.
            sendFinished(path, 0, false);
            done();
            continue;
        }
        const QJsonDocument stored = QJsonDocument::fromJson(file.readAll());
        file.close();
        if (!stored.isObject()) {
            // It can never be sent; kept, it would only take a place in the folder.
            log(QStringLiteral("event %1 is damaged and was dropped")
                    .arg(QFileInfo(path).fileName()));
            // Passing accepted as true removes the damaged file through the same path as a sent
            // one.
            sendFinished(path, 0, true);
            done();
            continue;
        }
        QNetworkRequest request(endpoint.url);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-sentry-envelope"));
        // Redirects are not followed, so the request and its key header go only to the endpoint
        // that passed the policy check. A 3xx answer is not 2xx, so the event is kept.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(sendTimeoutMs);
        request.setRawHeader(KXCrashEnvelope::authHeaderName(),
                             KXCrashEnvelope::authHeader(endpoint.publicKey));
        QNetworkReply* reply = manager->post(
            request, KXCrashEnvelope::build(stored.object(), dsn, QDateTime::currentDateTimeUtc(),
                                            home, user));
        // Using the manager as context runs the lambda in its thread. this stays valid because the
        // reporter is a process-wide static.
        QObject::connect(reply, &QNetworkReply::finished, manager, [this, reply, path, done] {
            // Without an HTTP response (a timeout or a connection error), the attribute is invalid
            // and toInt gives 0, which sendFinished reports as no answer.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            sendFinished(path, status,
                         reply->error() == QNetworkReply::NoError && status >= 200 && status < 300);
            reply->deleteLater();
            done();
        });
    }
}

// The file is removed before its reservation is dropped, so a concurrent sendPending cannot
// reserve a file that is about to disappear.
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
    // This counts every reserved path, including files sendPending is still reading.
    QMutexLocker lock(&m_mutex);
    return int(m_inFlight.size());
}

void KXCrashReporter::log(const QString& text) const
{
    // The callback is copied under the lock and called without it, so a logger may call back into
    // the reporter without deadlocking.
    std::function<void(const QString&)> logger;
    {
        QMutexLocker lock(&m_mutex);
        logger = m_options.logger;
    }
    if (logger)
        logger(text);
}

} // namespace Kolvex
