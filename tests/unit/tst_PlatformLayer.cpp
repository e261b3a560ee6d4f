/*
 * Tests the Linux platform helpers on real files in a TempTree and on text fed straight to their
 * parsers. Covered are hidden and system paths, the user's trash and trashes at the top of other
 * file systems, numbered free names, and tmpfiles.d rules. Also covered are /proc/self/mountinfo
 * lines and where a mount shows an entry from, the aside journal, /proc/meminfo, and private cache
 * and temporary folders. Tests that mount a tmpfs through MountGuard skip themselves when the
 * mount cannot be made; the guard undoes the mount when it goes out of scope.
 */
#include "AsideJournal.h"
#include "ClearedFolders.h"
#include "FileAttributes.h"
#include "FreeName.h"
#include "MountGuard.h"
#include "MountTable.h"
#include "MountedPlace.h"
#include "NoPermissionOverride.h"
#include "PrivateCacheDir.h"
#include "SystemMemory.h"
#include "TempTree.h"
#include "TestMain.h"
#include "Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The type /proc/mounts gives for a mount point, "" when nothing is mounted there.
QByteArray mountType(const QByteArray& mountPoint)
{
    QFile mounts("/proc/mounts");
    if (!mounts.open(QIODevice::ReadOnly))
        return {};
    QByteArray type;
    // Each /proc/mounts line is space-separated: field 1 is the mount point and field 2 the type.
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The size check skips short lines, such as the empty one after the final newline.
        if (fields.size() > 2 && fields.at(1) == mountPoint)
            type = fields.at(2); // the last mount on a point wins
    }
    return type;
}

// Uses lstat, so a link is described itself rather than its target. If the call fails, the zeroed
// struct comes back, whose mode matches no file type.
struct stat lstatOf(const QString& path)
{
    struct stat info = {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

} // namespace

class TestPlatformLayer : public QObject
{
    Q_OBJECT
private:
    // One tree shared by the whole case; tests that need a root of their own make a local
    // TempTree.
    TempTree tree;

private slots:
    void hidden_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("hidden");
        // Only the last path component counts, and a trailing slash is ignored: /a/.cache/ is
        // hidden while /a/.cache/x is not.
        QTest::newRow("dot file") << "/a/.profile" << true;
        QTest::newRow("dot folder") << "/a/.cache/" << true;
        QTest::newRow("plain") << "/a/profile" << false;
        QTest::newRow("inside a dot folder") << "/a/.cache/x" << false;
        // A dot at the end of a name does not make it hidden, and neither does the root.
        QTest::newRow("trailing dot") << "/a/name." << false;
        QTest::newRow("root") << "/" << false;
        QTest::newRow("relative dot file") << ".hidden" << true;
    }

    void hidden()
    {
        QFETCH(QString, path);
        QFETCH(bool, hidden);
        QCOMPARE(FileAttributes::isHidden(path), hidden);
    }

