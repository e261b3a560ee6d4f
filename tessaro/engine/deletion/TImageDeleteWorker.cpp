#include "TImageDeleteWorker.h"

#include "TConstants.h"
#include "TFileDeleter.h"
#include "TLogger.h"
#include "TUtils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRegularExpression>
#include <QSet>

TImageDeleteWorker::TImageDeleteWorker(QObject* parent) : QObject(parent) {}

void TImageDeleteWorker::doDelete()
{
    progress = 0;
    try {
        deleteSelected(files);
        deleteSelected(dirs);
    } catch (const std::exception& e) {
        splog_d(QStringLiteral("[TImageDeleteWorker]: Deletion stopped: %1").arg(e.what()));
    } catch (...) {
        splog_d(QStringLiteral("[TImageDeleteWorker]: Deletion stopped by an unknown error."));
    }
    emit finished(files, dirs, selected);
}

void TImageDeleteWorker::setCancelled()
{
    qDebug() << "Cancelled slot called!";
    cancelled = true;
}

void TImageDeleteWorker::deleteSelected(QHash<QString, QStringList>& groups)
{
    const QStringList keys = selected.keys();
    for (const QString& key : keys) {
        if (cancelled)
            return;
        const auto group = groups.find(key);
        if (group == groups.end())
            continue;
        QStringList& members = *group;
        const QStringList chosen = selected.value(key);
        QSet<QString> deleted;

        for (const QString& member : chosen) {
            if (cancelled)
                break;
            if (members.contains(member)) {
                if (TFileDeleter::deleteEntry(member, deleteMode, targetFolder).ok) {
                    members.removeAll(member);
                    deleted.insert(member);
                }
            } else {
                // The member stands for its similar-image entries ("<path>_simlar_<score>").
                const QRegularExpression entryOf(
                    QStringLiteral("^%1%2_\\d+$")
                        .arg(QRegularExpression::escape(member),
                             QRegularExpression::escape(similarMarker)));
                for (qsizetype i = members.size() - 1; i >= 0; --i) {
                    if (!entryOf.match(members.at(i)).hasMatch())
                        continue;
                    const QString path = stripSimilarSuffix(members.at(i));
                    if (TFileDeleter::deleteEntry(path, deleteMode, targetFolder).ok) {
                        members.removeAt(i);
                        deleted.insert(path);
                    }
                }
            }
            emit progressChanged(++progress);
            if (progress % 10 == 0)
                QCoreApplication::processEvents();
        }

        QStringList remaining;
        for (const QString& member : chosen) {
            if (!deleted.contains(member))
                remaining.append(member);
        }
        if (remaining.isEmpty())
            selected.remove(key);
        else
            selected.insert(key, remaining);
        if (members.size() < 2)
            groups.erase(group);
    }
}
