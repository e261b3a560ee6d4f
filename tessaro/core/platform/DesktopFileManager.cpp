/*
 * Shows a file to the user by asking a file manager on the session bus to select it, with an
 * asynchronous call watched in context's thread. Any failure falls back to opening the file's
 * folder through TDialogs::openUrl. done hears which way worked.
 */
#include "DesktopFileManager.h"

#include "TDialogs.h"
#include "TLogger.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QUrl>

bool DesktopFileManager::openContainingFolder(const QString& path)
{
    return TDialogs::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

void DesktopFileManager::showItem(const QString& path, QObject* context,
                                  std::function<void(bool shown)> done)
{
    // Copies path and done, since it may run after showItem() has returned.
    const auto fallBack = [path, done] {
        const bool shown = openContainingFolder(path);
        if (done)
            done(shown);
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // With no session bus, done runs before showItem() returns.
        fallBack();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of file URIs and a startup id, left empty here.
    call << QStringList{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString()}
         << QString();
    // Parented to context: if context is destroyed first, the watcher goes with it and done never
    // runs.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done, fallBack](QDBusPendingCallWatcher* answer) {
                         answer->deleteLater();
                         const QDBusPendingReply<> reply = *answer;
                         if (!reply.isError()) {
                             if (done)
                                 done(true);
                             return;
                         }
                         splog_d(QStringLiteral("[DesktopFileManager]: No file manager selects "
                                                "the file (%1); its folder is opened instead.")
                                     .arg(reply.error().name()));
                         // Any error, including no service or no answer within timeoutMs, ends in
                         // the folder being opened.
                         fallBack();
                     });
}
