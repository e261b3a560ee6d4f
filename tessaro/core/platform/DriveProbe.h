#pragma once

#include <QString>

#include <sys/types.h>

// Tells what kind of drive a file lives on, from the block-device entries under sysfs. Scanners
// use it to pick a reading strategy; a wrong answer only costs speed, never correctness.
class DriveProbe
{
public:
    enum Kind { Ssd = 0, Hdd = 1, Removable = 2, ProbeFailed = 3 };

    // The kind of the drive holding path (followed if it is a link); ProbeFailed when the path
    // cannot be examined or lies on no block device (network, tmpfs, unresolvable mapper).
    static int kindOfPath(const QString& path);
    static int kindOfDevice(dev_t device);

    // The sysfs root to read ("/sys" by default); tests point it at a fake tree. An empty
    // root restores the default.
    static void setSysfsRoot(const QString& root);
    static QString sysfsRoot();
};
