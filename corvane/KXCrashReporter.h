#pragma once

#include "CorvaneExport.h"

#include <QDate>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>

namespace Kolvex {

// The crash-reporting client of the program and the libraries, one per process: message events are
// stored as JSON files in the database folder, with the tail of each attached file, and sent to the
// DSN's ingestion service in its envelope format when a DSN is configured; a crash handler writes a
// short report (signal, address, backtrace) beside them, which the next start turns into an event.
// The folder is bounded: past a count or a size the oldest events are dropped.
class CORVANE_EXPORT KXCrashReporter
{
public:
    // The levels of the ingestion protocol.
    enum class Level { Debug = -1, Info = 0, Warning = 1, Error = 2, Fatal = 3 };

    struct Options
    {
        QString databasePath; // folder for stored events and crash reports
        QString release;      // program version
        // "<scheme>://<public key>@<host>/<project>"; empty: events are only stored. The key
        // goes into requests only; it is never logged or stored with the events.
        QString dsn;
        QStringList attachments; // files whose last attachmentBytes go with every event
        // The file of a day (a log that starts a new file each day), whose tail goes with each
        // event of that day: for a crash report, the day of the crash, not of its adoption.
        std::function<QString(const QDate&)> dailyAttachment;
        qint64 attachmentBytes = 256 * 1024;
        int maxPendingEvents = 30;
        qint64 maxPendingBytes = 8 * 1024 * 1024;
        bool installCrashHandler = true;
        std::function<void(const QString&)> logger; // the client's own messages
    };

    static KXCrashReporter& instance();

    // Never blocks: a failure is reported through the logger and the program goes on.
    bool start(const Options& options);
    // Stops storing events and removes the crash handler. Sends already under way finish.
    void close();
    bool isRunning() const;

    // Stores (and, with an ingestion address, queues for sending) one message event. Returns the
    // stored file's path, or an empty string when the client is not running or the write failed.
    // Safe on any thread, also while a send is under way.
    QString captureMessage(Level level, const QString& logger, const QString& message,
                           const QVariantMap& tags = {}, const QVariantMap& extras = {});

    void setUser(const QVariantMap& user);
    void setTag(const QString& key, const QString& value);
    void addAttachment(const QString& path);

    // Sends every stored event to the DSN's envelope endpoint, removing each one the server
    // accepted (any 2xx answer) and keeping the rest for a later run. Asynchronous; needs a
    // running event loop on the calling thread. Only https, or http to a loopback address, is
    // used. The home folder leaves the machine as "~".
    void sendPending();
    // Events handed to the network and not answered yet.
    int pendingSends() const;

    // https anywhere, http only to 127.0.0.0/8, ::1 or localhost.
    static bool isAcceptableIngestUrl(const QUrl& url);

private:
    KXCrashReporter() = default;
    QString capture(Level level, const QString& logger, const QString& message,
                    const QVariantMap& tags, const QVariantMap& extras, const QDate& day);
    void log(const QString& text) const;
    void adoptCrashReports(const QString& folder);
    void sendFinished(const QString& path, int status, bool accepted);
    // Drops the oldest events beyond the bounds, never one under way nor `newest`; returns
    // the names dropped. Called with the lock held.
    QStringList prunePending(const QString& newest);

    mutable QMutex m_mutex;
    Options m_options;
    QVariantMap m_user;
    QVariantMap m_tags;
    QSet<QString> m_inFlight;
    bool m_running = false;
    quint64 m_sequence = 0;
};

} // namespace Kolvex
