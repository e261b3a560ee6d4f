/*
 * Exercises IKXFileProvider's path text helpers, folder creation and removal, moves and copies of
 * files and folders, whole-file writing, size totals and formatting, disk checks and program
 * launching, most of them against real entries built in a TempTree. Failing calls return IKXError
 * objects whose code, text and function name are compared exactly. OpenFile and OpenApplication
 * return null when they succeed. Many checks list folders with hidden entries included, so that
 * any parked or staged copy an operation leaves behind is caught, and they compare file contents
 * to show which copy survived.
 */
#include "IKXError.h"
#include "IKXFileProvider.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

using namespace Kolvex;

namespace {
QByteArray b(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

QByteArray content(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as the marker "<missing>", which no test file holds, so a
    // vanished file fails the comparison visibly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

std::string s(const QString& path)
{
    return path.toStdString();
}

// Nothing but the named entries is left in the folder (no parked or staged copies).
QStringList entries(const QString& folder)
{
    // Hidden and system entries are included so leftover temporary copies show up, and sorting by
    // name gives the lists a fixed order for comparison.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

class TestFileProvider : public QObject
{
    Q_OBJECT
private slots:
    void pathText_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("parent");
        // LastPathComponent keeps a trailing separator, while RemoveLastPathComponent drops that
        // separator together with the last name.
        QTest::newRow("trailing separator") << "/a/b/"
                                            << "b/"
                                            << "/a";
        QTest::newRow("file") << "/a/b.txt"
                              << "b.txt"
                              << "/a";
        // The last component of the root is "/" itself and its parent is empty; a bare name
        // likewise has an empty parent.
        QTest::newRow("root") << "/"
                              << "/"
                              << "";
        QTest::newRow("bare name") << "name"
                                   << "name"
                                   << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("backslash is a name character") << "/a/b\\c"
                                                       << "b\\c"
                                                       << "/a";
    }

    void pathText()
    {
        QFETCH(QString, path);
        QFETCH(QString, last);
        QFETCH(QString, parent);
        QCOMPARE(QString::fromStdString(IKXFileProvider::LastPathComponent(s(path))), last);
        QCOMPARE(QString::fromStdString(IKXFileProvider::RemoveLastPathComponent(s(path))), parent);
        // AppendPathComponent inserts a slash only when the base lacks one, and an empty base
        // yields the name alone.
        QCOMPARE(b(IKXFileProvider::AppendPathComponent("", "x")), "x");
        QCOMPARE(b(IKXFileProvider::AppendPathComponent("/a/", "x")), "/a/x");
        QCOMPARE(b(IKXFileProvider::AppendPathComponent("/a", "x")), "/a/x");
    }

    void createAndRemove()
    {
        TempTree tree;
        const std::string nested = s(tree.path("a/b/c"));
        // CreateDir also builds the missing intermediate folders a and b.
        QVERIFY(IKXFileProvider::CreateDir(nested)->Succeed());
        QVERIFY(IKXFileProvider::IsDirectory(nested));
        auto again = IKXFileProvider::CreateDir(nested);
        // Creating a folder that already exists fails with code -1 rather than an errno value, and
        // the message names the path.
        QCOMPARE(again->GetCode(), -1);
        QCOMPARE(b(again->GetText()), b("The path(" + nested + ") already exists."));
        QCOMPARE(b(again->GetFunction()), "CreateDir");

        auto notEmpty = IKXFileProvider::RemoveDir(s(tree.path("a")));
        // RemoveDir passes errno values through directly: ENOTEMPTY for a folder with contents,
        // and likewise ENOENT from RemoveFile below for a missing file.
        QCOMPARE(notEmpty->GetCode(), ENOTEMPTY);
        QCOMPARE(b(notEmpty->GetFunction()), "RemoveDir");
        // RemovePathFile handles both an empty folder and a plain file.
        QVERIFY(IKXFileProvider::RemovePathFile(nested)->Succeed());
        const std::string file = s(tree.file("a/f.txt", "x"));
        QVERIFY(IKXFileProvider::RemovePathFile(file)->Succeed());
        QCOMPARE(IKXFileProvider::RemoveFile(file)->GetCode(), ENOENT);
        // A link to a folder goes as a link; the folder it names stays whole.
        tree.file("target/kept", "k");
        tree.symlink("a/to-folder", tree.path("target"));
        QVERIFY(IKXFileProvider::RemovePathFile(s(tree.path("a/to-folder")))->Succeed());
        QVERIFY(!QFileInfo(tree.path("a/to-folder")).isSymLink());
        QCOMPARE(content(tree.path("target/kept")), QByteArray("k"));

        tree.file("a/b/deep/g", "y");
        tree.symlink("a/b/link", tree.path("outside"));
        tree.file("outside/keep", "z");
        // The tree holds a nested file and a link that leads outside it; the recursive delete
        // removes the link without descending into it, so outside/keep stays untouched.
        QVERIFY(IKXFileProvider::DeleteDirectoryRecursively(s(tree.path("a")))->Succeed());
        QVERIFY(!QFile::exists(tree.path("a")));
        QCOMPARE(content(tree.path("outside/keep")), QByteArray("z"));
    }

    void moveFile_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<bool>("succeeds");
        // Each row moves a/x.txt while b already holds old.txt and an unrelated x.txt.
        QTest::newRow("rename") << "b/y.txt" << false << true;
        // On a case-sensitive file system X.TXT is a new name, distinct from the existing x.txt,
        // so the move succeeds and the bystander must stay intact.
        QTest::newRow("case only") << "b/X.TXT" << false << true;
        QTest::newRow("same name, new folder") << "new/x.txt" << false << true;
        QTest::newRow("onto existing") << "b/old.txt" << false << false;
        QTest::newRow("onto existing, overwrite") << "b/old.txt" << true << true;
    }

    void moveFile()
    {
        QFETCH(QString, destination);
        QFETCH(bool, overwrite);
        QFETCH(bool, succeeds);
        TempTree tree;
        const QString source = tree.file("a/x.txt", "new");
        tree.file("b/old.txt", "old");
        tree.file("b/x.txt", "bystander");
        const QString target = tree.path(destination);
        auto result = IKXFileProvider::MvFile(s(source), s(target), overwrite);
        QCOMPARE(result->Succeed(), succeeds);
        // A refused move is reported under MvFile, while a successful one carries the name
        // PerformDirOperation.
        QCOMPARE(b(result->GetFunction()), succeeds ? "PerformDirOperation" : "MvFile");
        if (succeeds) {
            QCOMPARE(content(target), QByteArray("new"));
            QVERIFY(!QFile::exists(source));
            // The folder listing confirms that the entry exists under the exact spelling
            // requested.
            QVERIFY(entries(QFileInfo(target).path()).contains(QFileInfo(target).fileName()));
        } else {
            QCOMPARE(b(result->GetText()), b("The destination(" + s(target) + ") exists."));
            QCOMPARE(content(source), QByteArray("new"));
            QCOMPARE(content(target), QByteArray("old"));
        }
        QCOMPARE(content(tree.path("b/x.txt")), QByteArray("bystander"));
        // No entry whose name contains "kxaside" may remain in b, whether the move succeeded or
        // was refused.
        QCOMPARE(entries(tree.path("b")).filter("kxaside"), QStringList());
    }

    // An overwrite whose move fails puts back what it would have replaced.
    void failedOverwriteRestores()
    {
        TempTree tree;
        const QString target = tree.file("b/old.txt", "old");
        // The source does not exist, so the overwrite fails, and whatever it did to the target
        // must be undone.
        auto result = IKXFileProvider::MvFile(s(tree.path("a/missing.txt")), s(target), true);
        QVERIFY(!result->Succeed());
        QCOMPARE(content(target), QByteArray("old"));
        QCOMPARE(entries(tree.path("b")), QStringList({"old.txt"}));

        tree.file("dest/photos/keep.jpg", "kept");
        // Both folder operations run with overwrite from a missing source into a destination that
        // already holds photos; each must leave photos and its file as they were.
        for (bool copy : {false, true}) {
            const std::string missing = s(tree.path("src/photos"));
            auto failed = copy ? IKXFileProvider::CopyDir(missing, s(tree.path("dest")), true)
                               : IKXFileProvider::MoveDir(missing, s(tree.path("dest")), true);
            QVERIFY(!failed->Succeed());
            QCOMPARE(content(tree.path("dest/photos/keep.jpg")), QByteArray("kept"));
            QCOMPARE(entries(tree.path("dest")), QStringList({"photos"}));
        }

        // A failed overwriting copy likewise leaves the target's content and the folder listing
        // unchanged.
        auto copyFailed = IKXFileProvider::CpFile(s(tree.path("nothing")), s(target), true);
        QVERIFY(!copyFailed->Succeed());
        QCOMPARE(content(target), QByteArray("old"));
        QCOMPARE(entries(tree.path("b")), QStringList({"old.txt"}));
    }

    void foldersKeepTheirName()
    {
        TempTree tree;
        tree.file("src/photos/a.jpg", "A");
        tree.file("dest/photos/old.jpg", "O");
        const std::string dest = s(tree.path("dest"));
        // CopyDir places the source under its own name inside the destination, so the collision is
        // with dest/photos, which is the path the message names.
        auto refused = IKXFileProvider::CopyDir(s(tree.path("src/photos")), dest, false);
        QCOMPARE(b(refused->GetText()), b("The destination(" + dest + "/photos) exists."));
        QCOMPARE(b(refused->GetFunction()), "CopyDir");

        // With overwrite the existing dest/photos is replaced rather than merged: old.jpg
        // disappears and only a.jpg remains, while the source keeps its file.
        QVERIFY(IKXFileProvider::CopyPathFile(s(tree.path("src/photos")), dest, true)->Succeed());
        QCOMPARE(entries(tree.path("dest/photos")), QStringList({"a.jpg"}));
        QCOMPARE(content(tree.path("src/photos/a.jpg")), QByteArray("A"));

        // Moving into a folder that does not exist yet still lands the folder as moved/photos and
        // removes the source.
        QVERIFY(
            IKXFileProvider::MovePathFile(s(tree.path("src/photos")), s(tree.path("moved")), false)
                ->Succeed());
        QCOMPARE(content(tree.path("moved/photos/a.jpg")), QByteArray("A"));
        QVERIFY(!QFile::exists(tree.path("src/photos")));
        QCOMPARE(entries(tree.path("dest")), QStringList({"photos"}));

        const QString file = tree.file("f.txt", "1");
        const QString copy = tree.file("g.txt", "2");
        // Without overwrite CpFile refuses an existing target and keeps its content; with
        // overwrite the content is replaced.
        QVERIFY(!IKXFileProvider::CpFile(s(file), s(copy), false)->Succeed());
        QCOMPARE(content(copy), QByteArray("2"));
        QVERIFY(IKXFileProvider::CpFile(s(file), s(copy), true)->Succeed());
        QCOMPARE(content(copy), QByteArray("1"));
    }

    // A folder named with separators at its end lands in the destination under its own name:
    // neither in place of the (empty) destination nor merged into it.
    void trailingSeparators_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("suffix");
        // Four operations times three suffixes give twelve rows, one of them with a doubled
        // separator.
        for (const char* operation : {"MoveDir", "CopyDir", "MovePathFile", "CopyPathFile"}) {
            for (const char* suffix : {"", "/", "//"})
                QTest::addRow("%s \"%s\"", operation, suffix) << operation << suffix;
        }
    }

    void trailingSeparators()
    {
        QFETCH(QString, operation);
        QFETCH(QString, suffix);
        TempTree tree;
        tree.file("src/photos/a.jpg", "A");
        // The destination exists and is empty, so a wrong result shows up either as dest itself
        // becoming the photos folder or as a.jpg merged directly into dest.
        QVERIFY(QDir().mkpath(tree.path("dest")));
        const std::string source = s(tree.path("src/photos") + suffix);
        const std::string dest = s(tree.path("dest") + suffix);
        const auto result = operation == "MoveDir"   ? IKXFileProvider::MoveDir(source, dest, false)
                            : operation == "CopyDir" ? IKXFileProvider::CopyDir(source, dest, false)
                            : operation == "MovePathFile"
                                ? IKXFileProvider::MovePathFile(source, dest, false)
                                : IKXFileProvider::CopyPathFile(source, dest, false);
        // On failure the formatted error text is shown as the message.
        QVERIFY2(result->Succeed(), result->GetFormatText().c_str());
        QCOMPARE(entries(tree.path("dest")), QStringList({"photos"}));
        QCOMPARE(content(tree.path("dest/photos/a.jpg")), QByteArray("A"));
        // A copy keeps the source file and a move removes it.
        QCOMPARE(QFile::exists(tree.path("src/photos/a.jpg")), operation.startsWith("Copy"));
    }

    void writingWholeFiles()
    {
        TempTree tree;
        const std::string path = s(tree.path("n.txt"));
        const unsigned char text[] = "a\nb";
        // A length of 3 writes only "a\nb"; the array's terminating null byte is its fourth byte
        // and is not written.
        QVERIFY(IKXFileProvider::NewFile(path, text, 3, true));
        QCOMPARE(content(QString::fromStdString(path)), QByteArray("a\nb"));
        // The parent folders no/such do not exist, and this call, with false as its last argument,
        // fails.
        QVERIFY(!IKXFileProvider::NewFile(s(tree.path("no/such/f")), text, 3, false));
        // Opens, then refuses the bytes, as a full disk does.
        std::vector<unsigned char> big(70000, 'x');
        // On Linux /dev/full opens normally but every write to it fails with ENOSPC, so this
        // failure comes from writing, not from opening.
        QVERIFY(!IKXFileProvider::NewFile("/dev/full", big.data(), int(big.size()), false));
    }

    void treeSizeSurvivesLinksAndOddEntries()
    {
        TempTree tree;
        tree.fileOfSize("t/a", 100);
        tree.fileOfSize("t/sub/b", 20);
        tree.symlink("t/sub/loop", tree.path("t"));
        tree.symlink("t/dangling", tree.path("nowhere"));
        tree.symlink("t/filelink", tree.path("outside"));
        tree.fileOfSize("outside", 3);
        tree.fifo("t/pipe");
        // 100 + 20 + 3 from the file reached through filelink = 123; the loop link back to t must
        // not be walked again, and the dangling link and the fifo add nothing.
        QCOMPARE(IKXFileProvider::GetPathFileSize(s(tree.path("t"))), 123ull);
        QCOMPARE(IKXFileProvider::GetPathFileDiskSize(s(tree.path("t/a"))), 100ull);
        // A missing path totals 0 rather than failing.
        QCOMPARE(IKXFileProvider::GetPathFileSize(s(tree.path("missing"))), 0ull);
    }

    void formatting_data()
    {
        QTest::addColumn<qulonglong>("size");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("bytes") << 999ull << 2 << "999 Bytes";
        // Units step by 1000: 1536 bytes is 1.536 KB, shown as 1.54 with two decimals.
        QTest::newRow("kb") << 1536ull << 2 << "1.54 KB";
        // 999999 bytes is 999.999 KB; rounding to no decimals gives 1000 KB, which stays in KB
        // instead of moving up to MB.
        QTest::newRow("rounds up") << 999999ull << 0 << "1000 KB";
        QTest::newRow("mb") << 2500000ull << 1 << "2.5 MB";
        QTest::newRow("gb") << 1000000000ull << 0 << "1 GB";
        // With one decimal a whole number still shows its zero, as in 1.0 TB.
        QTest::newRow("tb") << 1000000000000ull << 1 << "1.0 TB";
    }

    void formatting()
    {
        QFETCH(qulonglong, size);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(IKXFileProvider::FormatSize(size, decimals)), text);
        // Commas group digits in threes from the right; 999 gets none and 1000 gets one.
        QCOMPARE(b(IKXFileProvider::FormatSizeWithCommas(1234567)), "1,234,567");
        QCOMPARE(b(IKXFileProvider::FormatSizeWithCommas(999)), "999");
        QCOMPARE(b(IKXFileProvider::FormatSizeWithCommas(1000)), "1,000");
    }

