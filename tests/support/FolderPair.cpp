/*
 * Builds folders X and Y, each holding a.txt and sub/c.txt, and checks after an operation which of
 * them are gone, moved or trashed. change alters one path, marked by its last character, either at
 * once or through the TFileDeleter hook just before X itself is removed; the destructor clears
 * that hook so it cannot reach a later test. faultOnDisk returns the first mismatch as text, or an
 * empty string when the disk and Trash match.
 */
#include "FolderPair.h"

#include "TFileDeleter.h"
#include "TempTree.h"
#include "TrashContents.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Each file's content is its own relative name, which faultOnDisk compares against.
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

QString FolderPair::changed(const QString& change) const
{
    static const QString marks = QStringLiteral("+=~@>/");
    // "X/a.txt~" names X/a.txt; '+', or a last character outside marks, falls to appending "new
    // work".
    return tree.path(marks.contains(change.back()) ? change.chopped(1) : change);
}

void FolderPair::change(const QString& change, bool betweenCheckAndRemoval) const
{
    const QString path = changed(change);
    const QChar mark = change.back();
    TempTree& t = tree;
    const auto apply = [path, mark, &t] {
        if (mark == QLatin1Char('=')) {
            TempTree::rewriteInPlace(path);
        } else if (mark == QLatin1Char('~')) {
            TempTree::replaceSameSize(path);
        } else if (mark == QLatin1Char('@')) {
            const QString moved =
                t.folder(QStringLiteral("away")) + QLatin1Char('/') + QFileInfo(path).fileName();
            // Moves the file into "away" and leaves a link to it at the old path.
            if (!QFile::rename(path, moved) || !QFile::link(moved, path))
                qWarning() << "cannot swap" << path << "for a link";
        } else if (mark == QLatin1Char('>')) {
            t.symlink(QDir(t.root()).relativeFilePath(path),
                      t.file(QStringLiteral("outside.txt"), "outside"));
        } else if (mark == QLatin1Char('/')) {
            t.folder(QDir(t.root()).relativeFilePath(path));
        } else {
            QFile file(path);
            if (!file.open(QIODevice::Append) || file.write("new work") != 8)
                qWarning() << "cannot write" << path;
        }
    };
    if (!betweenCheckAndRemoval) {
        apply();
        return;
    }
    // The hook sees every deletion but acts only on X itself, so the change lands after the checks
    // and before removal.
    TFileDeleter::setBeforeDeleteHook([apply, x = x](const QString& removed) {
        if (removed == x)
            apply();
    });
}

// method 0 expects every gone file in the Trash, 2 expects it under movedTo with its relative
// path, any other value only its absence; changed is exempt from the content check.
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
    // Sorted before comparing; with any method but 0 the Trash must hold nothing.
    if (TrashContents::originals() != trashed)
        return QStringLiteral("the Trash holds ") +
               TrashContents::originals().join(QLatin1Char(' '));
    return {};
}
