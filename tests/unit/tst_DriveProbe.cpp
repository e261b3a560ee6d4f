/*
 * Tests DriveProbe's sorting of block devices into Hdd, Ssd, Removable or ProbeFailed against a
 * fake sysfs tree. The tree is built once in initTestCase and handed to DriveProbe through
 * setSysfsRoot. kindOfDevice rows look devices up by major:minor number. kindOfPath checks a real
 * file's device through a tree made for it, and missingSysfs checks a root that does not exist.
 * Each slot that points the probe at another root restores sys before comparing, so later slots
 * still see the full tree.
 */
#include "DriveProbe.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QFile>

#include <sys/stat.h>
#include <sys/sysmacros.h>

// Builds a fake sysfs: disks under devices/, their numbers under dev/block/ as relative links,
// the way the kernel lays them out.
class TestDriveProbe : public QObject
{
    Q_OBJECT
private:
    // Kept as a member so the tree outlives every slot; the probe reads it through the root passed
    // in initTestCase.
    TempTree sys;

    // A whole disk at folder (relative to the root) with the given attributes; "" leaves one out.
    void disk(const QString& folder, const QByteArray& rotational, const QByteArray& removable)
    {
        // Made even when both attributes are left out, so the disk's folder exists either way.
        sys.folder(folder);
        if (!rotational.isEmpty())
            sys.file(folder + "/queue/rotational", rotational + '\n');
        if (!removable.isEmpty())
            sys.file(folder + "/removable", removable + '\n');
    }
    void partition(const QString& diskFolder, const QString& name)
    {
        // A partition is a subfolder of its disk, marked by a partition file holding 1.
        sys.file(diskFolder + '/' + name + "/partition", "1\n");
    }
    void number(const QString& id, const QString& folder)
    {
        // dev/block/ is two levels below the root, so "../../" climbs back to it; number("8:0",
        // sata) links dev/block/8:0 to the SATA disk's folder.
        sys.symlink("dev/block/" + id, "../../" + folder);
    }
    void slave(const QString& stacked, const QString& name, const QString& target)
    {
        // slaves/ sits one level below the stacked device; targets are relative to it.
        const int depth = int(stacked.count('/')) + 2;
        // For dm-0, "devices/virtual/block/dm-0" has 3 slashes, so depth is 5: the link sits five
        // folders deep, in devices/virtual/block/dm-0/slaves, and five "../" reach the root.
        QString up;
        for (int i = 0; i < depth; ++i)
            up += "../";
        sys.symlink(stacked + "/slaves/" + name, up + target);
    }

private slots:
    void initTestCase()
    {
        const QString sata =
            "devices/pci0000:00/0000:00:1f.2/ata1/host0/target0:0:0/0:0:0:0/block/sda";
        // Rotating and not removable; the disk and its partition each get a number, and both are
        // expected to read as Hdd.
        disk(sata, "1", "0");
        partition(sata, "sda1");
        number("8:0", sata);
        number("8:1", sata + "/sda1");

        const QString nvme = "devices/pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0/nvme0n1";
        disk(nvme, "0", "0");
        partition(nvme, "nvme0n1p2");
        number("259:0", nvme);
        number("259:2", nvme + "/nvme0n1p2");

        const QString usbSsd =
            "devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb";
        disk(usbSsd, "0", "0");
        partition(usbSsd, "sdb1");
        // Only the partition has a number; the USB port in its path is what the row expects to
        // make it Removable although it does not rotate.
        number("8:17", usbSsd + "/sdb1");

        const QString cardReader =
            "devices/pci0000:00/0000:00:1f.2/ata2/host1/target1:0:0/1:0:0:0/block/sdc";
        disk(cardReader, "1", "1");
        number("8:32", cardReader);

        // The disk's own folder says nothing; its device link leads through a USB port.
        const QString bridged = "devices/platform/bridge/block/sdd";
        disk(bridged, "0", "0");
        // Made so the device link below resolves to a real folder instead of dangling.
        sys.folder("devices/pci0000:00/0000:00:14.0/usb1/1-1");
        // The link sits in sdd, five folders deep; four "../" climb to devices/, from where the
        // path leads through usb1.
        sys.symlink(bridged + "/device", "../../../../pci0000:00/0000:00:14.0/usb1/1-1");
        number("8:48", bridged);

        const QString sdCard =
            "devices/platform/soc/fe340000.mmc/mmc_host/mmc0/mmc0:0001/block/mmcblk0";
        disk(sdCard, "0", "0");
        partition(sdCard, "mmcblk0p1");
        number("179:1", sdCard + "/mmcblk0p1");

        const QString silent =
            "devices/pci0000:00/0000:00:1f.2/ata3/host2/target2:0:0/2:0:0:0/block/sde";
        // No rotational entry, so the kind cannot be read and ProbeFailed is expected.
        disk(silent, "", "0");
        number("8:64", silent);

        // Device mapper: over one HDD partition, over a HDD and an SSD, and over nothing.
        disk("devices/virtual/block/dm-0", "0", "0");
        slave("devices/virtual/block/dm-0", "sda1", sata + "/sda1");
        number("254:0", "devices/virtual/block/dm-0");
        disk("devices/virtual/block/dm-1", "0", "0");
        slave("devices/virtual/block/dm-1", "sda1", sata + "/sda1");
        // Two slaves of different kinds give no single answer: ProbeFailed.
        slave("devices/virtual/block/dm-1", "nvme0n1p2", nvme + "/nvme0n1p2");
        number("254:1", "devices/virtual/block/dm-1");
        // A mapper with no slaves has nothing to inherit: ProbeFailed.
        disk("devices/virtual/block/dm-2", "0", "0");
        number("254:2", "devices/virtual/block/dm-2");
        // A mapper stacked on a mapper stacked on the SSD.
        disk("devices/virtual/block/dm-3", "1", "0");
        // dm-3's own rotational says 1 yet Ssd is expected, so a mapper's kind is taken from its
        // slaves, here through dm-4 down to the NVMe partition.
        slave("devices/virtual/block/dm-3", "dm-4", "devices/virtual/block/dm-4");
        disk("devices/virtual/block/dm-4", "1", "0");
        slave("devices/virtual/block/dm-4", "nvme0n1p2", nvme + "/nvme0n1p2");
        number("254:3", "devices/virtual/block/dm-3");

        // Rotational 1 but no slaves and a virtual path; the row expects ProbeFailed, not Hdd.
        disk("devices/virtual/block/loop0", "1", "0");
        number("7:0", "devices/virtual/block/loop0");

        // Set last, after the whole tree exists.
        DriveProbe::setSysfsRoot(sys.root());
    }

