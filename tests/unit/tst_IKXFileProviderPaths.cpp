/*
 * Covers IKXFileProvider's path text helpers, random and unique names, long-name truncation,
 * program and standard folder lookup, and temporary folders, together with KXPrivateTmp. Most
 * checks compare returned strings with Qt's own answers from QCoreApplication and QStandardPaths,
 * or with TempTree contents, and log messages are checked through KXDebugCapture. The same binary
 * also serves as a child process: programReplacedWhileRunning starts a copy of it with
 * KX_PATHS_CHILD set to upgrade, and upgradedChild then deletes the running program file and
 * prints what the provider reports afterwards.
 */
#include "IKXFileProvider.h"
#include "KXDebugCapture.h"
#include "KXPrivateTmp.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtConcurrent>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace Kolvex;

namespace {
QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string s(const QString& text)
{
    return text.toStdString();
}

// A run whose program file is replaced under it, as a package upgrade does: what it then
// names after itself.
int upgradedChild(int, char**)
{
    // Returns -1 without touching anything unless the environment selects this mode.
    if (qgetenv("KX_PATHS_CHILD") != "upgrade")
        return -1;
    std::error_code error;
    // /proc/self/exe names the running program's file; removing its target mimics an upgrade that
    // unlinks the old binary while it runs, and exit code 2 separates a failed removal from a
    // wrong output.
    std::filesystem::remove(std::filesystem::read_symlink("/proc/self/exe"), error);
    if (error)
        return 2;
    // The three answers go one per line; once the file is removed, Linux reports /proc/self/exe
    // with " (deleted)" appended, and the expected output carries no such suffix in the name or
    // the folder.
    std::printf(
        "%s\n%s\n%s\n", IKXFileProvider::GetApplicationName().c_str(),
        IKXFileProvider::GetApplicationPath().c_str(),
        IKXFileProvider::GetGenericPath(IKXFileProvider::PathNameApplicationSupport).c_str());
    return 0;
}
} // namespace

