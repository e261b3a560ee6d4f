/*
 * Tests the machine description, byte-size formatting, the parsers for kernel and distribution
 * names, GPU enumeration from a folder tree laid out like the kernel's PCI devices, and the
 * registry kept in a file. init() deletes the registry file before every slot, so each slot starts
 * with an empty registry. A slot that moves the file with SetFilePath restores the default with an
 * empty path before asserting anything. The GPU slots build fake device folders with TempTree and
 * give the tree's root to KXGPUDeviceMgr, so the real hardware does not affect their results.
 */
#include "IKXError.h"
#include "IKXGPUDeviceInfo.h"
#include "IKXRegistryHelper.h"
#include "IKXSystemInfo.h"
#include "KXGPUDeviceMgr.h"
#include "KXMemInfo.h"
#include "KXRegistry.h"
#include "KXSystemInfoPosix.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QFile>
#include <QSaveFile>

#include <clocale>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace Kolvex;

namespace {

// Builds a device info from the three memory sizes that IsGreaterThan ranks by. The name only lets
// an assertion tell devices apart.
std::shared_ptr<IKXGPUDeviceInfo> gpu(int64_t video, int64_t system, int64_t shared,
                                      const std::string& name = {})
{
    auto info = IKXGPUDeviceInfo::MallocGPUDeviceInfo();
    info->SetName(name);
    info->SetDedicatedVideoMemory(video);
    info->SetDedicatedSystemMemory(system);
    info->SetSharedSystemMemory(shared);
    return info;
}

// One PCI device folder as the kernel lays it out.
void pciDevice(TempTree& tree, const QString& slot, const QByteArray& pciClass,
               const QByteArray& vendor, const QByteArray& device, const QByteArray& vram = {})
{
    // Each value ends in a newline, as kernel attribute files do, so the reader has to strip it.
    tree.file(slot + "/class", pciClass + "\n");
    tree.file(slot + "/vendor", vendor + "\n");
    tree.file(slot + "/device", device + "\n");
    // Only devices given a size get a mem_info_vram_total file.
    if (!vram.isEmpty())
        tree.file(slot + "/mem_info_vram_total", vram + "\n");
}

} // namespace

class TestSystemInfo : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every slot. Removing the file stops values written by one slot from being seen
    // by the next.
    void init() { QFile::remove(QString::fromStdString(KXRegistry::FilePath())); }

    void formatSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // The tests run under C.UTF-8, whose digits are not grouped.
        QTest::newRow("below a kilobyte") << qint64(1023) << "1023 bytes";
        // Below 1024 the count prints plainly, sign included. From 1024 up, the largest whole unit
        // rounded down comes first, then the exact count: 1048575 bytes is 1023.99 KB and prints
        // as "1023 KB".
        QTest::newRow("negative") << qint64(-5) << "-5 bytes";
        QTest::newRow("one kilobyte") << qint64(1024) << "1 KB(1024 bytes)";
        QTest::newRow("just below a megabyte") << qint64(1048575) << "1023 KB(1048575 bytes)";
        // 5 * 1048576 + 7 = 5242887, which shows as 5 MB because the extra 7 bytes are dropped by
        // rounding down.
        QTest::newRow("megabytes") << qint64(5 * 1048576 + 7) << "5 MB(5242887 bytes)";
        // 17179869184 is 16 * 1024^3, the first row in gigabytes.
        QTest::newRow("gigabytes") << qint64(17179869184) << "16 GB(17179869184 bytes)";
    }

    void formatSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(IKXSystemInfo::FormatSize(bytes)), text);
    }

    void unknownLocaleInTheEnvironmentIsNoFailure()
    {
        const QByteArray old = qgetenv("LC_ALL");
        // A locale name the C library does not know must not make FormatWithCommas fail. It falls
        // back to ungrouped digits.
        qputenv("LC_ALL", "xx_XX.NOPE");
        const std::string text = IKXSystemInfo::FormatWithCommas(1234567);
        qputenv("LC_ALL", old);
        QCOMPARE(QString::fromStdString(text), QStringLiteral("1234567"));
    }

    void describesThisMachine()
    {
        // Shared hands out one instance, so two calls must return the same pointer.
        auto info = IKXSystemInfo::Shared();
        QVERIFY(info == IKXSystemInfo::Shared());
        int64_t total = 0;
        // The reported memory size must equal what KXMemInfo reads. The null pointer skips its
        // second output.
        QVERIFY(KXMemInfo::Read(&total, nullptr));
        QCOMPARE(info->GetPhysicalMemorySize(), total);
        QVERIFY(total > 0);
        QVERIFY(QString::fromStdString(info->GetSystemName()).startsWith("Linux"));
        // The version must have exactly three numeric parts, the form VersionFromRelease produces
        // below.
        QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+$")
                    .match(QString::fromStdString(info->GetSystemVersion()))
                    .hasMatch());