    void cleanupTestCase() { DriveProbe::setSysfsRoot({}); }

    void kindOfDevice_data()
    {
        QTest::addColumn<uint>("major");
        QTest::addColumn<uint>("minor");
        QTest::addColumn<int>("kind");

        QTest::newRow("SATA disk, rotating") << 8u << 0u << int(DriveProbe::Hdd);
        QTest::newRow("partition of a rotating disk") << 8u << 1u << int(DriveProbe::Hdd);
        QTest::newRow("NVMe disk") << 259u << 0u << int(DriveProbe::Ssd);
        QTest::newRow("partition of an NVMe disk") << 259u << 2u << int(DriveProbe::Ssd);
        QTest::newRow("solid state on USB") << 8u << 17u << int(DriveProbe::Removable);
        QTest::newRow("removable medium") << 8u << 32u << int(DriveProbe::Removable);
        QTest::newRow("device link through USB") << 8u << 48u << int(DriveProbe::Removable);
        QTest::newRow("memory card") << 179u << 1u << int(DriveProbe::Removable);
        QTest::newRow("no rotational entry") << 8u << 64u << int(DriveProbe::ProbeFailed);
        QTest::newRow("mapper over a HDD partition") << 254u << 0u << int(DriveProbe::Hdd);
        QTest::newRow("mapper over mixed disks") << 254u << 1u << int(DriveProbe::ProbeFailed);
        QTest::newRow("mapper over nothing") << 254u << 2u << int(DriveProbe::ProbeFailed);
        QTest::newRow("mapper over a mapper") << 254u << 3u << int(DriveProbe::Ssd);
        QTest::newRow("loop device") << 7u << 0u << int(DriveProbe::ProbeFailed);
        // No link under dev/block/ for 8:99.
        QTest::newRow("unknown number") << 8u << 99u << int(DriveProbe::ProbeFailed);
        QTest::newRow("anonymous device") << 0u << 45u << int(DriveProbe::ProbeFailed);
    }

    void kindOfDevice()
    {
        QFETCH(uint, major);
        QFETCH(uint, minor);
        QFETCH(int, kind);
        QCOMPARE(DriveProbe::kindOfDevice(makedev(major, minor)), kind);
    }

    void kindOfPath()
    {
        TempTree files;
        const QString file = files.file("a.txt", "x");
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
        int expected = int(DriveProbe::ProbeFailed);
        TempTree own;
        // A major of 0 is an anonymous device: no link is made, and ProbeFailed is expected, as in
        // the anonymous-device row.
        if (major(info.st_dev) != 0) {
            // Give the test's own device an SSD in a fake tree of its own.
            const QString folder = "devices/pci0000:00/0000:00:17.0/ata9/host9/block/sdz";
            own.file(folder + "/queue/rotational", "0\n");
            own.symlink(
                QStringLiteral("dev/block/%1:%2").arg(major(info.st_dev)).arg(minor(info.st_dev)),
                "../../" + folder);
            expected = int(DriveProbe::Ssd);
        }
        // All probes run before restoring the root: a failed QCOMPARE returns from the slot, which
        // would leave the probe on own's tree, removed when own goes out of scope.
        DriveProbe::setSysfsRoot(own.root());
        const int kind = DriveProbe::kindOfPath(file);
        const int missing = DriveProbe::kindOfPath(files.path("missing"));
        const int empty = DriveProbe::kindOfPath(QString());
        DriveProbe::setSysfsRoot(sys.root());
        QCOMPARE(kind, expected);
        QCOMPARE(missing, int(DriveProbe::ProbeFailed));
        QCOMPARE(empty, int(DriveProbe::ProbeFailed));
    }

    void missingSysfs()
    {
        // Never created, so every read under this root fails.
        DriveProbe::setSysfsRoot(sys.path("nowhere"));
        const int kind = DriveProbe::kindOfDevice(makedev(8, 0));
        DriveProbe::setSysfsRoot(sys.root());
        QCOMPARE(kind, int(DriveProbe::ProbeFailed));
    }
};

TESSARO_TEST_MAIN(TestDriveProbe)
#include "tst_DriveProbe.moc"
