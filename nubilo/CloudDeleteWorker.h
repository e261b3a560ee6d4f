#pragma once

#include "BaseCloud.h"
#include "NubiloExport.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>

class QNetworkAccessManager;
class QNetworkReply;

// Deletes cloud files through their provider, a few requests at a time, on the thread it lives
// in. Files are named by their placeholder paths and answered by group key: deleted ones and
// the ones that were not. A file whose listing gave its version is deleted only while it is
// still that version. A 401 waits for the provider's one refresh and a throttled answer
// holds every request, so neither fails a file that the service would still delete.
class NUBILO_EXPORT CloudDeleteWorker : public QObject
{
    Q_OBJECT
public:
    enum DeleteMode { Permanent = 0, Trash = 1 };
    Q_ENUM(DeleteMode)

    static constexpr int defaultMaxInFlight = 5;
    // A request that moves no data for this long fails.
    static constexpr int defaultTimeoutMs = 30000;
    // For workers made afterwards; tests shorten it.
    static void setRequestTimeoutMs(int ms);

    explicit CloudDeleteWorker(QObject* parent = nullptr);

    // Why the files were not deleted when the provider's refresh was refused: the account must
    // sign in again. The program says it in the user's words.
    static QString signInNeeded() { return QStringLiteral("Sign-in needed"); }
    // Why a file was kept: its content changed on the service after the scan listed it.
    static QString changedSinceScan() { return QStringLiteral("Changed since the scan"); }

    // True when a failed deletion's answer says the file is gone already, which is as good as
    // deleted: OneDrive's 404, Dropbox's 409 "path_lookup/not_found".
    static bool isGoneAlready(int cloudType, int status, const QByteArray& body);
    // True when a deletion's answer says the file is no longer the version the request named:
    // OneDrive's 412, Dropbox's 409 "path_write/conflict".
    static bool isChangedSinceListed(int cloudType, int status, const QByteArray& body);

signals:
    void progressChanged(int done, int total);
    void deleteFinished(QHash<QString, QStringList> success, QHash<QString, QStringList> failed,
                        QString failedmsg);

public slots:
    void deleteFiles(BaseCloud* cloud, QHash<QString, QStringList> allFiles, DeleteMode mode);
    void abort();

private:
    struct Task
    {
        QString groupKey;
        QString file;         // placeholder path
        QString providerPath; // what the request names
        QString version;      // what the listing saw; empty: deleted whatever it is now
        QString sentToken;
        int throttled = 0;    // answers that asked it to wait
        bool renewed = false; // a 401 was answered by a refresh already
    };

    // Sends queued requests while fewer than the limit are in flight; answers when all ended.
    void startNext();
    // An empty text once the request is on its way, else why it was not sent.
    QString send(Task task);
    void onReplyFinished(QNetworkReply* reply);
    void fail(const Task& task, const QString& error);
    // A 401 or a throttled answer: true when the task waits to be sent again.
    bool sendAgainLater(Task& task, int status, const QByteArray& retryAfter);
    void onRenewalFinished(bool renewed);
    void finishIfDone();

    BaseCloud* cloud = nullptr;
    DeleteMode mode = Trash;
    QNetworkAccessManager* manager = nullptr;
    QList<Task> queue;
    QList<Task> awaitingRenewal;
    bool holdScheduled = false;
    QHash<QNetworkReply*, Task> running;
    QHash<QString, QStringList> success;
    QHash<QString, QStringList> failed;
    QString failedMsg;
    std::atomic_bool aborted{false};
    bool answered = false;
    int done = 0;
    int total = 0;
    int maxInFlight = defaultMaxInFlight;
    int timeoutMs = defaultTimeoutMs;
};