    void system_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("system");
        // Paths on /proc and /sys are system paths, including /proc/self, which is itself a link.
        QTest::newRow("proc file") << "/proc/self/status" << true;
        QTest::newRow("proc root") << "/proc" << true;
        QTest::newRow("link on proc") << "/proc/self" << true;
        QTest::newRow("sysfs") << "/sys/kernel" << true;
        QTest::newRow("ordinary file") << tree.file("plain.txt", "x") << false;
        QTest::newRow("ordinary folder") << tree.folder("sub") << false;
        // A link inside the tree is judged by where the link lies, not by its target on /proc.
        QTest::newRow("link to proc, judged by its folder")
            << tree.symlink("status", "/proc/self/status") << false;
        // A missing path and an empty one are both not system paths.
        QTest::newRow("missing") << tree.path("missing") << false;
        QTest::newRow("empty") << QString() << false;
        // The /dev rows are added only when mountType confirms the file system there, so their
        // expectations hold on every machine: devtmpfs counts as system, tmpfs does not.
        if (mountType("/dev") == "devtmpfs")
            QTest::newRow("devtmpfs") << "/dev/null" << true;
        if (mountType("/dev/shm") == "tmpfs")
            QTest::newRow("tmpfs is ordinary") << "/dev/shm" << false;
    }

    void system()
    {
        QFETCH(QString, path);
        QFETCH(bool, system);
        QCOMPARE(FileAttributes::isSystem(path), system);
    }

    void trashMovesIntoTheUsersTrash()
    {
        const QString file = tree.file("doomed.txt", "keep me");
        const QString folder = tree.folder("doomed-folder");
        tree.file("doomed-folder/inner.txt", "inner");
        // The user's trash under the generic data location: files/ receives the entry, and info/
        // gets a .trashinfo file that records its original Path.
        const QString trash =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";

        QString error, where;
        // where receives the entry's new path in files/, and error is printed if the move fails.
        QVERIFY2(Trash::moveToTrash(file, &error, &where), qPrintable(error));
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(where, trash + "/files/doomed.txt");
        QFile moved(where);
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), QByteArray("keep me"));
        QFile info(trash + "/info/doomed.txt.trashinfo");
        QVERIFY(info.open(QIODevice::ReadOnly));
        QVERIFY(info.readAll().contains("Path="));

        // A folder moves with everything in it; the where argument may be left out.
        QVERIFY2(Trash::moveToTrash(folder, &error), qPrintable(error));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(QFileInfo::exists(trash + "/files/doomed-folder/inner.txt"));
    }

    // A name already taken in the trash is never reused or overwritten: the entry takes the
    // next free one, and every information file is new.
    void trashNamesNeverClash()
    {
        const QString trash =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
        const QString first = tree.file("clash/twice.txt", "first");
        QVERIFY(Trash::moveToTrash(first));
        QFile info(trash + "/info/twice.txt.trashinfo");
        QVERIFY(info.open(QIODevice::ReadOnly));
        const QByteArray firstInfo = info.readAll();
        info.close();
        // Path= holds the first file's original path, ended by a newline.
        QVERIFY(firstInfo.contains("Path=" + QFile::encodeName(first) + "\n"));
        // A stray file of that name without information must not be replaced either.
        tree.file("stray", "stray");
        // Puts a file named twice.txt.1 into files/ with no info file beside it, which the next
        // move must step around.
        QFile::rename(tree.path("stray"), trash + "/files/twice.txt.1");

        const QString second = tree.file("clash/twice.txt", "second");
        QString where;
        QVERIFY(Trash::moveToTrash(second, nullptr, &where));
        // Number 1 is taken by the stray file, so the second entry becomes twice.txt.2, and the
        // first entry's info stays byte for byte.
        QCOMPARE(where, trash + "/files/twice.txt.2");
        QVERIFY(info.open(QIODevice::ReadOnly));
        QCOMPARE(info.readAll(), firstInfo);
        info.close();
        QFile stray(trash + "/files/twice.txt.1");
        QVERIFY(stray.open(QIODevice::ReadOnly));
        QCOMPARE(stray.readAll(), QByteArray("stray"));
        QVERIFY(!QFileInfo::exists(trash + "/info/twice.txt.1.trashinfo"));
        QVERIFY(QFileInfo::exists(trash + "/info/twice.txt.2.trashinfo"));

        const QString third = tree.file("clash/twice.txt", "third");
        // A cancel flag that is already set makes the move return false and leaves the file in
        // place.
        const std::atomic<bool> cancelled{true};
        QVERIFY(!Trash::moveToTrash(third, nullptr, nullptr, &cancelled));
        QVERIFY(QFileInfo::exists(third));
    }

    void freeNameNumbered_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<bool>("dotted");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("expected");
        const QString cjk = QString(85, QChar(0x5199));              // 3 bytes each
        const QString emoji = QString::fromUtf8("\xF0\x9F\x93\xB7"); // 4 bytes, two UTF-16 units
        // Dotted style appends .n, and bracketed style puts (n) before the suffix; n = 0 leaves
        // the name unnumbered.
        QTest::newRow("fits") << "a.jpg" << qint64(0) << true << 245 << "a.jpg";
        QTest::newRow("trash numbered") << "a.jpg" << qint64(7) << true << 245 << "a.jpg.7";
        QTest::newRow("copy numbered") << "a.jpg" << qint64(2) << false << 255 << "a (2).jpg";
        // 85 three-byte characters make 255 bytes. With 245 allowed, 81 whole characters (243
        // bytes) remain, since 82 would need 246.
        QTest::newRow("85 CJK characters cut whole")
            << cjk << qint64(0) << true << 245 << QString(81, QChar(0x5199));
        // The .jpg suffix is kept and only the stem is cut: 80 × 3 + 4 = 244 bytes fits, while 81
        // characters would make 247.
        QTest::newRow("suffix kept") << cjk.left(81) + ".jpg" << qint64(0) << true << 245
                                     << QString(80, QChar(0x5199)) + ".jpg";
        // The x's are cut to 246, so that 246 + 5 for " (12)" + 4 for ".png" comes to exactly 255.
        QTest::newRow("cut for the number") << QString(250, 'x') + ".png" << qint64(12) << false
                                            << 255 << QString(246, 'x') + " (12).png";
        // 60 e's plus three emoji are 72 bytes. With ".3" and a limit of 69, one emoji fits (60 +
        // 4 + 2 = 66), and a second would make 70, so the cut falls before it rather than inside
        // it.
        QTest::newRow("never half a character") << QString(60, 'e') + emoji.repeated(3) << qint64(3)
                                                << true << 69 << QString(60, 'e') + emoji + ".3";
        // 300 b's after a dot are too long to count as a suffix, so the whole name is cut as a
        // stem: 2 + 241 + 2 = 245 bytes.
        QTest::newRow("a long tail is no suffix") << "a." + QString(300, 'b') << qint64(1) << true
                                                  << 245 << "a." + QString(241, 'b') + ".1";
    }

    // Names are cut to what the file system takes, never inside a character.
    void freeNameNumbered()
    {
        QFETCH(QString, name);
        QFETCH(qint64, n);
        QFETCH(bool, dotted);
        QFETCH(int, maxBytes);
        QFETCH(QString, expected);
        const QString result = FreeName::numbered(
            name, n, dotted ? FreeName::Style::Dotted : FreeName::Style::Bracketed, true, maxBytes);
        QCOMPARE(result, expected);
        // Whatever the row, the encoded result never exceeds maxBytes.
        QVERIFY(QFile::encodeName(result).size() <= maxBytes);
    }

    void freeNameFirstFree_data()
    {
        QTest::addColumn<QList<qint64>>("taken"); // ranges [from, to) in use
        QTest::addColumn<qint64>("expected");
        QTest::newRow("free") << QList<qint64>{} << qint64(0);
        QTest::newRow("plain taken") << QList<qint64>{0, 1} << qint64(1);
        QTest::newRow("1000 in use") << QList<qint64>{0, 1001} << qint64(1001);
        QTest::newRow("a million in use") << QList<qint64>{0, 1000000} << qint64(1000000);
        // The answer need not be the lowest free number: with [0,3) and [4,10) in use, 3 is free,
        // yet 10 is expected, the number just past a used run.
        QTest::newRow("runs with gaps") << QList<qint64>{0, 3, 4, 10} << qint64(10);
    }

    // No cap on how many names are in use, and a few dozen looks even for a million.
    void freeNameFirstFree()
    {
        QFETCH(QList<qint64>, taken);
        QFETCH(qint64, expected);
        int looks = 0;
        // Counts every call, so the test can bound how many numbers firstFree tries.
        const auto inUse = [&](qint64 n) {
            ++looks;
            for (qsizetype i = 0; i + 1 < taken.size(); i += 2)
                if (n >= taken[i] && n < taken[i + 1])
                    return true;
            return false;
        };
        const qint64 free = FreeName::firstFree(inUse);
        // This check calls inUse once more, and that look counts toward the limit below.
        QVERIFY(!inUse(free));
        QCOMPARE(free, expected);
        // Trying a million numbers one by one would take a million looks; 45 is about twice log2
        // of a million (about 20), with some to spare.
        QVERIFY2(looks <= 45, qPrintable(QString::number(looks)));
    }

    // A name too long for the trash's information file is trashed under a shorter one; the
    // information file keeps the real path, so restoring gives the real name.
    void trashTakesLongNames()
    {
        const QString trash =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
        const QString cjk = QString(85, QChar(0x5199));
        // Every name here is over 245 bytes, and each one is trashed twice, so the second move
        // also needs a shortened name that is still free.
        for (const QString& name : {cjk, cjk, cjk.left(81) + ".jpg", cjk.left(81) + ".jpg"}) {
            // The content ends with the name's last 8 bytes, which ties each moved file to the
            // kind of name it was made with.
            const QByteArray round = QFile::encodeName(name).right(8);
            QCOMPARE(QFile::encodeName(name).size() > 245, true);
            const QString file = tree.file("long/" + name, "photo " + round);
            QVERIFY(QFileInfo::exists(file));
            QString error, where;
            QVERIFY2(Trash::moveToTrash(file, &error, &where), qPrintable(error));
            QVERIFY(!QFileInfo::exists(file));
            QFile moved(where);
            QVERIFY(moved.open(QIODevice::ReadOnly));
            QCOMPARE(moved.readAll(), "photo " + round);
            // The info file takes its name from the shortened entry name, while its Path= holds
            // the full original path, percent-encoded except for slashes.
            QFile info(trash + "/info/" + QFileInfo(where).fileName() + ".trashinfo");
            QVERIFY(info.open(QIODevice::ReadOnly));
            QVERIFY(info.readAll().contains(
                "\nPath=" + QUrl::toPercentEncoding(QFileInfo(file).absoluteFilePath(), "/") +
                "\n"));
        }
    }

    // One name deleted many times over, also across runs: every copy finds a place.
    void trashHasNoCapPerName()
    {
        const QString trash =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
        // 1499 files, each made anew at the same path, must all be moved; files/ and info/ each
        // end up with exactly that many cover.jpg entries.
        const int count = 1499;
        int refused = 0;
        for (int i = 0; i < count; ++i) {
            const QString file = tree.file("covers/cover.jpg", QByteArray::number(i));
            if (!Trash::moveToTrash(file))
                ++refused;
        }
        QCOMPARE(refused, 0);
        QCOMPARE(QDir(trash + "/files").entryList({"cover.jpg*"}, QDir::Files).size(), count);
        QCOMPARE(QDir(trash + "/info").entryList({"cover.jpg*"}, QDir::Files).size(), count);
    }

    // A trash whose information folder cannot take a file fails at once and keeps the file.
    void readOnlyTrashFails()
    {
        const QString trash =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
        // Both folders are made first, so that the tmpfs is mounted over an existing info/ while
        // files/ stays as it is.
        QDir().mkpath(trash + "/info");
        QDir().mkpath(trash + "/files");
        // The true argument gives the read-only mount this guard is named for; it is undone when
        // the guard goes out of scope.
        const MountGuard readOnly = MountGuard::tmpfs(trash + "/info", true);
        if (!readOnly.isMounted())
            QSKIP(qPrintable(readOnly.error()));
        const QString file = tree.file("ro/kept.txt", "kept");
        QString error;
        QVERIFY(!Trash::moveToTrash(file, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo::exists(file));
    }

    // An entry on another file system goes to the trash at the top of that file system, its
    // path given relative to that top; nothing is copied across.
    void trashOnAnotherFileSystem()
    {
        const QString top = tree.folder("other-fs");
        const MountGuard mounted = MountGuard::tmpfs(top);
        if (!mounted.isMounted())
            QSKIP(qPrintable(mounted.error()));
        const QString file = tree.file("other-fs/sub/photo.jpg", "pixels");
        QString error, where;
        QVERIFY2(Trash::moveToTrash(file, &error, &where), qPrintable(error));
        // The trash at the top of the mounted file system is named .Trash- followed by the real
        // user id.
        const QString trash = top + QStringLiteral("/.Trash-%1").arg(::getuid());
        QCOMPARE(where, trash + "/files/photo.jpg");
        QVERIFY(!QFileInfo::exists(file));
        QFile info(trash + "/info/photo.jpg.trashinfo");
        QVERIFY(info.open(QIODevice::ReadOnly));
        QVERIFY(info.readAll().contains("\nPath=sub/photo.jpg\n"));
        // The trash folder made there has mode 0700 with no special bits, checked on the folder
        // itself through lstat.
        QCOMPARE(lstatOf(trash).st_mode & 07777, mode_t(0700));
    }

    void trashFailureKeepsTheFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << tree.path("never-there.txt");
        QTest::newRow("empty name") << QString();
    }

    void trashFailureKeepsTheFile()
    {
        QFETCH(QString, path);
        // The keeper shows that a failed move touches nothing else in the tree.
        const QString keeper = tree.file("keeper.txt", "k");
        QString error;
        QVERIFY(!Trash::moveToTrash(path, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo::exists(keeper));
        QVERIFY(!Trash::moveToTrash(path)); // no error slot: no crash
    }

    void memory()
    {
        const qint64 total = SystemMemory::totalBytes();
        const qint64 available = SystemMemory::availableBytes();
        QVERIFY(total > 16 * 1024 * 1024);
        QVERIFY(available > 0);
        QVERIFY(available <= total);
    }

    // Which paths a tmpfiles.d file clears, by its rules: emptied at boot or removed, or
    // emptied by age; a rule that only makes a folder, or one without an age, clears nothing.
    void systemClearsByItsRules_data()
    {
        QTest::addColumn<QByteArray>("rules");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("cleared");
        // D empties /tmp at boot. The commented #q line for /var/tmp must be ignored, as the
        // second row checks.
        const QByteArray debian = "# comment\nD /tmp 1777 root root -\n"
                                  "#q /var/tmp 1777 root root 30d\n";
        QTest::newRow("emptied at boot") << debian << "/tmp/a/report.txt" << true;
        QTest::newRow("a commented rule") << debian << "/var/tmp/report.txt" << false;
        // /tmpfiles only shares a prefix with /tmp; matching goes by whole path components.
        QTest::newRow("beside the folder") << debian << "/tmpfiles/report.txt" << false;
        QTest::newRow("emptied by age")
            << QByteArray("d /var/cache/man 0755 root root 1w") << "/var/cache/man/x" << true;
        // d with "-" as its age, or with no age at all, only makes the folder.
        QTest::newRow("made, never emptied")
            << QByteArray("d /var/cache 0755 - - -\nd /srv 0755") << "/var/cache/x" << false;
        // A modifier such as ! after the type letter still leaves the rule in force.
        QTest::newRow("with modifiers")
            << QByteArray("D! /tmp/.X11-unix 1777 root root 10d") << "/tmp/.X11-unix/x" << true;
        QTest::newRow("removed, by a pattern") << QByteArray("R! /var/tmp/systemd-private-*")
                                               << "/var/tmp/systemd-private-1/x" << true;
        QTest::newRow("a file removed") << QByteArray("r! /forcefsck") << "/forcefsck" << true;
        // %V is filled in as /var/tmp, so "e %V/cache" matches /var/tmp/cache/x.
        QTest::newRow("a specifier filled in")
            << QByteArray("e %V/cache - - - 3d") << "/var/tmp/cache/x" << true;
        // %u matches any name in its place, here "me".
        QTest::newRow("a specifier of the machine's stands for anything")
            << QByteArray("e /home/%u/scratch - - - 3d") << "/home/me/scratch/x" << true;
        // A quoted path may hold a space.
        QTest::newRow("a quoted path")
            << QByteArray("D \"/srv/drop box\" 0755 - - -") << "/srv/drop box/x" << true;
        // x excludes a path and L makes a link; neither clears anything.
        QTest::newRow("only excluded")
            << QByteArray("x /tmp/keep\nL /run/x - - - - /y") << "/tmp/keep/x" << false;
    }

    void systemClearsByItsRules()
    {
        QFETCH(QByteArray, rules);
        QFETCH(QString, path);
        QFETCH(bool, cleared);
        QCOMPARE(ClearedFolders::matches(ClearedFolders::clearedBy(rules), path), cleared);
    }

    // The system's rule folders are read in their order, and a file of one name in an earlier
    // folder replaces a later one's, as a link to /dev/null masks it.
    void systemRulesOfOneNameReplaceEachOther()
    {
        TempTree tree;
        // etc is read before lib, so etc/tmp.conf replaces lib/tmp.conf: /srv/etc is cleared and
        // /srv/lib is not.
        tree.file("etc/tmp.conf", "d /srv/etc - - - 1d\n");
        // etc/var.conf linked to /dev/null masks lib/var.conf, so /srv/masked is not cleared.
        tree.symlink("etc/var.conf", "/dev/null");
        tree.file("lib/tmp.conf", "D /srv/lib\n");
        tree.file("lib/var.conf", "D /srv/masked\n");
        // other.conf exists only in lib, so its rule is read.
        tree.file("lib/other.conf", "D /srv/other\n");
        const QStringList folders{tree.path("etc"), tree.path("lib")};
        // standIn swaps in these folders for the system's list; the guard passes nullptr to
        // restore the system's list even if a check fails.
        ClearedFolders::standIn(&folders);
        const auto end = qScopeGuard([] { ClearedFolders::standIn(nullptr); });
        QVERIFY(ClearedFolders::clears("/srv/etc/x"));
        QVERIFY(ClearedFolders::clears("/srv/other/x"));
        QVERIFY(!ClearedFolders::clears("/srv/lib/x"));
        QVERIFY(!ClearedFolders::clears("/srv/masked/x"));
    }

    // Lines of /proc/self/mountinfo as the kernel writes them: optional fields before the
    // dash, names with the kernel's escapes, options whose values hold commas.
    void mountTableLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("root");
        QTest::addColumn<QByteArray>("point");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("upperDir");
        // Before the dash come the id, parent, device, root, point, options and optional tags;
        // after it come the type, the source and the super options.
        QTest::newRow("the root, shared")
            << QByteArray("27 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw,discard") << 27
            << QByteArray("/") << QByteArray("/") << QByteArray("ext4") << QByteArray();
        // With no optional field, the dash follows the mount options directly.
        QTest::newRow("no optional field")
            << QByteArray("45 27 0:40 / /tmp/ram rw,relatime - tmpfs tmpfs rw,size=4096k") << 45
            << QByteArray("/") << QByteArray("/tmp/ram") << QByteArray("tmpfs") << QByteArray();
        // \040, \011 and \134 are octal escapes for space, tab and backslash, decoded in both root
        // and point.
        QTest::newRow("names with a space, a tab and a backslash")
            << QByteArray("51 27 254:0 /tmp/a\\040b /home/me/my\\011work\\134x rw shared:1 "
                          "master:3 - ext4 /dev/vda rw")
            << 51 << QByteArray("/tmp/a b") << QByteArray("/home/me/my\twork\\x")
            << QByteArray("ext4") << QByteArray();
        // An escape needs three octal digits, so \09 and a trailing backslash are kept as written.
        QTest::newRow("a backslash not followed by three octal digits")
            << QByteArray("52 27 254:0 /a\\09 /b\\ rw - ext4 /dev/vda rw") << 52
            << QByteArray("/a\\09") << QByteArray("/b\\") << QByteArray("ext4") << QByteArray();
        // upperdir ends at the first unescaped comma, and the \054 inside it decodes to a comma in
        // the value.
        QTest::newRow("an overlay whose upper layer's name holds a comma")
            << QByteArray("48 27 0:41 / /home/me/live rw,relatime - overlay overlay "
                          "rw,lowerdir=/l,upperdir=/run/ram/up\\054per,workdir=/run/ram/w,"
                          "uuid=on")
            << 48 << QByteArray("/") << QByteArray("/home/me/live") << QByteArray("overlay")
            << QByteArray("/run/ram/up,per");
        // A subtype joined by a dot stays part of the type.
        QTest::newRow("a FUSE file system")
            << QByteArray("60 27 0:50 / /home/me/phone rw,nosuid - fuse.gphotofs gphotofs "
                          "rw,user_id=1000")
            << 60 << QByteArray("/") << QByteArray("/home/me/phone") << QByteArray("fuse.gphotofs")
            << QByteArray();
        // A line with no dash separator is dropped, and so, in the next row, is one whose device
        // is not numeric.
        QTest::newRow("no dash") << QByteArray("61 27 0:50 / /x rw fuse fuse rw") << -1
                                 << QByteArray() << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("a device that is no number")
            << QByteArray("62 27 x:1 / /x rw - ext4 /dev/x rw") << -1 << QByteArray()
            << QByteArray() << QByteArray() << QByteArray();
    }

    void mountTableLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, id);
        QFETCH(QByteArray, root);
        QFETCH(QByteArray, point);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, upperDir);
        // Empty lines around the line show that blank lines are skipped rather than read as
        // mounts.
        const MountTable::Table table = MountTable::parse("\n" + line + "\n");
        if (id < 0) {
            QVERIFY(table.mounts.isEmpty());
            return;
        }
        QCOMPARE(table.mounts.size(), 1);
        const MountTable::Mount& mount = table.mounts.first();
        QCOMPARE(mount.id, id);
        QCOMPARE(mount.root, root);
        QCOMPARE(mount.point, point);
        QCOMPARE(mount.type, type);
        QCOMPARE(mount.option("upperdir"), upperDir);
    }

    // Where the mount table says an entry lies: a bind mount's folder is seen through a mount
    // of its file system that shows it from the top; an overlay's upper layer is named. The
    // mount is the one the path lies on, or the one of `mountId` (as the kernel names it).
    // "?" for known means the folders above cannot be seen.
    void whereAMountShowsAnEntryFrom_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("mountId");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QByteArray>("inFileSystem");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("upperDir");
        QTest::addColumn<bool>("inMemory");
        const QByteArray root = "27 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n";
        const QByteArray home = "30 27 254:16 / /home rw,relatime shared:2 - ext4 /dev/vdb rw\n";
        // Adds one data row; upperDir and inMemory default to empty and false.
        const auto row = [](const char* name, const QByteArray& table, const char* path,
                            int mountId, bool known, const char* inFileSystem, const char* source,
                            const char* upperDir = "", bool inMemory = false) {
            QTest::newRow(name) << table << QByteArray(path) << mountId << known
                                << QByteArray(inFileSystem) << QByteArray(source)
                                << QByteArray(upperDir) << inMemory;
        };
        // On the root mount the path inside the file system is the path itself, and no source is
        // given.
        row("on the root", root + home, "/srv/report.bin", -1, true, "/srv/report.bin", "");
        // On /home the mount point is dropped: /home/me/docs becomes /me/docs inside that file
        // system.
        row("on a file system of its own", root + home, "/home/me/docs/report.bin", -1, true,
            "/me/docs/report.bin", "");
        // Mount 40 shows /tmp/shared of the root's device 254:0 at /home/me/work.
        const QByteArray tmpInHome =
            root + home + "40 30 254:0 /tmp/shared /home/me/work rw shared:1 - ext4 /dev/vda rw\n";
        // The root mount shows the same device from its top, so the source is found at
        // /tmp/shared.
        row("a folder of /tmp bound into the home", tmpInHome, "/home/me/work/report.bin", -1, true,
            "/tmp/shared/report.bin", "/tmp/shared/report.bin");
        row("the bound folder itself", tmpInHome, "/home/me/work", -1, true, "/tmp/shared",
            "/tmp/shared");
        // workbench only shares a prefix with work, so it lies on /home and not on the bind.
        row("beside the bound folder", tmpInHome, "/home/me/workbench/report.bin", -1, true,
            "/me/workbench/report.bin", "");
        // A file bound onto a file resolves the same way as a folder.
        row("a file of /tmp bound onto one in the home",
            root + home + "41 30 254:0 /tmp/r.bin /home/me/docs/r.bin rw - ext4 /dev/vda rw\n",
            "/home/me/docs/r.bin", -1, true, "/tmp/r.bin", "/tmp/r.bin");
        // A folder of the home device bound at /srv/s is found through mount 30, giving the source
        // /home/me/scratch/x.
        row("a folder of /home bound elsewhere",
            root + home + "42 27 254:16 /me/scratch /srv/s rw - ext4 /dev/vdb rw\n", "/srv/s/x", -1,
            true, "/me/scratch/x", "/home/me/scratch/x");
        // The escaped names are decoded before the path is matched and rebuilt.
        row("names with spaces",
            root + "43 27 254:0 /tmp/a\\040b /home/me/my\\040work rw - ext4 /dev/vda rw\n",
            "/home/me/my work/x", -1, true, "/tmp/a b/x", "/tmp/a b/x");
        // Device 8:1 is shown only from /var/lib/volumes/v, never from its top. known is false and
        // the source empty, though inFileSystem is still given.
        row("a bound folder whose file system is shown nowhere else",
            root + "44 27 8:1 /var/lib/volumes/v /data rw - ext4 /dev/sda1 rw\n", "/data/x", -1,
            false, "/var/lib/volumes/v/x", "");
        // Two binds of 8:1, neither from the top: one showing the other is not enough.
        row("a bound folder shown only by another bound folder",
            root + "44 27 8:1 /var/lib/v /data rw - ext4 /dev/sda1 rw\n"
                   "45 27 8:1 /var/lib/v/in /in rw - ext4 /dev/sda1 rw\n",
            "/in/x", -1, false, "/var/lib/v/in/x", "");
        // Both btrfs subvolumes share device 0:31 but show different roots, so /home/me/x lies at
        // /@home/me/x.
        const QByteArray btrfs = "27 1 0:31 /@ / rw - btrfs /dev/sda2 rw,subvolid=256,subvol=/@\n"
                                 "28 27 0:31 /@home /home rw - btrfs /dev/sda2 "
                                 "rw,subvolid=257,subvol=/@home\n";
        row("a btrfs subvolume", btrfs, "/home/me/x", -1, true, "/@home/me/x", "");
        // A folder of the @home subvolume bound at /work is found through mount 28, which shows
        // /@home at /home.
        row("a folder of a btrfs subvolume bound",
            btrfs + "46 27 0:31 /@home/me/tmpx /work rw - btrfs /dev/sda2 "
                    "rw,subvolid=257,subvol=/@home\n",
            "/work/x", -1, true, "/@home/me/tmpx/x", "/home/me/tmpx/x");
        // An NFS mount whose root is the exported folder is known, with no other mount giving a
        // source, unlike the ext4 bind with unknown folders above.
        row("a share mounted from its folder",
            root + "47 27 0:60 /export/photos /mnt/p rw - nfs4 srv:/export/photos rw\n", "/mnt/p/x",
            -1, true, "/export/photos/x", "");
        const QByteArray live = root + "50 27 0:40 / /run/ram rw - tmpfs tmpfs rw\n"
                                       "51 27 0:41 / /home/me/live rw - overlay overlay "
                                       "rw,lowerdir=/l,upperdir=/run/ram/up,workdir=/run/ram/w\n";
        // An overlay names its upper layer through its upperdir option.
        row("on an overlay", live, "/home/me/live/x", -1, true, "/x", "", "/run/ram/up");
        // A path on a tmpfs is reported as in memory.
        row("on a tmpfs", live, "/run/ram/up/x", -1, true, "/up/x", "", "", true);
        const QByteArray stacked = root + "52 27 254:0 / /mnt rw - ext4 /dev/vda rw\n"
                                          "53 27 0:42 / /mnt rw - tmpfs tmpfs rw\n";
        // With -1, the later mount on /mnt, the tmpfs, is the one the path lies on.
        row("two mounts on one point, the later shows", stacked, "/mnt/x", -1, true, "/x", "", "",
            true);
        // Mount id 52 picks out the ext4 mount hidden beneath the tmpfs.
        row("two mounts on one point, the earlier by its id", stacked, "/mnt/x", 52, true, "/x",
            "");
        // Asked for mount 53 with a path outside /mnt, holding still returns that mount, but it
        // shows nothing for the path.
        row("a path the mount does not show", stacked, "/srv/x", 53, false, "", "");
    }

    void whereAMountShowsAnEntryFrom()
    {
        QFETCH(QByteArray, table);
        QFETCH(QByteArray, path);
        QFETCH(int, mountId);
        QFETCH(bool, known);
        QFETCH(QByteArray, inFileSystem);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, upperDir);
        QFETCH(bool, inMemory);
        const MountTable::Table parsed = MountTable::parse(table);
        // With a mountId of 0 or more, the mount is picked by id; with -1, it is the one the path
        // lies on.
        const MountTable::Mount* mount = MountTable::holding(parsed, path, mountId);
        QVERIFY(mount);
        const MountedPlace::Seen seen = MountedPlace::seen(parsed, *mount, path);
        QCOMPARE(seen.known, known);
        QCOMPARE(seen.inFileSystem, inFileSystem);
        QCOMPARE(seen.source, source);
        QCOMPARE(seen.upperDir, upperDir);
        QCOMPARE(seen.inMemory, inMemory);
    }

    // The table is read again once a mount is made or undone.
    void mountTableFollowsMounts()
    {
        TempTree tree;
        const QByteArray point = QFile::encodeName(tree.folder("ram"));
        // Before mounting, the folder is not a mount point.
        QVERIFY(!MountTable::points().contains(point));
        {
            MountGuard ram = MountGuard::tmpfs(tree.path("ram"));
            if (!ram.isMounted())
                QSKIP(qPrintable(ram.error()));
            const MountTable::Mount* mount =
                MountTable::holding(*MountTable::current(), point + "/x", -1);
            QVERIFY(mount);
            QCOMPARE(mount->point, point);
            QCOMPARE(mount->type, QByteArray("tmpfs"));
            QCOMPARE(mount->id, MountTable::mountIdOf(point));
        }
        // The guard's scope ended above and undid the mount, and points() no longer lists the
        // point.
        QVERIFY(!MountTable::points().contains(point));
    }

    // A journal a copy left that is too long to be read whole stays on the disk, and is told:
    // taken over in part, the records past the bound would go with it.
    void aJournalTooLongToReadStays()
    {
        QVERIFY(QDir().mkpath(AsideJournal::folder()));
        const QString path = AsideJournal::folder() + QStringLiteral("/journal-abcdefABCDEF");
        // Removes the journal even when a check fails.
        const auto cleanUp = qScopeGuard([&path] { QFile::remove(path); });
        // Each record is 4 bytes, repeated maxJournalBytes / 4 times, which fills the bound
        // exactly and puts the last record past it.
        const QByteArray settled = QByteArray("-\t1\n").repeated(AsideJournal::maxJournalBytes / 4);
        const QByteArray last = "+\t2\tuser\t%2Fphotos\tlong-named.jpg\t"
                                ".tessaro-removing-abcdefABCDEF-12345678\n";
        {
            QFile journal(path);
            QVERIFY(journal.open(QIODevice::WriteOnly));
            QCOMPARE(journal.write(settled + last), settled.size() + last.size());
        }

        QList<AsideJournal::Untaken> untaken;
        // The journal is reported once as too long and keeps its full size on disk.
        AsideJournal::waiting(&untaken);
        QCOMPARE(QFileInfo(path).size(), settled.size() + last.size());
        QCOMPARE(untaken.size(), 1);
        QCOMPARE(untaken.first().path, QFile::encodeName(path));
        QCOMPARE(untaken.first().why, AsideJournal::Untaken::Why::TooLong);
    }

    // A journal whose name cannot be looked at for a moment (a share's hiccup, its folder made
    // unsearchable) is still this copy's: the next move aside is recorded in it, and it is not let
    // go of for a new one, which would leave it to be taken over with entries in hand.
    void aJournalNotSeenForAMomentIsKept()
    {
        TempTree tree;
        // A directory descriptor for the tree; both notes name their entries relative to it.
        const int folderFd =
            ::open(QFile::encodeName(tree.root()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(folderFd >= 0);
        const auto closeFolder = qScopeGuard([folderFd] { ::close(folderFd); });
        QByteArray first;
        // note returns a non-negative handle and fills first with text that is later looked for in
        // the journal.
        const qint64 a = AsideJournal::note(folderFd, "a.jpg", false, &first);
        QVERIFY(a >= 0);
        const QDir journals(AsideJournal::folder());
        const QStringList before = journals.entryList(QDir::Files);
        const QByteArray where = QFile::encodeName(journals.path());
        // Mode 0 makes the journal folder unsearchable, so the journal's name cannot be looked up.
        QVERIFY(::chmod(where.constData(), 0) == 0);
        qint64 b = -1;
        {
            // Restores 0700 when the block ends, including when the test skips.
            const auto searchable = qScopeGuard([&where] { ::chmod(where.constData(), 0700); });
            // While it is active, the process is held to the folder's mode; a root process without
            // it would not be stopped by mode 0, so the test skips.
            const NoPermissionOverride asAnyUser;
            if (::getuid() == 0 && !asAnyUser.isActive())
                QSKIP("the test runs as root and cannot give up its override");
            QByteArray second;
            b = AsideJournal::note(folderFd, "b.jpg", false, &second);
        }
        // Settles each handle note gave out; b only when the second note succeeded.
        const auto settle = qScopeGuard([a, b] {
            AsideJournal::settled(a);
            if (b >= 0)
                AsideJournal::settled(b);
        });
        QVERIFY(b >= 0);
        // No new journal file appeared while the folder could not be searched.
        QCOMPARE(journals.entryList(QDir::Files), before);
        bool recordedTogether = false;
        for (const QString& name : before) {
            QFile journal(journals.filePath(name));
            QVERIFY(journal.open(QIODevice::ReadOnly));
            const QByteArray text = journal.readAll();
            // One journal holds both the first record and b.jpg, so the second note went into the
            // same journal.
            recordedTogether = recordedTogether || (text.contains(first) && text.contains("b.jpg"));
        }
        QVERIFY(recordedTogether);
    }

    void parseMeminfo_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("available");
        const QByteArray usual = "MemTotal:       16318780 kB\nMemFree:         1031236 kB\n"
                                 "MemAvailable:    9536584 kB\nBuffers:          612340 kB\n"
                                 "Cached:          7612000 kB\n";
        // Values in kB are multiplied by 1024.
        QTest::newRow("usual") << usual << true << 16318780LL * 1024 << 9536584LL * 1024;
        // Without MemAvailable, available is MemFree + Buffers + Cached: 100 + 20 + 300 = 420 kB.
        QTest::newRow("no MemAvailable: free + buffers + cached")
            << QByteArray("MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 20 kB\nCached: 300 kB\n")
            << true << 1000LL * 1024 << 420LL * 1024;
        // Keys in any order, tabs, CR and junk lines are all accepted, and a last line with no
        // newline still counts.
        QTest::newRow("order and spacing do not matter")
            << QByteArray("MemAvailable:\t5 kB\r\n  junk line\nMemTotal:9 kB") << true << 9LL * 1024
            << 5LL * 1024;
        // Available is capped at total, so 8 kB becomes 4 kB.
        QTest::newRow("available above total is capped")
            << QByteArray("MemTotal: 4 kB\nMemAvailable: 8 kB\n") << true << 4LL * 1024
            << 4LL * 1024;
        // An unreadable MemTotal fails the parse, and both outputs stay 0 even though MemAvailable
        // could be read.
        QTest::newRow("garbage numbers are ignored")
            << QByteArray("MemTotal: lots kB\nMemAvailable: 3 kB\n") << false << 0LL << 0LL;
        // A number too large to hold fails the parse.
        QTest::newRow("overflowing number")
            << QByteArray("MemTotal: 99999999999999999999 kB\n") << false << 0LL << 0LL;
        // An unknown unit fails the parse.
        QTest::newRow("unknown unit") << QByteArray("MemTotal: 7 parsecs\n") << false << 0LL << 0LL;
        QTest::newRow("empty") << QByteArray() << false << 0LL << 0LL;
    }

    void parseMeminfo()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(qint64, total);
        QFETCH(qint64, available);
        qint64 gotTotal = 0, gotAvailable = 0;
        QCOMPARE(SystemMemory::parse(text, &gotTotal, &gotAvailable), ok);
        QCOMPARE(gotTotal, total);
        QCOMPARE(gotAvailable, available);
    }

    void privateFolderIsMadePrivate()
    {
        QString error;
        // The folder is created under the cache location. Through lstat it must be a real
        // directory with mode 0700, owned by the effective user.
        const QString cache = PrivateCacheDir::cacheFolder("image_cache", &error);
        QVERIFY2(!cache.isEmpty(), qPrintable(error));
        QCOMPARE(cache,
                 QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/image_cache");
        const struct stat info = lstatOf(cache);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
        QCOMPARE(info.st_uid, ::geteuid());
        // A second call accepts the folder it made.
        QCOMPARE(PrivateCacheDir::cacheFolder("image_cache", &error), cache);

        const QString temp = PrivateCacheDir::tempFolder("work", &error);
        QVERIFY2(!temp.isEmpty(), qPrintable(error));
        // The temporary folder lies under the temp path, and its parent folder is 0700 as well.
        QVERIFY(temp.startsWith(QDir::tempPath() + "/"));
        QCOMPARE(lstatOf(temp).st_mode & 0777, mode_t(0700));
        QCOMPARE(lstatOf(QFileInfo(temp).path()).st_mode & 0777, mode_t(0700));
    }

    void unsafeFolderIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("prepare"); // what stands in the folder's place beforehand
        // A link is refused even when its target is a private folder.
        QTest::newRow("link to a private folder") << "linked"
                                                  << "link";
        // A folder open to others is refused, and its mode is left at 0755.
        QTest::newRow("open to others") << "wide"
                                        << "mode0755";
        QTest::newRow("a file") << "file"
                                << "file";
        QTest::newRow("a FIFO") << "fifo"
                                << "fifo";
        // A name that is empty, is .., or holds a slash is refused.
        QTest::newRow("empty name") << ""
                                    << "";
        QTest::newRow("parent step") << ".."
                                     << "";
        QTest::newRow("nested name") << "a/b"
                                     << "";
    }

    void unsafeFolderIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, prepare);
        TempTree base;
        const QString place = base.path(name);
        if (prepare == "link") {
            const QString target = base.folder("elsewhere");
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            base.symlink(name, target);
        } else if (prepare == "mode0755") {
            base.folder(name);
            ::chmod(QFile::encodeName(place).constData(), 0755);
        } else if (prepare == "file") {
            base.file(name, "x");
        } else if (prepare == "fifo") {
            base.fifo(name);
        }
        QString error;
        // Every row yields an empty path and a non-empty error.
        QVERIFY(PrivateCacheDir::folderUnder(base.root(), name, &error).isEmpty());
        QVERIFY(!error.isEmpty());
        if (prepare == "link") // the link is left alone, never "repaired"
            QVERIFY(S_ISLNK(lstatOf(place).st_mode));
        if (prepare == "mode0755")
            QCOMPARE(lstatOf(place).st_mode & 0777, mode_t(0755));
    }

    void unsafeTemporaryParentIsRefused()
    {
        // Replaces the per-user parent in the temp path with one that is open to everyone (0777).
        const QString user = QDir::tempPath() + QStringLiteral("/tessaro-%1").arg(::geteuid());
        QDir(user).removeRecursively();
        QVERIFY(QDir().mkdir(user));
        ::chmod(QFile::encodeName(user).constData(), 0777);
        QString error;
        // tempFolder refuses that parent, names it in the error, and creates no work folder inside
        // it.
        QVERIFY(PrivateCacheDir::tempFolder("work", &error).isEmpty());
        QVERIFY(error.contains(user));
        QVERIFY(!QFileInfo::exists(user + "/work"));
        QDir(user).removeRecursively();
    }
};

TESSARO_TEST_MAIN(TestPlatformLayer)
#include "tst_PlatformLayer.moc"
