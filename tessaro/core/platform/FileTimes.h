#pragma once

#include <QDateTime>
#include <QString>

// File times that QFileInfo does not promise on every file system.
class FileTimes
{
public:
    // When the file was made, as the file system recorded it; invalid where the file system
    // keeps no such time or the kernel cannot tell it.
    static QDateTime birthTime(const QString& path);
};
