#include "FolderPair.h"

#include "TFileDeleter.h"
#include "TempTree.h"
#include "TrashContents.h"

#include <QFile>
#include <QFileInfo>

namespace {
const QStringList files{QStringLiteral("a.txt"), QStringLiteral("sub/c.txt")};
} // namespace

FolderPair::FolderPair(TempTree& tree) : tree(tree)
{
    for (const QString& folder : {QStringLiteral("X"), QStringLiteral("Y")})
        for (const QString& file : files)
            tree.file(folder + QLatin1Char('/') + file, file.toUtf8());
    x = tree.path(QStringLiteral("X"));
    y = tree.path(QStringLiteral("Y"));
}

FolderPair::~FolderPair()
{
    TFileDeleter::setBeforeDeleteHook({});
}

void FolderPair::write(const QString& relative, bool betweenCheckAndRemoval) const
{
    const QString path = tree.path(relative);
    const auto append = [path] {
        QFile file(path);
        if (!file.open(QIODevice::Append) || file.write("new work") != 8)
            qWarning() << "cannot write" << path;
    };
    if (!betweenCheckAndRemoval) {
        append();
        return;
    }
    TFileDeleter::setBeforeDeleteHook([append, x = x](const QString& removed) {
        if (removed == x)
            append();
    });
}

QString FolderPair::faultOnDisk(const QStringList& gone, int method, const QString& movedTo,
                                const QString& changed) const
{
    QStringList trashed;
    for (const QString& folder : {QStringLiteral("X"), QStringLiteral("Y")}) {
        for (const QString& file : files) {
            const QString relative = folder + QLatin1Char('/') + file;
            const QString path = tree.path(relative);
            if (gone.contains(relative)) {
                if (QFileInfo::exists(path))
                    return relative + QStringLiteral(" is still there");
                if (method == 0)
                    trashed << path;
                if (method == 2 && !QFileInfo::exists(movedTo + QLatin1Char('/') + relative))
                    return relative + QStringLiteral(" was not moved");
                continue;
            }
            QFile kept(path);
            if (!kept.open(QIODevice::ReadOnly))
                return relative + QStringLiteral(" is gone");
            if (relative != changed && kept.readAll() != file.toUtf8())
                return relative + QStringLiteral(" changed");
        }
    }
    trashed.sort();
    if (TrashContents::originals() != trashed)
        return QStringLiteral("the Trash holds ") +
               TrashContents::originals().join(QLatin1Char(' '));
    return {};
}