    void folderChecks()
    {
        TempTree tree;
        QVERIFY(IKXFileProvider::IsDirectoryWritable(s(tree.root())));
        // The writability check leaves no entry behind in the folder.
        QCOMPARE(entries(tree.root()), QStringList());
        // A plain file and a missing path both report as not writable.
        QVERIFY(!IKXFileProvider::IsDirectoryWritable(s(tree.file("f", "x"))));
        QVERIFY(!IKXFileProvider::IsDirectoryWritable(s(tree.path("missing"))));

        long long available = -1, total = -1;
        // The path need not exist, since space is reported even for a file whose folders are not
        // made yet; available must lie between 0 and total.
        QVERIFY(IKXFileProvider::GetDiskSpaceOverview(s(tree.path("not/yet/made.txt")), available,
                                                      total)
                    ->Succeed());
        QVERIFY(total > 0 && available >= 0 && available <= total);
    }

    void openingFilesAndPrograms()
    {
        TempTree tree;
        const QString marker = tree.path("pwned");
        // Whatever the path holds reaches the program as one argument; no shell reads it.
        const std::string crafted =
            "\"; touch '" + s(marker) + "'; \" $(touch '" + s(marker) + "')";
        // /bin/true accepts any arguments and exits, so both calls succeed and return null.
        QVERIFY(!IKXFileProvider::OpenFile(crafted, "/bin/true"));
        QVERIFY(!IKXFileProvider::OpenApplication("/bin/true", {crafted, "x y"}));
        // The wait gives any shell that was wrongly started time to create the marker before its
        // absence is checked.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(marker));

        auto missing = IKXFileProvider::OpenFile(s(tree.path("f")), s(tree.path("no-program")));
        QVERIFY(missing);
        // When the program cannot be found, OpenFile reports -2 in its message, followed by a
        // trailing space.
        QCOMPARE(b(missing->GetText()), "Failed to open file, command returned:-2 ");
        auto notStarted = IKXFileProvider::OpenApplication(s(tree.path("no-program")), {});
        QVERIFY(notStarted);
        QVERIFY(b(notStarted->GetText()).startsWith("ShellExecute failed with error code:"));

        // The arguments arrive one by one, unchanged.
        const QString script =
            tree.file("args.sh", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.out\"\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!IKXFileProvider::OpenApplication(s(script), {"a b", "", "$HOME"}));
        // QTRY_COMPARE polls because the program runs on its own; "a b" stays a single argument,
        // the empty one survives as ||, and $HOME is not expanded.
        QTRY_COMPARE(content(script + ".out"), QByteArray("a b||$HOME|"));
    }
};

TESSARO_TEST_MAIN(TestFileProvider)
#include "tst_IKXFileProvider.moc"
