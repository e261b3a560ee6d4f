#include "DeletionCheck.h"

#include "FileOps.h"
#include "TFileData.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>

QString DeletionCheck::reasonToKeep(const QString& key, const QString& path,
                                    const QStringList& members, const QSet<QString>& chosenAnywhere,
                                    const QSet<QString>& chosenHere,
                                    const std::atomic<bool>* cancelled)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QCoreApplication::translate("DeletionCheck", "the file is gone");

    TFileData* store = TFileData::instance();
    if (!members.contains(path) || store->isSimilarEntry(key, path))
        return {}; // a similar image is no copy of the others

    QStringList copies;
    bool everyCopyChosenHere = true;
    for (const QString& member : members) {
        if (member == path || store->isSimilarEntry(key, member))
            continue;
        copies << member;
        if (!chosenHere.contains(member))
            everyCopyChosenHere = false;
    }
    if (everyCopyChosenHere)
        return {};

    QString reason =
        QCoreApplication::translate("DeletionCheck", "no copy that stays in the group");
    for (const QString& copy : std::as_const(copies)) {
        if (chosenAnywhere.contains(copy))
            continue;
        QString why;
        if (FileOps::sameContents(path, copy, cancelled, &why))
            return {};
        reason =
            QCoreApplication::translate("DeletionCheck", "%1 is no longer an identical copy (%2)")
                .arg(copy, why);
    }
    return reason;
}
