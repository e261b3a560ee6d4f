#include "SourceFolders.h"

#include "SystemFolders.h"
#include "TUtils.h"

#include <QDir>
#include <QFileInfo>

QString SourceFolders::canonical(const QString& path)
{
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : real;
}

bool SourceFolders::isSystemFolder(const QString& path)
{
    return SystemFolders::isSystemFolder(canonical(path));
}

bool SourceFolders::isCovered(const QString& path, const QStringList& listed)
{
    QStringList chain;
    folderAndParents(canonical(path), chain);
    for (const QString& folder : listed)
        if (chain.contains(canonical(folder)))
            return true;
    return false;
}

QStringList SourceFolders::withoutNested(const QStringList& listed)
{
    QStringList real;
    for (const QString& folder : listed)
        real.append(canonical(folder));

    QStringList kept;
    for (qsizetype j = 0; j < listed.size(); ++j) {
        QStringList chain;
        folderAndParents(real[j], chain);
        bool nested = false;
        for (qsizetype i = 0; i < listed.size() && !nested; ++i) {
            if (i == j)
                continue;
            // An equal entry earlier in the list is the one kept.
            nested = real[i] == real[j] ? i < j : chain.contains(real[i]);
        }
        if (!nested)
            kept.append(listed[j]);
    }
    return kept;
}
