#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

// The program's crash-reporting client: message events are stored as JSON files in the database
// folder and sent to the ingestion address when one is configured; a crash handler writes a short
// report (signal, address, backtrace) beside them.
class CrashReporter
{
public:
    // The levels of the ingestion protocol.
    enum class Level { Debug = -1, Info = 0, Warning = 1, Error = 2, Fatal = 3 };

    struct Options
    {
        QString databasePath;       // folder for stored events and crash reports
        QString release;            // program version
        QString ingestUrl;          // empty: events are only stored
        QStringList attachments;    // files named in every event
        bool installCrashHandler = true;
        std::function<void(const QString&)> logger; // the client's own messages
    };

    static CrashReporter& instance();

    // Never blocks: a failure is reported through the logger and the program goes on.
    bool start(const Options& options);
    void close();
    bool isRunning() const;

    // Stores (and, with an ingestion address, queues for sending) one message event. Returns the
    // stored file's path, or an empty string when the client is not running or the write failed.
    QString captureMessage(Level level, const QString& logger, const QString& message,
                           const QVariantMap& tags = {}, const QVariantMap& extras = {});

    void setUser(const QVariantMap& user);
    void setTag(const QString& key, const QString& value);
    void addAttachment(const QString& path);

    // Sends every stored event to the ingestion address, removing each one the server accepted.
    // Asynchronous; needs a running event loop on the calling thread.
    void sendPending();

private:
    CrashReporter() = default;
    void log(const QString& text) const;

    mutable QMutex m_mutex;
    Options m_options;
    QVariantMap m_user;
    QVariantMap m_tags;
    bool m_running = false;
};