class TestFileProviderPaths : public QObject
{
    Q_OBJECT
private slots:
    void pathText_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");
        QTest::newRow("extension added") << "AppendPathExtension"
                                         << "report"
                                         << "txt"
                                         << "report.txt";
        // A leading dot on the extension is not doubled, and an empty extension leaves the name
        // unchanged.
        QTest::newRow("extension with dot") << "AppendPathExtension"
                                            << "report"
                                            << ".txt"
                                            << "report.txt";
        QTest::newRow("no extension") << "AppendPathExtension"
                                      << "report"
                                      << ""
                                      << "report";
        // Only the last path component is searched, so a dot in a folder name gives no extension.
        QTest::newRow("dot in folder") << "PathExtension"
                                       << "/my.folder/file"
                                       << ""
                                       << "";
        QTest::newRow("last dot") << "PathExtension"
                                  << "archive.tar.gz"
                                  << ""
                                  << "gz";
        // A name that begins with a dot still counts what follows the dot as its extension.
        QTest::newRow("leading dot") << "PathExtension"
                                     << ".profile"
                                     << ""
                                     << "profile";
        // URLExtension drops the query before looking, and a dot in the host does not count.
        QTest::newRow("url query") << "URLExtension"
                                   << "https://h/a.jpg?size=2"
                                   << ""
                                   << "jpg";
        QTest::newRow("url host dot") << "URLExtension"
                                      << "https://h.com/file"
                                      << ""
                                      << "";
        QTest::newRow("remove, dot in folder") << "RemovePathExtension"
                                               << "/my.folder/file"
                                               << ""
                                               << "/my.folder/file";
        // Only the last extension is removed, so b.tar.gz becomes b.tar.
        QTest::newRow("remove") << "RemovePathExtension"
                                << "/a/b.tar.gz"
                                << ""
                                << "/a/b.tar";
        QTest::newRow("illegal replaced") << "ReplaceIllegalChar"
                                          << "a:b?c"
                                          << "_"
                                          << "a_b_c";
        // An illegal replacement character is itself swapped for a space, giving "a b c".
        QTest::newRow("illegal replacement") << "ReplaceIllegalChar"
                                             << "a:b?c"
                                             << "/"
                                             << "a b c";
    }

    void pathText()
    {
        QFETCH(QString, operation);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        std::string result;
        if (operation == "AppendPathExtension")
            result = IKXFileProvider::AppendPathExtension(s(a), s(b));
        else if (operation == "PathExtension")
            result = IKXFileProvider::PathExtension(s(a));
        else if (operation == "URLExtension")
            result = IKXFileProvider::URLExtension(s(a));
        else if (operation == "RemovePathExtension")
            result = IKXFileProvider::RemovePathExtension(s(a));
        else
            result = IKXFileProvider::ReplaceIllegalChar(s(a), s(b)[0]);
        QCOMPARE(q(result), expected);
    }

    void illegalReplacementIsLogged()
    {
        KXDebugCapture capture;
        IKXFileProvider::ReplaceIllegalChar("a", '*');
        QVERIFY(capture.contains("The replace char * is illegal."));
        QCOMPARE(q(IKXFileProvider::FilesystemIllegalCharset()), QString("<>:\"/\\|?*^"));
    }

    void uniqueNames()
    {
        TempTree tree;
        tree.file("n.log");
        tree.file("n_1.log");
        // n.log and n_1.log already exist, so numbering continues with _2; a free base name is
        // returned as is, as m.log in the folder.
        QCOMPARE(q(IKXFileProvider::CreateUniquePathFile("n", "log", s(tree.root()))),
                 tree.path("n_2.log"));
        QCOMPARE(q(IKXFileProvider::CreateUniquePathFile("m", "log", s(tree.root()))),
                 tree.path("m.log"));
        QVERIFY(IKXFileProvider::IsRegularFile(s(tree.path("n.log"))));
        // A folder and a missing path are both reported as not regular files.
        QVERIFY(!IKXFileProvider::IsRegularFile(s(tree.root())));
        QVERIFY(!IKXFileProvider::IsRegularFile(s(tree.path("missing"))));
    }

    void randomNames()
    {
        QCOMPARE(q(IKXFileProvider::CreateRandomString(0)), QString());
        const QString name = q(IKXFileProvider::CreateRandomFileName("tmp", 12));
        QVERIFY2(QRegularExpression("^[0-9a-zA-Z]{12}\\.tmp$").match(name).hasMatch(),
                 qPrintable(name));
        // 36 is the length of a UUID in its hyphenated text form.
        QCOMPARE(q(IKXFileProvider::GenerateUUIDString()).size(), 36);

        // Drawn from many threads at once: no two names alike (the generator is shared).
        const QList<int> jobs(8, 0);
        // Eight jobs of 500 names each make 4000; the set must hold every one of them, so any
        // repeat, across threads or within one, fails the check.
        const QList<std::vector<std::string>> drawn = QtConcurrent::blockingMapped(jobs, [](int) {
            std::vector<std::string> names;
            for (int i = 0; i < 500; ++i)
                names.push_back(IKXFileProvider::CreateRandomString(16));
            return names;
        });
        std::set<std::string> unique;
        for (const auto& names : drawn)
            unique.insert(names.begin(), names.end());
        QCOMPARE(unique.size(), size_t(4000));
    }

    // Built by appending: GCC 12 warns falsely on a chain of string additions around a literal.
    static std::string withEmoji(size_t before, size_t after)
    {
        // Returns before copies of 'a', then the four bytes of one character, then after copies of
        // 'b'.
        std::string text(before, 'a');
        text.append("\xF0\x9F\x98\x80");
        text.append(after, 'b');
        return text;
    }

    void longNames()
    {
        KXDebugCapture capture;
        // The folder is 201 characters long, counting its slash.
        const std::string folder = "/" + std::string(200, 'f');
        const std::string name = withEmoji(30, 40);
        // The 72-unit name (30 + 2 + 40) cannot fit and is cut to 30 + 2 + 15 = 47 units, keeping
        // the character whole, and the excess length is logged.
        const std::string cut = IKXFileProvider::MakeValidFilenameAtPath(name, "txt", folder);
        // 251 - 201 - 3 = 47 UTF-16 units: 30 letters, no half of the two-unit character.
        QCOMPARE(q(cut), q(withEmoji(30, 15)));
        QVERIFY(capture.contains("Path filename is too long (must lower than 259)"));
        // Surrounding spaces are trimmed and the colon becomes a space.
        QCOMPARE(q(IKXFileProvider::MakeValidFilenameAtPath(" a:b ", "txt", "/x")), QString("a b"));
        // A 300-character folder leaves no room for any name, so the result is empty and the
        // failure is logged.
        QCOMPARE(q(IKXFileProvider::MakeValidFilenameAtPath("a", "txt", std::string(300, 'f'))),
                 QString());
        QVERIFY(capture.contains("Path is too long(over 259) and it can't trunc."));
    }

    void programAndFolders()
    {
        // The name is the binary's file name without its folder.
        QCOMPARE(q(IKXFileProvider::GetApplicationName()), QString("tst_IKXFileProviderPaths"));
        QCOMPARE(q(IKXFileProvider::GetApplicationPath()), QCoreApplication::applicationDirPath());
        // ApplicationSupport resolves to the generic config location followed by the program name.
        QCOMPARE(q(IKXFileProvider::GetGenericPath(IKXFileProvider::PathNameApplicationSupport)),
                 QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     "/tst_IKXFileProviderPaths");
        const std::string desktop =
            IKXFileProvider::GetGenericPath(IKXFileProvider::PathNameDesktop);
        QCOMPARE(q(IKXFileProvider::GetGenericPath(IKXFileProvider::PathNameDesktopFolder)),
                 q(desktop));
        // An unknown PathName value such as 42 falls back to the desktop path, as
        // PathNameDesktopFolder does, and home is the desktop's parent folder.
        QCOMPARE(q(IKXFileProvider::GetGenericPath(static_cast<IKXFileProvider::PathName>(42))),
                 q(desktop));
        QCOMPARE(q(IKXFileProvider::GetGenericPath(IKXFileProvider::PathNameHome)),
                 QFileInfo(q(desktop)).path());

        // GetModulePath returns the folder, without the file name, of a library already loaded
        // into this process; a library that is not loaded gives an empty string and a log line.
        const QString corvane = q(IKXFileProvider::GetModulePath("libcorvane.so"));
        QVERIFY(!corvane.isEmpty());
        QVERIFY(QFileInfo(corvane + "/libcorvane.so").exists());
        KXDebugCapture capture;
        QCOMPARE(q(IKXFileProvider::GetModulePath("libnothing.so")), QString());
        QVERIFY(capture.contains("Failed get module libnothing.so handle."));
    }

    void programReplacedWhileRunning()
    {
        TempTree tree;
        const QString program = tree.path("bin/tst_IKXFileProviderPaths");
        // The copy lives in the tree's bin folder, so the child can delete its own program file
        // without touching the real binary.
        QVERIFY(QDir().mkpath(tree.path("bin")));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KX_PATHS_CHILD", "upgrade");
        // XDG_CONFIG_HOME points into the tree so the support path the child prints is
        // predictable.
        environment.insert("XDG_CONFIG_HOME", tree.path("config"));
        child.setProcessEnvironment(environment);
        child.start(program, {});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        // The final newline leaves an empty fourth piece after splitting.
        QCOMPARE(QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n'),
                 QStringList({"tst_IKXFileProviderPaths", tree.path("bin"),
                              tree.path("config/tst_IKXFileProviderPaths"), ""}));
    }

    void temporaryFolder()
    {
        const QString fromEnvironment = qEnvironmentVariable("TMPDIR");
        // GetTmpPath is TMPDIR with a single slash appended.
        QCOMPARE(q(IKXFileProvider::GetTmpPath()), fromEnvironment + "/");
        const QString file = q(IKXFileProvider::GetTmpPathFile());
        QVERIFY(file.startsWith(fromEnvironment + "/"));
        // GetTmpPathFile adds 21 characters, the slash plus 20 more, and only a path comes back;
        // no file exists at it.
        QCOMPARE(file.size(), fromEnvironment.size() + 21);
        QVERIFY(!QFile::exists(file));

        TempTree tree;
        const std::string base = s(tree.root());
        // PrivateFolder makes corvane-<uid>/ under the given base with mode 0700, and later calls
        // return the same path.
        const QString own = q(KXPrivateTmp::PrivateFolder(base));
        QCOMPARE(own, tree.path(QString("corvane-%1/").arg(::getuid())));
        struct stat info;
        // lstat checks the folder entry itself rather than anything a link would lead to.
        QCOMPARE(::lstat(s(own).c_str(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0700u);
        QCOMPARE(q(KXPrivateTmp::PrivateFolder(base)), own);

        // Someone else's link or an open folder in its place is never used.
        TempTree other;
        const QString target = other.folder("elsewhere");
        other.symlink(QString("corvane-%1").arg(::getuid()), target);
        KXDebugCapture capture;
        // A link standing in place of the folder is rejected with an empty path instead of being
        // followed.
        QCOMPARE(q(KXPrivateTmp::PrivateFolder(s(other.root()))), QString());
        TempTree open;
        const QString wide = open.folder(QString("corvane-%1").arg(::getuid()));
        QFile::setPermissions(wide, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadOther | QFile::ExeOther);
        // A folder that others can read and search is rejected as well, and the rejection is
        // logged.
        QCOMPARE(q(KXPrivateTmp::PrivateFolder(s(open.root()))), QString());
        QVERIFY(capture.contains("is not a private folder"));

        // Without TMPDIR the folder is the machine's, in the real /tmp, which no test folder can
        // stand in for: one this run made goes again, as it may outlive the account that ran it.
        const std::string machineOwn = "/tmp/corvane-" + std::to_string(::getuid());
        // Records whether the machine's folder existed beforehand, so the guard removes only one
        // that this run created.
        const bool wasThere = ::lstat(machineOwn.c_str(), &info) == 0;
        // The guard runs on every exit from the slot, including the early return of a failed
        // QCOMPARE; it restores TMPDIR and removes the folder, and rmdir succeeds only if the
        // folder is empty.
        const auto tidy = qScopeGuard([&] {
            qputenv("TMPDIR", fromEnvironment.toLocal8Bit());
            if (!wasThere)
                ::rmdir(machineOwn.c_str());
        });
        qunsetenv("TMPDIR");
        // With TMPDIR unset the folder sits directly in /tmp, named after the user's id.
        QCOMPARE(q(IKXFileProvider::GetTmpPath()), q(machineOwn) + "/");
    }
};

TESSARO_TEST_MAIN_WITH_CHILD(TestFileProviderPaths, upgradedChild)
#include "tst_IKXFileProviderPaths.moc"
