/*
 * Registers this object under the file manager's bus name; each ShowItems call appends its
 * addresses.
 */
#include "FakeFileManager.h"

FakeFileManager::FakeFileManager()
    : name(QStringLiteral("org.freedesktop.FileManager1"),
           QStringLiteral("/org/freedesktop/FileManager1"), this)
{
}

void FakeFileManager::ShowItems(const QStringList& uris, const QString&)
{
    shown.append(uris);
}