#if defined(__x86_64__)
        QCOMPARE(QString::fromStdString(info->GetArchitecture()), QStringLiteral("x86_64"));
#endif
        QVERIFY(QString::fromStdString(info->FormatPhysicalMemorySize()).contains(" bytes"));
    }

    void namesFromTheKernelAndDistribution_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("x86_64") << "arch"
                                << "x86_64"
                                << "x86_64";
        // Machine names map onto a fixed set: aarch64 becomes arm64, armv7l becomes arm, i686
        // becomes i386, and a name outside the table, such as riscv64, becomes unknown.
        QTest::newRow("aarch64") << "arch"
                                 << "aarch64"
                                 << "arm64";
        QTest::newRow("armv7l") << "arch"
                                << "armv7l"
                                << "arm";
        QTest::newRow("i686") << "arch"
                              << "i686"
                              << "i386";
        QTest::newRow("ia64") << "arch"
                              << "ia64"
                              << "ia64";
        QTest::newRow("riscv64") << "arch"
                                 << "riscv64"
                                 << "unknown";
        // Only the leading numbers are kept, so the suffix after the dash is dropped. Missing
        // parts are padded with zero, giving "5.10.0", and text with no leading number gives
        // "0.0.0".
        QTest::newRow("debian release") << "version"
                                        << "6.1.0-18-amd64"
                                        << "6.1.0";
        QTest::newRow("two parts") << "version"
                                   << "5.10"
                                   << "5.10.0";
        QTest::newRow("garbage release") << "version"
                                         << "abc"
                                         << "0.0.0";
        // A part too large to read is clamped, so twenty nines become 999999999.
        QTest::newRow("huge part") << "version"
                                   << "99999999999999999999.1.2"
                                   << "999999999.1.2";
        // The name is "Linux" followed by PRETTY_NAME when present, otherwise by NAME, with quotes
        // removed. With neither it is just "Linux".
        QTest::newRow("pretty name")
            << "name"
            << "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
            << "Linux Debian GNU/Linux 12 (bookworm)";
        QTest::newRow("name only") << "name"
                                   << "NAME=Alpine\n"
                                   << "Linux Alpine";
        QTest::newRow("nothing usable") << "name"
                                        << "junk"
                                        << "Linux";
    }

    void namesFromTheKernelAndDistribution()
    {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const std::string in = input.toStdString();
        // kind selects which of the three parsers a row exercises.
        const std::string out = kind == "arch" ? KXSystemInfoPosix::ArchitectureFromMachine(in)
                                : kind == "version"
                                    ? KXSystemInfoPosix::VersionFromRelease(in)
                                    : KXSystemInfoPosix::SystemNameFromOsRelease(in);
        QCOMPARE(QString::fromStdString(out), expected);
    }

    void gpusFromPciDevices()
    {
        TempTree tree;
        // PCI class 0x03xxxx marks a display controller and 0x0601xx a bridge, so two of these
        // three folders are expected to count as GPUs.
        pciDevice(tree, "0000:00:02.0", "0x030000", "0x8086", "0x0a16");
        pciDevice(tree, "0000:01:00.0", "0x030200", "0x1002", "0x73bf", "17163091968");
        pciDevice(tree, "0000:00:1f.0", "0x060100", "0x8086", "0x9c43"); // a bridge
        KXGPUDeviceMgr manager(tree.root().toStdString());
        // EnumeratorGPUs returns an error object that is null on success, so the negation asserts
        // success.
        QVERIFY(!manager.EnumeratorGPUs());
        QCOMPARE(manager.GetDeviceCount(), 2);
        // Identifiers lose the "0x" prefix and leading zeros: "0x0a16" reads as "a16".
        QCOMPARE(QString::fromStdString(manager.GetDevice(0)->GetVendorID()), "8086");
        QCOMPARE(QString::fromStdString(manager.GetDevice(0)->GetDeviceID()), "a16");
        QCOMPARE(QString::fromStdString(manager.GetDevice(1)->GetVendorID()), "1002");
        QCOMPARE(manager.GetDevice(1)->GetDedicatedVideoMemory(), int64_t(17163091968));
        // The device with a VRAM total outranks the one without.
        QVERIFY(manager.GetBestDevice() == manager.GetDevice(1));
        // An index outside 0 to count-1 yields null.
        QVERIFY(!manager.GetDevice(-1));
        QVERIFY(!manager.GetDevice(2));

        // Enumerating again starts from an empty list.
        QVERIFY(!manager.EnumeratorGPUs());
        // Still 2, not 4, so each enumeration clears the earlier list before filling it.
        QCOMPARE(manager.GetDeviceCount(), 2);
    }

    void noPciFolderMeansNoGpuAndNoError()
    {
        // A missing devices folder counts as no GPUs rather than an error.
        KXGPUDeviceMgr manager("/nonexistent/pci/devices");
        QVERIFY(!manager.EnumeratorGPUs());
        QCOMPARE(manager.GetDeviceCount(), 0);
        QVERIFY(!manager.GetBestDevice());
        // The shared manager, reading the real machine, must also enumerate without error.
        QVERIFY(!IKXGPUDeviceMgr::Shared()->EnumeratorGPUs());
    }

    void bestDeviceAndComparison()
    {
        KXGPUDeviceMgr manager("/nonexistent");
        // AddDevice appends directly. The nonexistent root keeps the real devices out of this
        // list.
        manager.AddDevice(gpu(1, 0, 0, "first"));
        manager.AddDevice(gpu(0, 99, 99, "smaller"));
        manager.AddDevice(gpu(1, 0, 0, "equal, later"));
        // "equal, later" has the same sizes as "first" yet is not chosen, so the best pick changes
        // only for a strictly greater device.
        QCOMPARE(QString::fromStdString(manager.GetBestDevice()->GetName()), "first");

        auto a = gpu(1, 0, 0);
        // The comparison is strict, so a device is not greater than itself. Any device is greater
        // than null.
        QVERIFY(!a->IsGreaterThan(a));
        QVERIFY(a->IsGreaterThan(nullptr));
        // Dedicated video memory is compared first: 1 wins over 0 whatever the other two sizes
        // are.
        QVERIFY(a->IsGreaterThan(gpu(0, 99, 99)));
        QVERIFY(gpu(0, 0, 1)->IsGreaterThan(gpu(-1, 5, 5)));
        // With video and system memory equal, shared memory decides, and 0 is not greater than 1.
        QVERIFY(!gpu(0, 0, 0)->IsGreaterThan(gpu(0, 0, 1)));
    }

    void settersWriteAndGettersReadBack()
    {
        const std::string key = "Software\\Wexlor\\Probe";
        // Setters return an error object that is null on success.
        QVERIFY(!IKXRegistryHelper::SetRegistryValueDWORD(HKEY_CURRENT_USER, key, "Count", 42));
        QVERIFY(!IKXRegistryHelper::SetRegistryValueString(HKEY_CURRENT_USER, key, "Name", "ab c"));
        QVERIFY(!IKXRegistryHelper::SetRegistryValueBool(HKEY_CURRENT_USER, key, "On", true));
        // Value names match without regard to case, so "count" finds "Count".
        QCOMPARE(IKXRegistryHelper::GetRegistryValueDWORD(HKEY_CURRENT_USER, key, "count"), 42u);
        QCOMPARE(IKXRegistryHelper::GetRegistryValueString(HKEY_CURRENT_USER, key, "Name"),
                 std::string("ab c"));
        QVERIFY(IKXRegistryHelper::GetRegistryValueBool(HKEY_CURRENT_USER, key, "On"));
        // The other root is a different place; a value of another kind reads as empty.
        QCOMPARE(IKXRegistryHelper::GetRegistryValueDWORD(HKEY_CLASSES_ROOT, key, "Count"), 0u);
        QCOMPARE(IKXRegistryHelper::GetRegistryValueString(HKEY_CURRENT_USER, key, "Count"),
                 std::string());
        QCOMPARE(IKXRegistryHelper::GetRegistryValueDWORD(HKEY_CURRENT_USER, key, "Name"), 0u);

        // The values are in the file, where another process would read them.
        QFile file(QString::fromStdString(KXRegistry::FilePath()));
        // The values are already on disk after each setter returns.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("ab c"));

        // Writing false replaces the earlier true.
        QVERIFY(!IKXRegistryHelper::SetRegistryValueBool(HKEY_CURRENT_USER, key, "On", false));
        QVERIFY(!IKXRegistryHelper::GetRegistryValueBool(HKEY_CURRENT_USER, key, "On"));
    }

    void setterReportsAFailedWrite()
    {
        // A folder where the registry file belongs cannot be replaced by a file.
        TempTree tree;
        // A folder at the file's path makes the write fail. Restoring the default path with {}
        // before the QVERIFYs keeps a failed check from leaving the path changed.
        KXRegistry::SetFilePath(tree.folder("registry.json").toStdString());
        auto error =
            IKXRegistryHelper::SetRegistryValueDWORD(HKEY_CURRENT_USER, "Software\\X", "v", 1);
        KXRegistry::SetFilePath({});
        QVERIFY(error);
        QCOMPARE(error->GetCode(), KXErrorCodeIO);
    }

    void existRegistryEntry()
    {
        // An empty value name asks only whether the key exists. "Software" is reported present
        // even though init left the registry empty.
        QVERIFY(IKXRegistryHelper::ExistRegistryEntry(HKEY_CURRENT_USER, "Software", ""));
        QVERIFY(!IKXRegistryHelper::ExistRegistryEntry(HKEY_CURRENT_USER, "Software\\Nope", ""));
        QVERIFY(!IKXRegistryHelper::ExistRegistryEntry(HKEY_CURRENT_USER, "Software", "Missing"));
        // Forward slashes also separate keys, and the write creates each missing parent, so
        // "Software\\A" exists afterwards.
        QVERIFY(!IKXRegistryHelper::SetRegistryValueString(HKEY_CURRENT_USER, "Software/A/B",
                                                           "Present", "1"));
        QVERIFY(IKXRegistryHelper::ExistRegistryEntry(HKEY_CURRENT_USER, "Software\\A", ""));
        QVERIFY(
            IKXRegistryHelper::ExistRegistryEntry(HKEY_CURRENT_USER, "software\\a\\b", "present"));
        QVERIFY(
            !IKXRegistryHelper::ExistRegistryEntry(HKEY_CURRENT_USER, "Software\\A\\B", "Absent"));
    }

    void childKeysAndRemoval()
    {
        // Writing under One\\Deep creates One as well.
        QVERIFY(!KXRegistry::WriteValue(HKEY_CURRENT_USER, "Software\\P\\One\\Deep", "x", 1u));
        QVERIFY(!KXRegistry::WriteValue(HKEY_CURRENT_USER, "Software\\P\\Two", "", "d"));
        // Only direct children are listed, in no promised order, hence the sort.
        auto children = KXRegistry::ChildKeys(HKEY_CURRENT_USER, "Software\\P");
        std::sort(children.begin(), children.end());
        QCOMPARE(children, std::vector<std::string>({"One", "Two"}));
        QVERIFY(KXRegistry::ReadValue(HKEY_CURRENT_USER, "Software\\P\\Two", ""));
        // Removing the default value, named "", succeeds, after which it no longer reads.
        QVERIFY(!KXRegistry::RemoveValue(HKEY_CURRENT_USER, "Software\\P\\Two", ""));
        QVERIFY(!KXRegistry::ReadValue(HKEY_CURRENT_USER, "Software\\P\\Two", ""));
        // Removing a value that is not there returns an error.
        QVERIFY(!KXRegistry::RemoveValue(HKEY_CURRENT_USER, "Software\\P\\Two", "never"));
    }

    void brokenRegistryFileReadsAsEmptyAndIsReplaced()
    {
        const QString path = QString::fromStdString(KXRegistry::FilePath());
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Content that cannot be parsed as JSON.
        file.write("{not json");
        file.close();
        // The unreadable file reads as empty, giving 0, and the next write replaces it with a
        // readable one.
        QCOMPARE(IKXRegistryHelper::GetRegistryValueDWORD(HKEY_CURRENT_USER, "Software\\X", "v"),
                 0u);
        QVERIFY(
            !IKXRegistryHelper::SetRegistryValueDWORD(HKEY_CURRENT_USER, "Software\\X", "v", 3));
        QCOMPARE(IKXRegistryHelper::GetRegistryValueDWORD(HKEY_CURRENT_USER, "Software\\X", "v"),
                 3u);
    }

    void concurrentWritersLoseNothing()
    {
        std::vector<std::thread> threads;
        // Four threads each write ten distinct names, v0 to v39, under the same key at the same
        // time.
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([t] {
                for (int i = 0; i < 10; ++i)
                    KXRegistry::WriteValue(HKEY_CURRENT_USER, "Software\\Many",
                                           "v" + std::to_string(t * 10 + i),
                                           static_cast<unsigned int>(i));
            });
        }
        for (auto& thread : threads)
            thread.join();
        // All 40 names must exist, so no writer's read and rewrite of the file dropped another
        // writer's value.
        for (int n = 0; n < 40; ++n) {
            QVERIFY(IKXRegistryHelper::ExistRegistryEntry(HKEY_CURRENT_USER, "Software\\Many",
                                                          "v" + std::to_string(n)));
        }
    }
};

TESSARO_TEST_MAIN(TestSystemInfo)
#include "tst_IKXSystemInfo.moc"
