#pragma once

#include <QByteArray>
#include <QString>

// The processor as /proc/cpuinfo describes its first entry. Read from the file, never from a
// child process.
class CpuInfo
{
public:
    QString modelName;
    int family = 0;
    int model = 0;
    int stepping = 0;

    // Family, model and stepping as one number: model in the high byte, stepping in the low.
    int revision() const { return (model << 8) | stepping; }

    static CpuInfo current();
    // Fields missing from the text stay empty or 0.
    static CpuInfo parse(const QByteArray& cpuinfo);
};
