#include "LeftAsides.h"

#include "AsideJournal.h"
#include "FileOps.h"
#include "SystemErrorText.h"
#include "TLogger.h"

#include <QMutex>

#include <algorithm>

#include <cerrno>

QList<LeftAsides::Unreturned> LeftAsides::giveBack()
{
    // One at a time: the start's and a deletion's may overlap.
    static QMutex mutex;
    const QMutexLocker locker(&mutex);
    QList<Unreturned> left;
    for (const AsideJournal::Record& record : AsideJournal::waiting()) {
        const FileOps::GiveBack done =
            FileOps::giveBack(record.folder, record.aside, record.name, record.ownFile);
        const int error = errno;
        if (done == FileOps::GiveBack::Done || done == FileOps::GiveBack::Gone) {
            if (done == FileOps::GiveBack::Done)
                splog_d(QStringLiteral("[LeftAsides]: %1 %2")
                            .arg(record.ownFile ? QStringLiteral("Removed the leftover")
                                                : QStringLiteral("Gave back"),
                                 record.path()));
            AsideJournal::settled(record.ticket);
            continue;
        }
        const QString reason = done == FileOps::GiveBack::NameTaken
                                   ? tr("another item has its name now")
                                   : SystemErrorText::reason(error);
        splog_d(QStringLiteral("[LeftAsides]: Could not give back %1, which lies at %2: %3")
                    .arg(record.path(), record.asidePath(), reason));
        left.append({record.path(), record.asidePath(), reason});
    }
    return left;
}

QString LeftAsides::title()
{
    return tr("Files Not Put Back");
}

QString LeftAsides::text(const QList<Unreturned>& left)
{
    if (left.isEmpty())
        return {};
    constexpr qsizetype named = 10;
    QStringList lines;
    for (qsizetype i = 0; i < std::min(left.size(), named); ++i)
        lines << tr("%1\nis at %2 (%3)").arg(left[i].path, left[i].keptAs, left[i].reason);
    if (left.size() > named)
        lines << tr("and %n more", nullptr, int(left.size() - named));
    return tr("These files were on their way out when the program ended or their drive went "
              "away, and could not be put back under their names yet. Each is still there, under "
              "a hidden name; the program tries again at its next start and before the next "
              "deletion.",
              nullptr, int(left.size())) +
           QStringLiteral("\n\n") + lines.join(QStringLiteral("\n\n"));
}
