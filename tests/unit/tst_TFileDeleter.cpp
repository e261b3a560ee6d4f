#include "AppGlobals.h"
#include "AsideJournal.h"
#include "FileOps.h"
#include "HeldLock.h"
#include "LeftAsides.h"
#include "LogCapture.h"
#include "MountGuard.h"
#include "OtherUser.h"
#include "QuirkyDisk.h"
#include "ResultForm.h"
#include "StallingDisk.h"
#include "StrandedFile.h"
#include "SystemErrorText.h"
#include "TFileDeleter.h"
#include "TempTree.h"
#include "TestMain.h"
#include "TrashContents.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <functional>
#include <grp.h>
#include <linux/capability.h>
#include <optional>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// What lies at a path, without following links: kind, content, mode, and for a folder every
// entry below it. Two equal descriptions mean the entry arrived unchanged.
QString describe(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    const QString mode = QString::number(st.st_mode & 07777, 8);
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t length =
            ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
        return QStringLiteral("link->") +
               QFile::decodeName(QByteArray(target, int(qMax<ssize_t>(length, 0))));
    }
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo");
    if (S_ISREG(st.st_mode)) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QStringLiteral("file %1 [%2]").arg(mode, QString::fromUtf8(file.readAll()));
    }
    QStringList entries;
    const QStringList names = QDir(path).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names)
        entries.append(name + QLatin1Char('=') + describe(path + QLatin1Char('/') + name));
    return QStringLiteral("folder {%1}").arg(entries.join(QStringLiteral(", ")));
}

QStringList partFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".tessaro-part-*")},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

QString trashFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash");
}

// The trashed copy of an original path, found through its information file.
QString findInTrash(const QString& original)
{
    QDirIterator it(trashFolder() + QStringLiteral("/info"), {QStringLiteral("*.trashinfo")},
                    QDir::Files);
    while (it.hasNext()) {
        QFile info(it.next());
        if (!info.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = info.readAll().split('\n');
        if (lines.value(0) != "[Trash Info]")
            continue;
        for (const QByteArray& line : lines) {
            if (line.startsWith("Path=") && QUrl::fromPercentEncoding(line.mid(5)) == original)
                return trashFolder() + QStringLiteral("/files/") + it.fileInfo().completeBaseName();
        }
    }
    return {};
}

// A path as the kernel names it, which is how the quirks of a file system are set.
QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// A folder in /dev/shm, where a move from a test's tree has to copy; its path is empty when
// that is no other file system here.
struct OtherFileSystem
{
    explicit OtherFileSystem(const TempTree& tree)
    {
        if (dir.isValid() && QStorageInfo(dir.path()) != QStorageInfo(tree.root()))
            path = canonical(dir.path());
    }
    QString filePath(const QString& name) const { return path + QLatin1Char('/') + name; }

    QTemporaryDir dir{QStringLiteral("/dev/shm/tessaro-move-XXXXXX")};
    QString path;
};

// The deepest folder holding both.
QString commonFolder(const QString& a, const QString& b)
{
    QString common = a;
    while (!(b == common || b.startsWith(common + QLatin1Char('/'))))
        common = QFileInfo(common).path();
    return common;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Runs work in a child process as nobody, with a file-size limit when given (a write past it
// ends the process as a kill would); answers how the child ended.
int asNobody(const std::function<int()>& work, rlim_t fileSizeLimit = RLIM_INFINITY)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0)
            ::_exit(120);
        const struct rlimit limit = {fileSizeLimit, fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(work());
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    return status;
}

QStringList trashedFiles()
{
    return QDir(trashFolder() + QStringLiteral("/files"))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The entries of a folder that lie under a private name on their way out.
QStringList asideEntries(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".tessaro-removing-*")},
                                  QDir::AllEntries | QDir::Hidden | QDir::System);
}

// What could not be given back of what lies in folder: other tests of this program may leave
// files of theirs aside meanwhile.
QList<LeftAsides::Unreturned> notGivenBack(const QString& folder)
{
    QList<LeftAsides::Unreturned> left = LeftAsides::giveBack(LeftAsides::Occasion::Start).files;
    left.removeIf([&folder](const LeftAsides::Unreturned& one) {
        return !one.keptAs.startsWith(folder + QLatin1Char('/'));
    });
    return left;
}

const char killedVariable[] = "TST_DELETER_KILLED_AT";
const char journalVariable[] = "TST_DELETER_JOURNAL";

QByteArray journalChild(const QString& mode, const QString& root, const QStringList& settings = {});

// Where a copy whose data folders lie under `config` keeps its journals.
QString journalsOf(const QString& config)
{
    return config + QLatin1Char('/') +
           QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
               .relativeFilePath(AsideJournal::folder());
}

void removeForGood(const QString& path)
{
    const EntryState before = TFileDeleter::lookAt(path);
    TFileDeleter::deleteEntry(path, TFileDeleter::Permanent, QString(),
                              TFileDeleter::Expect::RegularFile, nullptr, &before);
}

QStringList journals()
{
    return QDir(AsideJournal::folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Another copy of the program, at work on the tree in TST_DELETER_AT, as TST_DELETER_JOURNAL
// says:
//  - "give back": gives back what copies that ended left, and prints what it tells the user;
//  - "remove": removes warm.txt, and ends;
//  - "strand, then many": strands s/left.txt, then removes r/0 to r/799, and ends;
//  - "journal lost": strands s/left.txt (or, without TST_DELETER_STRAND, removes warm.txt),
//    then loses its journal as to another machine's copy that took it for one a copy left,
//    then is killed right after a.jpg moved aside on its way out;
//  - "journal taken": loses its journal right after a.jpg's move aside is recorded, as
//    TST_DELETER_TAKEN says ("renamed" in its folder, "moved" to the tree's folder elsewhere,
//    "removed", or taken over by the start of another machine's copy that sees the same home
//    through FUSE at TST_DELETER_SECOND_HOME), then is killed right after a.jpg moved aside;
//  - "take over": takes over what journals left by copies that ended record, and is killed.
int runJournalChild(const QString& mode)
{
    const QString root = qEnvironmentVariable("TST_DELETER_AT") + QLatin1Char('/');
    if (mode == QLatin1String("give back")) {
        const QByteArray told =
            LeftAsides::text(LeftAsides::giveBack(LeftAsides::Occasion::Start)).toUtf8();
        return ::write(STDOUT_FILENO, told.constData(), size_t(told.size())) == told.size() ? 0 : 1;
    }
    if (mode == QLatin1String("take over")) {
        AsideJournal::waiting();
        ::raise(SIGKILL);
    }
    if (mode == QLatin1String("journal taken")) {
        const QStringList before = journals();
        AsideJournal::setRecordedHook([before, root] {
            const QString how = qEnvironmentVariable("TST_DELETER_TAKEN");
            const QString folder = AsideJournal::folder() + QLatin1Char('/');
            for (const QString& name : journals()) {
                if (before.contains(name))
                    continue;
                if (how == QLatin1String("renamed"))
                    QFile::rename(folder + name, folder + QStringLiteral("old-") + name);
                else if (how == QLatin1String("moved"))
                    QFile::rename(folder + name, root + QStringLiteral("elsewhere/") + name);
                else if (how == QLatin1String("removed"))
                    QFile::remove(folder + name);
            }
            if (how == QLatin1String("taken over"))
                journalChild(QStringLiteral("give back"), root,
                             {QStringLiteral("XDG_CONFIG_HOME=") +
                              qEnvironmentVariable("TST_DELETER_SECOND_HOME")});
        });
        FileOps::setMovedAsideHook([](int, const QByteArray&) { ::raise(SIGKILL); });
        removeForGood(root + QStringLiteral("a.jpg"));
        return 3;
    }
    if (mode == QLatin1String("remove")) {
        removeForGood(root + QStringLiteral("warm.txt"));
        return 0;
    }
    const QStringList before = journals();
    if (mode == QLatin1String("strand, then many") ||
        qEnvironmentVariableIsSet("TST_DELETER_STRAND")) {
        if (StrandedFile::make(root + QStringLiteral("s/left.txt")).isEmpty())
            return 1;
    } else {
        removeForGood(root + QStringLiteral("warm.txt"));
    }
    if (mode == QLatin1String("strand, then many")) {
        for (int i = 0; i < 800; ++i)
            removeForGood(root + QStringLiteral("r/%1").arg(i));
        return 0;
    }
    for (const QString& name : journals())
        if (!before.contains(name))
            QFile::remove(AsideJournal::folder() + QLatin1Char('/') + name);
    FileOps::setMovedAsideHook([](int, const QByteArray&) { ::raise(SIGKILL); });
    removeForGood(root + QStringLiteral("a.jpg"));
    return 3;
}

// Another copy of the program, killed right after it moved a file aside on its way out: the
// path in TST_DELETER_KILLED_AT is removed for good, or taken as a part file a killed copy left
// when TST_DELETER_KILLED_PART is set.
int runChild(int argc, char** argv)
{
    const QString path = qEnvironmentVariable(killedVariable);
    const QString journalMode = qEnvironmentVariable(journalVariable);
    if (path.isEmpty() && journalMode.isEmpty())
        return -1;
    QCoreApplication app(argc, argv);
    if (!journalMode.isEmpty())
        return runJournalChild(journalMode);
    FileOps::setMovedAsideHook([](int, const QByteArray&) { ::raise(SIGKILL); });
    if (qEnvironmentVariableIsSet("TST_DELETER_KILLED_PART")) {
        HeldLock::removeIfLeft(QFile::encodeName(path));
        return 2;
    }
    removeForGood(path);
    return 3;
}

// Runs runJournalChild in a child process; answers what it printed, or "(failed)".
QByteArray journalChild(const QString& mode, const QString& root, const QStringList& settings)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(journalVariable, mode);
    environment.insert(QStringLiteral("TST_DELETER_AT"), root);
    for (const QString& setting : settings)
        environment.insert(setting.section(QLatin1Char('='), 0, 0),
                           setting.section(QLatin1Char('='), 1));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished(5000);
        return "(failed)";
    }
    const bool killed = mode == QLatin1String("journal lost") ||
                        mode == QLatin1String("journal taken") ||
                        mode == QLatin1String("take over");
    if (killed ? child.exitStatus() != QProcess::CrashExit
               : child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return "(failed)";
    return child.readAllStandardOutput();
}

// What a start tells, asked on a thread of its own: a start that waits (on a pipe a journal
// names, say) sets no `ended` within ten seconds, and is then let go of by a writer at `pipe`.
QString toldAtStart(const QString& pipe, bool* ended)
{
    QString told;
    std::atomic<bool> done = false;
    std::thread start([&] {
        told = LeftAsides::text(LeftAsides::giveBack(LeftAsides::Occasion::Start));
        done = true;
    });
    QDeadlineTimer deadline(10000);
    while (!done && !deadline.hasExpired())
        QThread::msleep(10);
    *ended = done;
    while (!done) {
        const int writer =
            ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
        QThread::msleep(10);
    }
    start.join();
    return told;
}

// A journal as a copy that ended left it, in the journals' folder: the id its private names
// begin with, and its lines.
struct LeftJournal
{
    LeftJournal(const QByteArray& id, const QByteArray& lines, const QString& in = {})
        : path((in.isEmpty() ? AsideJournal::folder() : in) + QStringLiteral("/journal-") +
               QString::fromLatin1(id))
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(lines);
    }
    ~LeftJournal() { QFile::remove(path); }
    LeftJournal(const LeftJournal&) = delete;
    LeftJournal& operator=(const LeftJournal&) = delete;

    // The record of a file of `folder` moved aside to `aside`.
    static QByteArray line(const QString& folder, const QByteArray& name, const QByteArray& aside)
    {
        const QByteArray at = QFile::encodeName(folder).toPercentEncoding();
        return "F\t" + at + "\n+\t1\tuser\t" + at + '\t' + name + '\t' + aside + '\n';
    }

    QString path;
};

} // namespace

class TestFileDeleter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::ensureLogger(); }

    void deleteEntry_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("where"); // gone, trash, target or stays
        QTest::addColumn<bool>("fileOnly"); // a member of a file group: only a file goes

        const QString fileFailed = QStringLiteral("Deletion failed.");
        const QString folderFailed = QStringLiteral("Folder deletion failed.");
        const QString notAFile = QStringLiteral("Target is not a file.");
        const QStringList kinds = {"missing",          "file",         "read-only file",
                                   "folder",           "fifo",         "link to a file",
                                   "link to a folder", "dangling link"};
        const QList<QPair<int, QString>> methods = {
            {0, "recycle"}, {1, "permanent"}, {2, "move"}, {7, "unknown"}};
        for (const bool fileOnly : {false, true}) {
            for (const QString& kind : kinds) {
                for (const auto& [method, methodName] : methods) {
                    const QByteArray tag =
                        (kind + (fileOnly ? ", file only, " : ", ") + methodName).toUtf8();
                    const bool file =
                        kind.endsWith(QLatin1String("file")) && !kind.contains("link");
                    if (kind == QLatin1String("missing")) {
                        QTest::newRow(tag)
                            << kind << method << true << 0 << QString() << "gone" << fileOnly;
                    } else if (kind == QLatin1String("fifo") || (fileOnly && !file)) {
                        QTest::newRow(tag)
                            << kind << method << false << 2 << notAFile << "stays" << fileOnly;
                    } else if (method == 7) {
                        QTest::newRow(tag)
                            << kind << method << false << 9
                            << (kind == QLatin1String("folder") ? folderFailed : fileFailed)
                            << "stays" << fileOnly;
                    } else {
                        const char* where[] = {"trash", "gone", "target"};
                        QTest::newRow(tag) << kind << method << true << 0 << QString()
                                           << where[method] << fileOnly;
                    }
                }
            }
        }
    }

    // Every kind of entry under every method: links are handled as links, nothing they point to
    // is touched, a recycle request never removes for good, and nothing gains a permission.
    void deleteEntry()
    {
        QFETCH(QString, kind);
        QFETCH(int, method);
        QFETCH(bool, ok);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, where);
        QFETCH(bool, fileOnly);

        TempTree tree;
        const QString outside = tree.folder(QStringLiteral("outside"));
        tree.file(QStringLiteral("outside/keep.txt"), "keep");
        tree.file(QStringLiteral("outside/sub/.hidden"), "hidden");
        const QString name = QStringLiteral("victim %1 %2.dat").arg(kind).arg(method);
        QString victim = tree.path(name);
        if (kind == QLatin1String("file")) {
            tree.file(name, "content");
        } else if (kind == QLatin1String("read-only file")) {
            tree.file(name, "read only");
            QVERIFY(::chmod(QFile::encodeName(victim).constData(), 0444) == 0);
        } else if (kind == QLatin1String("folder")) {
            tree.file(name + QStringLiteral("/a.txt"), "a");
            tree.file(name + QStringLiteral("/sub/.b"), "b");
            tree.symlink(name + QStringLiteral("/sub/out"), outside);
        } else if (kind == QLatin1String("fifo")) {
            tree.fifo(name);
        } else if (kind == QLatin1String("link to a file")) {
            tree.symlink(name, outside + QStringLiteral("/keep.txt"));
        } else if (kind == QLatin1String("link to a folder")) {
            tree.symlink(name, outside);
        } else if (kind == QLatin1String("dangling link")) {
            tree.symlink(name, tree.path(QStringLiteral("nothing-here")));
        }
        const QString target = tree.path(QStringLiteral("moved/deeper"));
        const QString before = describe(victim);
        const QString outsideBefore = describe(outside);

        const DeleteResult result = TFileDeleter::deleteEntry(
            victim, method, target,
            fileOnly ? TFileDeleter::Expect::RegularFile : TFileDeleter::Expect::AnyKind);
        QCOMPARE(result.path, victim);
        QCOMPARE(result.ok, ok);
        QCOMPARE(result.code, code);
        QCOMPARE(result.message, message);

        QCOMPARE(describe(outside), outsideBefore);
        if (where == QLatin1String("stays")) {
            QCOMPARE(describe(victim), before);
            return;
        }
        QCOMPARE(describe(victim), QStringLiteral("missing"));
        if (where == QLatin1String("trash")) {
            const QString trashed = findInTrash(victim);
            QVERIFY2(!trashed.isEmpty(), "no .trashinfo names the original path");
            QVERIFY(trashed.startsWith(qEnvironmentVariable("XDG_DATA_HOME") + QLatin1Char('/')));
            QCOMPARE(describe(trashed), before);
        } else if (where == QLatin1String("target") && kind != QLatin1String("missing")) {
            QCOMPARE(describe(target + QLatin1Char('/') + name), before);
        }
    }

    void recycleWithoutTrash_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("file") << "file";
        QTest::newRow("folder") << "folder";
        QTest::newRow("link") << "link";
    }

    // When no trash can be made, a recycle request fails and leaves the entry where it was; the
    // failure says that a file stands where the Trash should be.
    void recycleWithoutTrash()
    {
        QFETCH(QString, kind);
        TempTree tree;
        QString victim = tree.file(QStringLiteral("victim/inside"), "keep");
        if (kind == QLatin1String("folder"))
            victim = tree.path(QStringLiteral("victim"));
        else if (kind == QLatin1String("link"))
            victim = tree.symlink(QStringLiteral("link"), victim);
        const QString before = describe(victim);
        QDir(trashFolder()).removeRecursively();
        QFile blocker(trashFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString strayFiles = QDir::current().filePath(QStringLiteral("files"));
        const bool strayBefore = QFileInfo::exists(strayFiles);

        const DeleteResult result = TFileDeleter::deleteEntry(victim, 0, QString());
        QFile::remove(trashFolder());
        QVERIFY(!result.ok);
        QCOMPARE(result.code, int(TFileDeleter::TrashFailed));
        QCOMPARE(result.error, ENOTDIR);
        QCOMPARE(describe(victim), before);
        QCOMPARE(QFileInfo::exists(strayFiles), strayBefore);
    }

    // A drive whose top holds no trash folder this user may use: the entry stays, nothing is
    // made there, and the failure names the missing trash, not the entry's rights.
    void driveWithoutAUsableTrash_data()
    {
        QTest::addColumn<QString>("inTheWay"); // what takes the trash folder's name at the top
        QTest::newRow("a file") << "file";
        QTest::newRow("a link to a folder of this user") << "link";
        QTest::newRow("another user's folder") << "other";
        QTest::newRow("nothing: the top refuses this user one") << "refused";
        QTest::newRow("a folder of another file system") << "mounted";
    }

    void driveWithoutAUsableTrash()
    {
        QFETCH(QString, inTheWay);
        TempTree tree;
        const QString elsewhere = tree.folder(QStringLiteral("elsewhere"));
        const QString top = tree.folder(QStringLiteral("drive"));
        const MountGuard mounted = MountGuard::tmpfs(top);
        if (!mounted.isMounted())
            QSKIP(qPrintable(mounted.error()));
        const QString name = QStringLiteral("drive/.Trash-%1").arg(::getuid());
        const QString trash = tree.path(name);
        OtherUser other;
        if (inTheWay == QLatin1String("file")) {
            tree.file(name, "not a folder");
        } else if (inTheWay == QLatin1String("link")) {
            tree.symlink(name, elsewhere);
        } else if (inTheWay == QLatin1String("other")) {
            tree.folder(name);
            if (!other.give({trash}))
                QSKIP(qPrintable(other.error()));
        }
        std::optional<MountGuard> inside;
        if (inTheWay == QLatin1String("mounted")) {
            inside.emplace(MountGuard::tmpfs(tree.folder(name)));
            if (!inside->isMounted())
                QSKIP(qPrintable(inside->error()));
        }
        const QString file = tree.file(QStringLiteral("drive/photos/a.jpg"), "pixels");
        const QString trashBefore = describe(trash);

        int code = 0;
        if (inTheWay == QLatin1String("refused")) {
            // The top is not writable, and the deletion runs without root's right to write
            // anyway: the system refuses the trash folder, while the file is the user's own.
            QVERIFY(::chmod(QFile::encodeName(top).constData(), 0555) == 0);
            const pid_t child = ::fork();
            if (child == 0) {
                __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
                __user_cap_data_struct caps[2] = {};
                if (::syscall(SYS_capget, &header, caps) != 0)
                    ::_exit(100);
                caps[0].effective = caps[1].effective = 0;
                if (::syscall(SYS_capset, &header, caps) != 0)
                    ::_exit(101);
                ::_exit(TFileDeleter::deleteEntry(file, TFileDeleter::RecycleBin, {}).code);
            }
            QVERIFY(child > 0);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            code = WEXITSTATUS(status);
        } else {
            const DeleteResult result =
                TFileDeleter::deleteEntry(file, TFileDeleter::RecycleBin, {});
            QVERIFY(!result.ok);
            code = result.code;
        }
        QCOMPARE(code, int(TFileDeleter::NoTrash));
        QCOMPARE(describe(file), QStringLiteral("file 644 [pixels]"));
        if (inTheWay == QLatin1String("mounted")) {
            // Readied as a trash folder before the move found it on another file system.
            for (const char* part : {"/files", "/info"})
                QCOMPARE(describe(trash + part), QStringLiteral("folder {}"));
        } else {
            QCOMPARE(describe(trash), trashBefore);
        }
        QCOMPARE(describe(elsewhere), QStringLiteral("folder {}"));
    }

    // A move keeps everything the target folder already holds and takes the next free name.
    void moveNeverOverwrites_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QStringList>("present"); // names already in the target
        QTest::addColumn<QString>("arrives");

        QTest::newRow("file") << "a.jpg" << false << QStringList{"a.jpg"} << "a (1).jpg";
        QTest::newRow("second clash")
            << "a.jpg" << false << QStringList{"a.jpg", "a (1).jpg"} << "a (2).jpg";
        QTest::newRow("no suffix") << "notes" << false << QStringList{"notes"} << "notes (1)";
        QTest::newRow("dot file") << ".profile" << false << QStringList{".profile"}
                                  << ".profile (1)";
        QTest::newRow("folder") << "album.2020" << true << QStringList{"album.2020"}
                                << "album.2020 (1)";
        QTest::newRow("name too long to number")
            << QString(251, 'n') + ".jpg" << false << QStringList{QString(251, 'n') + ".jpg"}
            << QString(247, 'n') + " (1).jpg";
        QTest::newRow("dangling link in the way")
            << "b.png" << false << QStringList{"@b.png"} << "b (1).png";
    }

    void moveNeverOverwrites()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(QStringList, present);
        QFETCH(QString, arrives);

        TempTree tree;
        const QString target = tree.folder(QStringLiteral("target"));
        for (QString existing : present) {
            if (existing.startsWith(QLatin1Char('@')))
                tree.symlink(QStringLiteral("target/") + existing.remove(0, 1),
                             tree.path(QStringLiteral("gone")));
            else
                tree.file(QStringLiteral("target/") + existing, "old " + existing.toUtf8());
        }
        const QString targetBefore = describe(target);

        const QString source = folder ? tree.folder(QStringLiteral("src/") + name)
                                      : tree.file(QStringLiteral("src/") + name, "new");
        if (folder)
            tree.file(QStringLiteral("src/") + name + QStringLiteral("/inside"), "new");
        const QString moved = describe(source);
        const DeleteResult result = TFileDeleter::deleteEntry(source, 2, target);
        QVERIFY(result.ok);
        QCOMPARE(describe(target + QLatin1Char('/') + arrives), moved);
        QCOMPARE(describe(source), QStringLiteral("missing"));
        // Everything that was there before is still there, unchanged.
        QDir(target).remove(arrives);
        QDir(target + QLatin1Char('/') + arrives).removeRecursively();
        QCOMPARE(describe(target), targetBefore);
    }

    void moveFailures_data()
    {
        QTest::addColumn<QString>("target"); // relative to the tree; "~" = not absolute
        QTest::newRow("target is a file") << "blocker";
        QTest::newRow("target below a file") << "blocker/sub";
        QTest::newRow("relative target") << "~";
        QTest::newRow("empty target") << "";
        QTest::newRow("folder into itself") << "src/inner";
    }

    void moveFailures()
    {
        QFETCH(QString, target);
        TempTree tree;
        tree.file(QStringLiteral("blocker"), "block");
        const QString source = tree.folder(QStringLiteral("src"));
        tree.file(QStringLiteral("src/inner/x"), "x");
        const QString folderTarget = target == QLatin1String("~") ? QStringLiteral("rel/target")
                                     : target.isEmpty()           ? QString()
                                                                  : tree.path(target);
        const QString before = describe(tree.root());
        const DeleteResult result = TFileDeleter::deleteEntry(source, 2, folderTarget);
        QVERIFY(!result.ok);
        QCOMPARE(result.code, 6);
        QCOMPARE(result.message, QStringLiteral("Folder deletion failed."));
        QCOMPARE(describe(tree.root()), before);
    }

    // A move onto another file system copies contents, mode and time, then drops the source.
    void moveAcrossFileSystems()
    {
        TempTree tree;
        const OtherFileSystem other(tree);
        if (other.path.isEmpty())
            QSKIP("no second file system to move onto");
        const QString file = tree.file(QStringLiteral("photo.jpg"), "pixels");
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0640) == 0);
        tree.setModified(QStringLiteral("photo.jpg"), 1500000000);
        const QString link = tree.symlink(QStringLiteral("link"), QStringLiteral("photo.jpg"));
        const QString folder = tree.folder(QStringLiteral("album"));
        const QString fileBefore = describe(file);

        QVERIFY(TFileDeleter::deleteEntry(file, 2, other.path).ok);
        QVERIFY(TFileDeleter::deleteEntry(link, 2, other.path).ok);
        QCOMPARE(describe(other.filePath(QStringLiteral("photo.jpg"))), fileBefore);
        QCOMPARE(QFileInfo(other.filePath(QStringLiteral("photo.jpg")))
                     .lastModified()
                     .toSecsSinceEpoch(),
                 1500000000);
        QCOMPARE(describe(other.filePath(QStringLiteral("link"))),
                 QStringLiteral("link->photo.jpg"));
        QCOMPARE(describe(file), QStringLiteral("missing"));
        QCOMPARE(describe(link), QStringLiteral("missing"));

        const DeleteResult folderResult = TFileDeleter::deleteEntry(folder, 2, other.path);
        QCOMPARE(folderResult.code, 6);
        QVERIFY(QFileInfo(folder).isDir());
    }

    // A move onto another file system cut off part way (here by the file-size limit, which ends
    // the process as a kill would) leaves the source whole and nothing under the real name, on
    // a stick mounted for all users too, where every file shows as another user's and the
    // file before it found out what the stick refuses.
    void interruptedCopyLeavesNoCutFile_data()
    {
        QTest::addColumn<bool>("stick");
        QTest::newRow("another file system") << false;
        QTest::newRow("a stick mounted for all users") << true;
    }
    void interruptedCopyLeavesNoCutFile()
    {
        QFETCH(bool, stick);
        TempTree tree;
        const OtherFileSystem other(tree);
        if (other.path.isEmpty())
            QSKIP("no second file system to move onto");
        const QString target = other.path;
        if (stick)
            QuirkyDisk::actAs(target, QuirkyDisk::Kind::FatForAllUsers);
        const auto unquirk = qScopeGuard([] { QuirkyDisk::clear(); });
        const QString first = tree.file(QStringLiteral("first.jpg"), "first");
        const QString source = tree.fileOfSize(QStringLiteral("video.mp4"), 3 << 20, 'v');
        const pid_t child = ::fork();
        if (child == 0) {
            const struct rlimit limit = {1 << 20, 1 << 20};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            TFileDeleter::deleteEntry(first, 2, target);
            TFileDeleter::deleteEntry(source, 2, target);
            ::_exit(0);
        }
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGXFSZ);
        QCOMPARE(contentsOf(target + QStringLiteral("/first.jpg")), QByteArray("first"));
        QCOMPARE(QFileInfo(source).size(), qint64(3 << 20));
        QVERIFY(!QFileInfo::exists(target + QStringLiteral("/video.mp4")));

        // The killed copy's part file goes with the next move into that folder; one that
        // another running copy holds while it writes stays.
        const QStringList left = partFiles(target);
        QCOMPARE(left.size(), 1);
        const QString live = target + QStringLiteral("/.tessaro-part-running");
        QFile running(live);
        QVERIFY(running.open(QIODevice::WriteOnly));
        QVERIFY(::flock(running.handle(), LOCK_EX) == 0);
        const QString next = tree.file(QStringLiteral("next.jpg"), "next");
        QVERIFY(TFileDeleter::deleteEntry(next, 2, target).ok);
        QCOMPARE(contentsOf(target + QStringLiteral("/next.jpg")), QByteArray("next"));
        QCOMPARE(partFiles(target), QStringList{QFileInfo(live).fileName()});
    }

    // A full stick has no room for one more name, and a full stick is where files are removed
    // to make room: a file removed for good from it goes all the same, and nothing is left.
    void removedForGoodFromAFullStick()
    {
        TempTree tree;
        const QString root = canonical(tree.root());
        tree.file(QStringLiteral("photo.jpg"), "pixels");
        const QString path = root + QStringLiteral("/photo.jpg");
        const EntryState before = TFileDeleter::lookAt(path);
        QuirkyDisk::actAs(root, QuirkyDisk::Kind::FatFull);
        const auto unquirk = qScopeGuard([] { QuirkyDisk::clear(); });

        const DeleteResult result =
            TFileDeleter::deleteEntry(path, TFileDeleter::Permanent, QString(),
                                      TFileDeleter::Expect::RegularFile, nullptr, &before);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // There it goes by its name only while the file at the name is the one meant, known as it
    // was looked at or as it is held open: one another program renamed onto the name since
    // stays, with nothing left beside it. So for one renamed there while the program lets go of
    // the file (a close on a share waits on the server): the last look comes after that.
    void aFileRenamedOntoTheNameOfAFullStickStays_data()
    {
        QTest::addColumn<bool>("heldOpen");
        QTest::addColumn<bool>("asItIsLetGo");
        QTest::newRow("looked at") << false << false;
        QTest::newRow("held open") << true << false;
        QTest::newRow("looked at, renamed as it is let go of") << false << true;
    }
    void aFileRenamedOntoTheNameOfAFullStickStays()
    {
        QFETCH(bool, heldOpen);
        QFETCH(bool, asItIsLetGo);
        TempTree tree;
        const QString root = canonical(tree.root());
        tree.file(QStringLiteral("photo.jpg"), "meant");
        const QString path = root + QStringLiteral("/photo.jpg");
        const QString theirs = tree.file(QStringLiteral("theirs.jpg"), "theirs");
        const EntryState seen = TFileDeleter::lookAt(path);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        const auto closeFile = qScopeGuard([fd] { ::close(fd); });
        // Another program's rename, which takes no new name: the stick's want of room is not
        // in its way.
        const auto renameTheirs = [&theirs, &path] {
            return ::syscall(SYS_renameat2, AT_FDCWD, QFile::encodeName(theirs).constData(),
                             AT_FDCWD, QFile::encodeName(path).constData(), 0);
        };
        if (!asItIsLetGo)
            QCOMPARE(renameTheirs(), 0L);
        QuirkyDisk::actAs(root, QuirkyDisk::Kind::FatFull);
        const auto unquirk = qScopeGuard([] { QuirkyDisk::clear(); });
        const int folderFd =
            ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(folderFd >= 0);

        FileOps::Failure failure;
        const FileOps::RemoveResult result =
            heldOpen ? FileOps::removeOpenFile(
                           folderFd, QByteArrayLiteral("photo.jpg"), fd, [](int) { return true; },
                           &failure.reason)
                     : FileOps::removeSeen(folderFd, QByteArrayLiteral("photo.jpg"), seen, &failure,
                                           [&] {
                                               if (asItIsLetGo)
                                                   QCOMPARE(renameTheirs(), 0L);
                                           });
        ::close(folderFd);
        QCOMPARE(contentsOf(path), QByteArray("theirs"));
        QCOMPARE(int(result), int(FileOps::RemoveResult::Changed));
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"photo.jpg"}));
    }

    // A move to another file system drops the source once the copy is whole. A file renamed
    // onto the source's name just then stays, and so does the copy: it is all there is of the
    // file moved. So it is onto a FAT stick, where the copy gets its name another way, and on a
    // file system that knows links but no RENAME_NOREPLACE, where the source is linked to its
    // new name and then dropped.
    void aFileRenamedOntoTheSourceAsItGoesStays_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("across file systems") << QStringLiteral("across");
        QTest::newRow("onto a FAT stick") << QStringLiteral("stick");
        QTest::newRow("linked, no RENAME_NOREPLACE") << QStringLiteral("linked");
    }
    void aFileRenamedOntoTheSourceAsItGoesStays()
    {
        QFETCH(QString, road);
        const bool linked = road == QLatin1String("linked");
        TempTree tree;
        const OtherFileSystem other(tree);
        if (other.path.isEmpty() && !linked)
            QSKIP("no second file system to move onto");
        const QString root = canonical(tree.root());
        const QString target =
            linked ? canonical(tree.folder(QStringLiteral("target"))) : other.path;
        if (road == QLatin1String("stick"))
            QuirkyDisk::actAs(target, QuirkyDisk::Kind::Fat);
        else if (linked)
            QuirkyDisk::actAs(root, QuirkyDisk::Kind::LinksWithoutNoReplace);
        const auto unquirk = qScopeGuard([] { QuirkyDisk::clear(); });
        tree.file(QStringLiteral("photo.jpg"), "checked");
        const QString path = root + QStringLiteral("/photo.jpg");
        const QString theirs = tree.file(QStringLiteral("theirs.jpg"), "theirs");
        const EntryState before = TFileDeleter::lookAt(path);
        // Held at the call that takes the source from its name; across file systems that is the
        // second, after the rename that finds the other file system.
        QuirkyDisk::whileHeld(
            path,
            [theirs, path] {
                ::rename(QFile::encodeName(theirs).constData(),
                         QFile::encodeName(path).constData());
            },
            linked ? 0 : 1);

        const DeleteResult result =
            TFileDeleter::deleteEntry(path, TFileDeleter::MoveToFolder, target,
                                      TFileDeleter::Expect::RegularFile, nullptr, &before);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(contentsOf(target + QStringLiteral("/photo.jpg")), QByteArray("checked"));
        QCOMPARE(contentsOf(path), QByteArray("theirs"));
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 linked ? QStringList({"photo.jpg", "target"}) : QStringList({"photo.jpg"}));
        QCOMPARE(partFiles(target), QStringList());
    }

    // A part file that a killed copy left goes with the next copy into its folder, and only
    // that file: one renamed onto its name as it goes stays.
    void aFileRenamedOntoALeftPartStays()
    {
        TempTree tree;
        const OtherFileSystem other(tree);
        if (other.path.isEmpty())
            QSKIP("no second file system to move onto");
        const QString left = other.filePath(QStringLiteral(".tessaro-part-killed"));
        writeFile(left, "part");
        const QString notes = other.filePath(QStringLiteral("notes"));
        writeFile(notes, "notes");
        QuirkyDisk::whileHeld(left, [notes, left] {
            ::rename(QFile::encodeName(notes).constData(), QFile::encodeName(left).constData());
        });
        const auto unarm = qScopeGuard([] { QuirkyDisk::clear(); });

        const QString next = tree.file(QStringLiteral("next.jpg"), "next");
        QVERIFY(TFileDeleter::deleteEntry(next, 2, other.path).ok);
        QCOMPARE(contentsOf(other.filePath(QStringLiteral("next.jpg"))), QByteArray("next"));
        QCOMPARE(contentsOf(left), QByteArray("notes"));
        QCOMPARE(QDir(other.path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({".tessaro-part-killed", "next.jpg"}));
    }

    // A part file no process holds is another user's copy's all the same when it is theirs:
    // it stays, whether a clean-up finds it or a copy into its folder.
    void anotherUsersPartFileStays_data()
    {
        QTest::addColumn<bool>("byACopy");
        QTest::newRow("found by a clean-up") << false;
        QTest::newRow("in the folder a copy goes into") << true;
    }
    void anotherUsersPartFileStays()
    {
        QFETCH(bool, byACopy);
        TempTree tree;
        const OtherFileSystem other(tree);
        if (byACopy && other.path.isEmpty())
            QSKIP("no second file system to move onto");
        const QString folder = byACopy ? other.path : tree.folder(QStringLiteral("copies"));
        const QString part = folder + QStringLiteral("/.tessaro-part-theirs");
        writeFile(part, "their copy");
        OtherUser others;
        if (!others.give({part}))
            QSKIP(qPrintable(others.error()));

        bool taken = false;
        if (byACopy) {
            const QString next = tree.file(QStringLiteral("next.jpg"), "next");
            const DeleteResult moved = TFileDeleter::deleteEntry(next, 2, folder);
            QVERIFY2(moved.ok, qPrintable(moved.message));
            QCOMPARE(contentsOf(folder + QStringLiteral("/next.jpg")), QByteArray("next"));
        } else {
            taken = HeldLock::removeIfLeft(QFile::encodeName(part));
        }
        QCOMPARE(contentsOf(part), QByteArray("their copy"));
        QCOMPARE(partFiles(folder), QStringList{QStringLiteral(".tessaro-part-theirs")});
        QVERIFY(!taken);
    }

    // A change during a copy to another file system keeps the source: the source written to
    // (where the copy has yet to read, so that the copy holds the same bytes, or where it has
    // read already), or the copy written to by someone else on a stick anyone may write to.
    void aChangeDuringTheCopyKeepsTheSource_data()
    {
        QTest::addColumn<bool>("stick");
        QTest::addColumn<bool>("copyAltered");
        QTest::addColumn<qint64>("offset");
        const qint64 notYetRead = (3 << 20) - 1;
        QTest::newRow("source, across file systems") << false << false << notYetRead;
        QTest::newRow("source, onto a FAT stick") << true << false << notYetRead;
        QTest::newRow("source where copied, onto a FAT stick") << true << false << qint64(0);
        QTest::newRow("copy, onto a FAT stick") << true << true << qint64(0);
    }
    void aChangeDuringTheCopyKeepsTheSource()
    {
        QFETCH(bool, stick);
        QFETCH(bool, copyAltered);
        QFETCH(qint64, offset);
        TempTree tree;
        const OtherFileSystem other(tree);
        if (other.path.isEmpty())
            QSKIP("no second file system to move onto");
        const QString target = other.path;
        if (stick)
            QuirkyDisk::actAs(target, QuirkyDisk::Kind::Fat);
        const auto unquirk = qScopeGuard([] { QuirkyDisk::clear(); });
        const qint64 size = 3 << 20;
        const QString source = tree.fileOfSize(QStringLiteral("video.mp4"), size, 'v');
        FileOps::setBlockWrittenHook([&](qint64 written) {
            if (written != 1 << 20)
                return;
            const QStringList parts = partFiles(target);
            const QString victim = copyAltered && !parts.isEmpty()
                                       ? target + QLatin1Char('/') + parts.first()
                                       : source;
            const int fd = ::open(QFile::encodeName(victim).constData(), O_WRONLY);
            if (fd >= 0 && ::pwrite(fd, "x", 1, offset) == 1)
                ::close(fd);
        });
        const auto unhook = qScopeGuard([] { FileOps::setBlockWrittenHook({}); });
        QByteArray expected = contentsOf(source);
        if (!copyAltered)
            expected[offset] = 'x';

        const DeleteResult result = TFileDeleter::deleteEntry(source, 2, target);
        QVERIFY(!result.ok);
        QCOMPARE(result.code, int(copyAltered ? TFileDeleter::MoveFailed : TFileDeleter::Changed));
        QVERIFY(contentsOf(source) == expected);
        QVERIFY(!QFileInfo::exists(target + QStringLiteral("/video.mp4")));
        QCOMPARE(partFiles(target), QStringList());
    }

    // Cancel reaches into a copy to another file system, before its first block, between two
    // or while the copy is flushed to the disk: the part written is removed and the source
    // stays whole. So it is on a FAT stick, where the copy gets its name another way.
    void cancelledCopyKeepsTheSource_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<bool>("stick");
        QTest::newRow("before the first block") << QStringLiteral("start") << false;
        QTest::newRow("between blocks") << QStringLiteral("block") << false;
        QTest::newRow("between blocks, onto a FAT stick") << QStringLiteral("block") << true;
        QTest::newRow("during the flush") << QStringLiteral("flush") << false;
        QTest::newRow("during the flush, onto a FAT stick") << QStringLiteral("flush") << true;
    }
    void cancelledCopyKeepsTheSource()
    {
        QFETCH(QString, when);
        QFETCH(bool, stick);
        TempTree tree;
        const OtherFileSystem other(tree);
        if (other.path.isEmpty())
            QSKIP("no second file system to move onto");
        const QString target = other.path;
        const auto unquirk = qScopeGuard([] {
            QuirkyDisk::clear();
            StallingDisk::revive();
            StallingDisk::stall(QString(), StallingDisk::Mode::Answering);
        });
        if (stick)
            QuirkyDisk::actAs(target, QuirkyDisk::Kind::Fat);
        const qint64 size = 3 << 20;
        const QString source = tree.fileOfSize(QStringLiteral("video.mp4"), size, 'v');
        const QString before = describe(source);
        std::atomic<bool> cancelled{false};
        QStringList partsWhenCancelled;
        bool underRealName = false;
        if (when == QLatin1String("block")) {
            // Cancel is pressed once the first block lies in the part file.
            FileOps::setBlockWrittenHook([&](qint64 written) {
                if (cancelled || written >= size)
                    return;
                partsWhenCancelled = partFiles(target);
                underRealName = QFileInfo::exists(target + QStringLiteral("/video.mp4"));
                cancelled = true;
            });
        } else if (when == QLatin1String("start")) {
            // Cancel is pressed once the deletion of this file has begun.
            TFileDeleter::setBeforeDeleteHook([&](const QString&) { cancelled = true; });
        } else {
            StallingDisk::stall(target, StallingDisk::Mode::FlushesDead);
        }
        const auto unhook = qScopeGuard([] {
            FileOps::setBlockWrittenHook({});
            TFileDeleter::setBeforeDeleteHook({});
        });
        DeleteResult result;
        std::thread mover([&] {
            result = TFileDeleter::deleteEntry(source, 2, target, TFileDeleter::Expect::AnyKind,
                                               &cancelled);
        });
        bool held = true;
        if (when == QLatin1String("flush")) {
            // Cancel is pressed while the stick writes the copy out.
            held = StallingDisk::waitForWaitingCalls(1, 10000);
            partsWhenCancelled = partFiles(target);
            cancelled = true;
            StallingDisk::revive();
        }
        mover.join();
        QVERIFY(held);
        QVERIFY(!result.ok);
        QCOMPARE(partsWhenCancelled.size(), when == QLatin1String("start") ? 0 : 1);
        QVERIFY(!underRealName);
        QCOMPARE(describe(source), before);
        QVERIFY(!QFileInfo::exists(target + QStringLiteral("/video.mp4")));
        QCOMPARE(partFiles(target), QStringList());
    }

    // A stick formatted FAT or exFAT knows neither RENAME_NOREPLACE nor hard links: a move onto
    // it still arrives whole, written once, with its time, beside what the stick holds, and
    // leaves no part file. Mounted for all users, it refuses the copy's times as well: the move
    // goes through and the log says so.
    void moveOntoAFatStick_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("forAllUsers");
        QTest::newRow("free name") << false << false;
        QTest::newRow("name taken on the stick") << true << false;
        QTest::newRow("mounted for all users") << false << true;
    }
    void moveOntoAFatStick()
    {
        QFETCH(bool, taken);
        QFETCH(bool, forAllUsers);
        TempTree tree;
        const OtherFileSystem other(tree);
        if (other.path.isEmpty())
            QSKIP("no second file system to move onto");
        const QString stick = other.path;
        QuirkyDisk::actAs(stick,
                          forAllUsers ? QuirkyDisk::Kind::FatForAllUsers : QuirkyDisk::Kind::Fat);
        const auto unquirk = qScopeGuard([] { QuirkyDisk::clear(); });
        if (taken)
            writeFile(stick + QStringLiteral("/photo.jpg"), "theirs");
        const qint64 size = (1 << 20) + 17;
        const QString photo = tree.fileOfSize(QStringLiteral("photo.jpg"), size, 'p');
        tree.setModified(QStringLiteral("photo.jpg"), 1500000000);
        const QString notes = tree.file(QStringLiteral("notes.txt"), "notes");
        const QByteArray photoBytes = contentsOf(photo);
        QList<qint64> written;
        FileOps::setBlockWrittenHook([&written](qint64 bytes) { written << bytes; });
        const auto unhook = qScopeGuard([] { FileOps::setBlockWrittenHook({}); });
        LogCapture log;

        const DeleteResult first = TFileDeleter::deleteEntry(photo, 2, stick);
        QVERIFY2(first.ok, qPrintable(first.message));
        QCOMPARE(written, QList<qint64>({1 << 20, size}));
        QVERIFY(TFileDeleter::deleteEntry(notes, 2, stick).ok);
        const QString arrived =
            stick + (taken ? QStringLiteral("/photo (1).jpg") : QStringLiteral("/photo.jpg"));
        // The stick gives the copies a mode of its own.
        QCOMPARE(contentsOf(arrived), photoBytes);
        if (forAllUsers)
            QVERIFY(log.contains(QStringLiteral("The times of %1 could not be kept").arg(arrived)));
        else
            QCOMPARE(QFileInfo(arrived).lastModified().toSecsSinceEpoch(), 1500000000);
        QCOMPARE(contentsOf(stick + QStringLiteral("/notes.txt")), QByteArray("notes"));
        if (taken)
            QCOMPARE(describe(stick + QStringLiteral("/photo.jpg")),
                     QStringLiteral("file 644 [theirs]"));
        QCOMPARE(describe(photo), QStringLiteral("missing"));
        QCOMPARE(describe(notes), QStringLiteral("missing"));
        QCOMPARE(partFiles(stick), QStringList());
    }

    // A name such a stick cannot hold is refused as if a part of the path were missing: the
    // failure says that the drive cannot hold it, and the file stays whole.
    void namesAStickCannotHold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        for (const char* name : {"a:b.txt", "q?.txt", "<>", "\"", "tab\there"})
            QTest::newRow(name) << QString::fromUtf8(name) << false;
        QTest::newRow("folder a:b") << QStringLiteral("a:b") << true;
    }
    void namesAStickCannotHold()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        TempTree tree;
        const OtherFileSystem other(tree);
        if (other.path.isEmpty())
            QSKIP("no second file system to move onto");
        const QString stick = other.path;
        // Within the stick, too: the folder comes from there.
        const QString from = folder ? stick + QStringLiteral("/from") : tree.root();
        QVERIFY(QDir().mkpath(from));
        const QString source = from + QLatin1Char('/') + name;
        if (folder)
            QVERIFY(QDir().mkdir(source));
        else
            writeFile(source, "pixels");
        const QString target = stick + QStringLiteral("/target");
        QVERIFY(QDir().mkdir(target));
        QuirkyDisk::actAs(stick, QuirkyDisk::Kind::Fat);
        const auto unquirk = qScopeGuard([] { QuirkyDisk::clear(); });
        const QString before = describe(source);

        const DeleteResult result = TFileDeleter::deleteEntry(source, 2, target);
        QVERIFY(!result.ok);
        QCOMPARE(result.code, int(TFileDeleter::MoveFailed));
        QCOMPARE(result.error, EILSEQ);
        QCOMPARE(describe(source), before);
        QCOMPARE(describe(target), QStringLiteral("folder {}"));
    }

    // The same on an exFAT image mounted through FUSE for all users (umask=0, no uid=), moved
    // onto by a user who is not root: every entry there shows as root's, and the copy's mode
    // and times are refused. A copy killed midway leaves no cut-off file and its part file goes
    // with that user's next move; names the stick cannot hold are said to be; a file larger
    // than the room left is trashed there by a rename.
    void onARealExfatStick()
    {
        TempTree tree;
        QTemporaryDir place(QStringLiteral("/dev/shm/tessaro-exfat-XXXXXX"));
        QVERIFY(place.isValid());
        const QString stick = place.filePath(QStringLiteral("stick"));
        const QString from = place.filePath(QStringLiteral("from"));
        QVERIFY(QDir().mkdir(stick) && QDir().mkdir(from));
        const MountGuard mounted = MountGuard::exfat(tree.path(QStringLiteral("stick.img")), stick,
                                                     64, QStringLiteral("umask=0"));
        if (!mounted.isMounted())
            QSKIP(qPrintable(mounted.error()));
        const QString target = stick + QStringLiteral("/moved");
        const QString first = from + QStringLiteral("/first.jpg");
        const QString big = from + QStringLiteral("/big.bin");
        const QString badName = from + QStringLiteral("/a:b.txt");
        writeFile(first, "first");
        writeFile(badName, "pixels");
        writeFile(big, QByteArray(3 << 20, 'b'));
        for (const QString& path : {place.path(), from, first, big, badName})
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        QCOMPARE(::chmod(QFile::encodeName(place.path()).constData(), 0755), 0);
        const auto move = [&target](const QString& path) {
            return TFileDeleter::deleteEntry(path, 2, target);
        };

        int status = asNobody(
            [&] {
                move(first);
                move(big);
                return 0;
            },
            1 << 20);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ,
                 qPrintable(QString::number(status)));
        QCOMPARE(contentsOf(target + QStringLiteral("/first.jpg")), QByteArray("first"));
        QVERIFY(!QFileInfo::exists(target + QStringLiteral("/big.bin")));
        QCOMPARE(partFiles(target).size(), 1);

        status = asNobody([&] {
            const DeleteResult moved = move(big);
            const DeleteResult refused = move(badName);
            return moved.ok && !refused.ok ? refused.error : 1;
        });
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), EILSEQ);
        QVERIFY(contentsOf(target + QStringLiteral("/big.bin")) == QByteArray(3 << 20, 'b'));
        QCOMPARE(describe(big), QStringLiteral("missing"));
        QCOMPARE(contentsOf(badName), QByteArray("pixels"));
        QCOMPARE(partFiles(target), QStringList());

        // Less room is left on the stick than the file takes.
        const QString video = stick + QStringLiteral("/video.mp4");
        const QByteArray videoBytes(40 << 20, 'v');
        writeFile(video, videoBytes);
        QVERIFY(QStorageInfo(stick).bytesAvailable() < videoBytes.size());
        const DeleteResult trashed = TFileDeleter::deleteEntry(video, TFileDeleter::RecycleBin, {});
        QVERIFY2(trashed.ok, qPrintable(trashed.message));
        QVERIFY(contentsOf(stick + QStringLiteral("/.Trash-0/files/video.mp4")) == videoBytes);
        QCOMPARE(describe(video), QStringLiteral("missing"));
    }

    // There, an entry another program puts at the destination while the move is under way
    // stays as it is: the moved one takes the next free name.
    void moveOnAFatStickNeverReplaces_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("file") << false;
        QTest::newRow("folder") << true;
    }
    void moveOnAFatStickNeverReplaces()
    {
        QFETCH(bool, folder);
        TempTree tree;
        const QString stick = canonical(tree.root());
        QuirkyDisk::actAs(stick, QuirkyDisk::Kind::Fat);
        const auto unquirk = qScopeGuard([] { QuirkyDisk::clear(); });
        const QString name = folder ? QStringLiteral("album") : QStringLiteral("a.jpg");
        const QString source = stick + QStringLiteral("/src/") + name;
        if (folder)
            tree.file(QStringLiteral("src/album/inside.jpg"), "ours");
        else
            tree.file(QStringLiteral("src/a.jpg"), "ours");
        const QString target = stick + QStringLiteral("/moved");
        tree.folder(QStringLiteral("moved"));
        const QString theirs = target + QLatin1Char('/') + name;
        QuirkyDisk::whileHeld(theirs, [theirs, folder] {
            if (folder) {
                QVERIFY(QDir().mkdir(theirs));
                writeFile(theirs + QStringLiteral("/x"), "theirs");
            } else {
                writeFile(theirs, "theirs");
            }
        });

        const DeleteResult result = TFileDeleter::deleteEntry(source, 2, target);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(describe(theirs), folder ? QStringLiteral("folder {x=file 644 [theirs]}")
                                          : QStringLiteral("file 644 [theirs]"));
        QCOMPARE(contentsOf(target + (folder ? QStringLiteral("/album (1)/inside.jpg")
                                             : QStringLiteral("/a (1).jpg"))),
                 QByteArray("ours"));
        QCOMPARE(describe(source), QStringLiteral("missing"));
    }

    // The Trash on such a stick renames the entry into it, with its information file kept: it
    // is never copied within the stick, so a stick with less room than the file (here the
    // file-size limit of the process that trashes it) still takes it.
    void trashOnAFatStick_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("file") << false;
        QTest::newRow("folder") << true;
    }
    void trashOnAFatStick()
    {
        QFETCH(bool, folder);
        TempTree tree;
        const QString root = canonical(tree.root());
        QuirkyDisk::actAs(commonFolder(root, canonical(qEnvironmentVariable("XDG_DATA_HOME"))),
                          QuirkyDisk::Kind::Fat);
        const auto unquirk = qScopeGuard([] { QuirkyDisk::clear(); });
        const qint64 size = 3 << 20;
        if (folder)
            tree.fileOfSize(QStringLiteral("album/big.mp4"), size, 'b');
        else
            tree.fileOfSize(QStringLiteral("big.mp4"), size, 'b');
        const QString path =
            root + (folder ? QStringLiteral("/album") : QStringLiteral("/big.mp4"));
        const QString big =
            root + (folder ? QStringLiteral("/album/big.mp4") : QStringLiteral("/big.mp4"));
        const QByteArray bytes = contentsOf(big);
        const EntryState before = TFileDeleter::lookAt(path);
        const quint64 inode = TFileDeleter::lookAt(big).id.inode;

        const pid_t child = ::fork();
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit = {1 << 20, 1 << 20};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const DeleteResult result = TFileDeleter::deleteEntry(
                path, TFileDeleter::RecycleBin, QString(),
                folder ? TFileDeleter::Expect::AnyKind : TFileDeleter::Expect::RegularFile, nullptr,
                &before);
            ::_exit(result.ok ? 0 : 1);
        }
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        const QString trashed = findInTrash(path);
        const QString trashedBig = folder ? trashed + QStringLiteral("/big.mp4") : trashed;
        QCOMPARE(quint64(TFileDeleter::lookAt(trashedBig).id.inode), inode);
        QVERIFY(contentsOf(trashedBig) == bytes);
        QCOMPARE(describe(path), QStringLiteral("missing"));
    }

    // A file another program puts in the Trash under the name chosen for the entry, as the
    // entry's information file is written, stays as it is: the entry takes another name. So it
    // is on a FAT stick, whose renames replace what they find.
    void aFileInTheTrashUnderTheChosenNameStays_data()
    {
        QTest::addColumn<bool>("stick");
        QTest::newRow("plain disk") << false;
        QTest::newRow("FAT stick") << true;
    }
    void aFileInTheTrashUnderTheChosenNameStays()
    {
        QFETCH(bool, stick);
        TempTree tree;
        const QString root = canonical(tree.root());
        // A name no other test leaves in the Trash.
        const QString name = QStringLiteral("kept-%1.jpg").arg(QFileInfo(root).fileName());
        tree.file(name, "ours");
        const QString path = root + QLatin1Char('/') + name;
        const QString trash = trashFolder();
        const QString taken = trash + QStringLiteral("/files/") + name;
        const QString takenInfo = trash + QStringLiteral("/info/") + name + ".trashinfo";
        if (stick)
            QuirkyDisk::actAs(commonFolder(root, canonical(qEnvironmentVariable("XDG_DATA_HOME"))),
                              QuirkyDisk::Kind::Fat);
        const auto unquirk = qScopeGuard([] { QuirkyDisk::clear(); });
        QuirkyDisk::whileHeld(takenInfo, [taken] { writeFile(taken, "theirs"); });
        QString trashed;
        const auto tidy = qScopeGuard([&] {
            for (const QString& left : {taken, trashed, takenInfo})
                QFile::remove(left);
            if (!trashed.isEmpty())
                QFile::remove(trash + QStringLiteral("/info/") + QFileInfo(trashed).fileName() +
                              ".trashinfo");
        });

        const DeleteResult result = TFileDeleter::deleteEntry(path, TFileDeleter::RecycleBin, {});
        QVERIFY2(result.ok, qPrintable(result.message));
        trashed = findInTrash(path);
        QCOMPARE(contentsOf(taken), QByteArray("theirs"));
        QVERIFY(!trashed.isEmpty() && trashed != taken);
        QCOMPARE(contentsOf(trashed), QByteArray("ours"));
        QVERIFY(!QFileInfo::exists(takenInfo));
        QCOMPARE(describe(path), QStringLiteral("missing"));
    }

    // An entry put in the place of the one checked while it moves arrives instead of it: it is
    // seen there and moved back, and nothing of it stays in the Trash or the target. So it is
    // when it would go for good.
    void anEntryThatTookThePlaceGoesBack_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("trash") << int(TFileDeleter::RecycleBin);
        QTest::newRow("move") << int(TFileDeleter::MoveToFolder);
        QTest::newRow("permanent") << int(TFileDeleter::Permanent);
    }
    void anEntryThatTookThePlaceGoesBack()
    {
        QFETCH(int, method);
        TempTree tree;
        const QString root = canonical(tree.root());
        tree.file(QStringLiteral("a.jpg"), "checked");
        const QString path = root + QStringLiteral("/a.jpg");
        const QString target = tree.folder(QStringLiteral("target"));
        const QStringList trashedBefore = trashedFiles();
        const EntryState before = TFileDeleter::lookAt(path);
        QuirkyDisk::whileHeld(path, [path] {
            writeFile(path + QStringLiteral(".new"), "another");
            QCOMPARE(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                              QFile::encodeName(path).constData()),
                     0);
        });
        const auto unquirk = qScopeGuard([] { QuirkyDisk::clear(); });

        const DeleteResult result = TFileDeleter::deleteEntry(
            path, method, target, TFileDeleter::Expect::RegularFile, nullptr, &before);
        QCOMPARE(result.code, int(TFileDeleter::Changed));
        QCOMPARE(describe(path), QStringLiteral("file 644 [another]"));
        QCOMPARE(describe(target), QStringLiteral("folder {}"));
        QCOMPARE(trashedFiles(), trashedBefore);
        QCOMPARE(findInTrash(path), QString());
    }

    // The entry that took the place goes back under the name only while the name is free: a
    // file written there meanwhile stays as it is, and so does the entry, beside it. So it is
    // where the name is given back by a rename, through a link (a file system that knows no
    // RENAME_NOREPLACE) or onto a file of the program's own made there (a FAT stick).
    void aFileWrittenUnderTheNameBeforeTheWayBackStays_data()
    {
        QTest::addColumn<int>("kind"); // a QuirkyDisk::Kind, -1 for a plain disk
        QTest::newRow("renamed back") << -1;
        QTest::newRow("linked back") << int(QuirkyDisk::Kind::LinksWithoutNoReplace);
        QTest::newRow("renamed onto a reservation, FAT") << int(QuirkyDisk::Kind::Fat);
    }
    void aFileWrittenUnderTheNameBeforeTheWayBackStays()
    {
        QFETCH(int, kind);
        TempTree tree;
        const QString root = canonical(tree.root());
        tree.file(QStringLiteral("a.jpg"), "checked");
        const QString path = root + QStringLiteral("/a.jpg");
        const QString theirs = tree.file(QStringLiteral("theirs.jpg"), "theirs");
        const EntryState before = TFileDeleter::lookAt(path);
        if (kind >= 0)
            QuirkyDisk::actAs(root, QuirkyDisk::Kind(kind));
        const auto unquirk = qScopeGuard([] { QuirkyDisk::clear(); });
        // As the checked file is taken from its name, another program renames a file onto it;
        // as that one is given the name back, the program writes the name anew.
        QuirkyDisk::whileHeld(path, [theirs, path] {
            QCOMPARE(::rename(QFile::encodeName(theirs).constData(),
                              QFile::encodeName(path).constData()),
                     0);
            QuirkyDisk::whileHeld(path, [path] { writeFile(path, "written"); });
        });

        const DeleteResult result =
            TFileDeleter::deleteEntry(path, TFileDeleter::Permanent, QString(),
                                      TFileDeleter::Expect::RegularFile, nullptr, &before);
        QVERIFY(!result.ok);
        QCOMPARE(describe(path), QStringLiteral("file 644 [written]"));
        QStringList others =
            QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        others.removeOne(QStringLiteral("a.jpg"));
        QCOMPARE(others.size(), 1);
        QCOMPARE(contentsOf(root + QLatin1Char('/') + others.first()), QByteArray("theirs"));
    }

    // A FUSE file system that numbers names, not files, gives an entry another inode number
    // under its new name: it is known there by its device, size, times and first block. Trash,
    // Move and a removal for good go through; a file of the same size and times put in its place
    // while it moves is told apart by its contents and comes back. So it is with an entry recorded
    // as any stat shows it (as a folder's listing records its files). One whose numbers follow
    // files (exfat-fuse), told apart by a rename of a file of the program's own that leaves nothing
    // behind, compares them: there a file that differs only after its first block comes back.
    void namesNumberedByTheFileSystem_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("filesNumbered");
        const int trash = TFileDeleter::RecycleBin;
        const int move = TFileDeleter::MoveToFolder;
        const int permanent = TFileDeleter::Permanent;
        for (bool filesNumbered : {false, true})
            for (bool listed : {false, true})
                for (bool replaced : {false, true})
                    for (int method : {trash, move, permanent})
                        QTest::addRow("%s%s%s%s",
                                      method == trash  ? "trash"
                                      : method == move ? "move"
                                                       : "permanent",
                                      listed ? ", listed" : "",
                                      replaced ? ", replaced meanwhile" : "",
                                      filesNumbered ? ", numbers follow files" : "")
                            << method << replaced << listed << filesNumbered;
    }
    void namesNumberedByTheFileSystem()
    {
        QFETCH(int, method);
        QFETCH(bool, replaced);
        QFETCH(bool, listed);
        QFETCH(bool, filesNumbered);
        TempTree tree;
        const QString root = canonical(tree.root());
        // The tree and the Trash both lie on the one FUSE file system.
        QuirkyDisk::actAs(commonFolder(root, canonical(qEnvironmentVariable("XDG_DATA_HOME"))),
                          filesNumbered ? QuirkyDisk::Kind::FilesNumbered
                                        : QuirkyDisk::Kind::NamesNumbered);
        const auto unquirk = qScopeGuard([] { QuirkyDisk::clear(); });
        const qint64 kept = filesNumbered ? 4096 : 0;
        tree.file(QStringLiteral("a.jpg"), QByteArray(kept, 'h') + "photo");
        const QString path = root + QStringLiteral("/a.jpg");
        const QString target = root + QStringLiteral("/target");
        tree.folder(QStringLiteral("target"));
        const QString original = describe(path);
        const QStringList trashedBefore = trashedFiles();
        struct stat st;
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        const EntryState before = listed ? EntryState::of(st) : TFileDeleter::lookAt(path);
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"a.jpg", "target"}));
        QString impostor;
        if (replaced)
            QuirkyDisk::whileHeld(path, [path, kept, &impostor] {
                TempTree::replaceSameSize(path, kept);
                impostor = describe(path);
            });

        const DeleteResult result = TFileDeleter::deleteEntry(
            path, method, target, TFileDeleter::Expect::RegularFile, nullptr, &before);
        const QString arrived = method == TFileDeleter::RecycleBin ? findInTrash(path)
                                : method == TFileDeleter::MoveToFolder
                                    ? target + QStringLiteral("/a.jpg")
                                    : QString();
        if (replaced) {
            QCOMPARE(result.code, int(TFileDeleter::Changed));
            QVERIFY(impostor.endsWith(QStringLiteral("ZZZZZ]")));
            QCOMPARE(describe(path), impostor);
            QCOMPARE(describe(target), QStringLiteral("folder {}"));
            QCOMPARE(trashedFiles(), trashedBefore);
        } else {
            QVERIFY2(result.ok, qPrintable(result.message));
            if (!arrived.isEmpty())
                QCOMPARE(describe(arrived), original);
            QCOMPARE(describe(path), QStringLiteral("missing"));
        }
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList(replaced ? QStringList{"a.jpg", "target"} : QStringList{"target"}));
    }

    // On a real exFAT stick mounted through FUSE (exfat-fuse), whose inode numbers follow
    // files: a file that differs from the one being moved only after its first block, put in
    // its place meanwhile, is told apart and stays.
    void exfatStickComparesInodeNumbers()
    {
        TempTree tree;
        const QString stick = tree.folder(QStringLiteral("stick"));
        const MountGuard mounted = MountGuard::exfat(tree.path(QStringLiteral("stick.img")), stick,
                                                     8, QStringLiteral("rw"));
        if (!mounted.isMounted())
            QSKIP(qPrintable(mounted.error()));
        const QString path = stick + QStringLiteral("/a.jpg");
        writeFile(path, QByteArray(4096, 'h') + "photo");
        const QString target = stick + QStringLiteral("/target");
        QVERIFY(QDir().mkdir(target));
        const EntryState before = TFileDeleter::lookAt(path);
        QString impostor;
        QuirkyDisk::whileHeld(path, [path, &impostor] {
            TempTree::replaceSameSize(path, 4096);
            impostor = describe(path);
        });
        const auto unquirk = qScopeGuard([] { QuirkyDisk::clear(); });

        const DeleteResult result =
            TFileDeleter::deleteEntry(path, TFileDeleter::MoveToFolder, target,
                                      TFileDeleter::Expect::RegularFile, nullptr, &before);
        QCOMPARE(result.code, int(TFileDeleter::Changed));
        QVERIFY(impostor.endsWith(QStringLiteral("hhhZZZZZ]")));
        QCOMPARE(describe(path), impostor);
        QCOMPARE(describe(target), QStringLiteral("folder {}"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("code");
        const QString home = QDir::homePath();
        const QString data = TestEnvironment::dataFolder();
        const int kept = TFileDeleter::Protected, mount = TFileDeleter::HoldsMount;
        QTest::newRow("root") << "/" << true << kept;
        QTest::newRow("mount point") << "/proc" << true << mount;
        QTest::newRow("home") << home << true << kept;
        QTest::newRow("above home") << QFileInfo(home).path() << true << kept;
        QTest::newRow("data folder") << data << true << kept;
        QTest::newRow("above data folder") << QFileInfo(data).path() << true << kept;
        QTest::newRow("home through a linked folder") << "@home" << true << kept;
        QTest::newRow("relative") << "relative/file" << false << 9;
        QTest::newRow("empty") << "" << false << 9;
        QTest::newRow("dot dot") << "%/x/../victim" << false << 9;
        QTest::newRow("trailing slash") << "%/victim/" << false << 9;
        QTest::newRow("double slash") << "%//victim" << false << 9;
    }

    // Paths that must never be removed, whatever the method; the code says why.
    void refusals()
    {
        QFETCH(QString, path);
        QFETCH(bool, exists);
        QFETCH(int, code);
        TempTree tree;
        tree.file(QStringLiteral("victim"), "v");
        if (path == QLatin1String("@home")) {
            const QFileInfo home(QDir::homePath());
            path = tree.symlink(QStringLiteral("linked"), home.path()) + QLatin1Char('/') +
                   home.fileName();
        }
        path.replace(QLatin1Char('%'), tree.root());
        const QString target = tree.path(QStringLiteral("target"));
        const QString victimBefore = describe(tree.path(QStringLiteral("victim")));
        LogCapture log;
        const DeleteResult result = TFileDeleter::deleteEntry(path, 2, target);
        QVERIFY(!result.ok);
        QCOMPARE(result.code, code);
        QVERIFY(log.contains(QStringLiteral("[TFileDeleter]: Refused")));
        if (exists)
            QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(describe(tree.path(QStringLiteral("victim"))), victimBefore);
        QVERIFY(!QFileInfo::exists(target));
    }

    // Another user's file or folder in this user's Trash would be out of its owner's reach; the
    // other methods leave the choice to the deletion check.
    void anotherUsersEntryNeverGoesToTheTrash_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("method");
        QTest::newRow("file, trash") << false << int(TFileDeleter::RecycleBin);
        QTest::newRow("folder, trash") << true << int(TFileDeleter::RecycleBin);
        QTest::newRow("file, permanent") << false << int(TFileDeleter::Permanent);
    }

    void anotherUsersEntryNeverGoesToTheTrash()
    {
        QFETCH(bool, folder);
        QFETCH(int, method);
        TempTree tree;
        const QString path =
            folder ? tree.file("theirs/notes", "n").chopped(6) : tree.file("theirs.txt", "theirs");
        OtherUser others;
        if (!others.give({path}))
            QSKIP(qPrintable(others.error()));
        LogCapture log;
        const DeleteResult result = TFileDeleter::deleteEntry(path, method, QString());
        const bool trash = method == TFileDeleter::RecycleBin;
        QCOMPARE(result.ok, !trash);
        QCOMPARE(QFileInfo::exists(path), trash);
        if (trash) {
            QCOMPARE(result.code, int(TFileDeleter::NotOwned));
            QVERIFY(log.contains("Refused to move another user's file to the Trash: " + path));
        }
    }

    // A bind mount shows no other device number; it is still never removed or emptied, alone or
    // inside a folder that is removed.
    void bindMountsStayWhole_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("permanent") << 1;
        QTest::newRow("recycle") << 0;
        QTest::newRow("move") << 2;
    }

    void bindMountsStayWhole()
    {
        QFETCH(int, method);
        TempTree tree;
        tree.file(QStringLiteral("src/keep.txt"), "keep");
        const QString mnt = tree.folder(QStringLiteral("mnt"));
        const QString outer = tree.folder(QStringLiteral("outer/inner"));
        tree.file(QStringLiteral("outer/plain.txt"), "plain");
        const MountGuard direct = MountGuard::bind(tree.path(QStringLiteral("src")), mnt);
        if (!direct.isMounted())
            QSKIP(qPrintable(direct.error()));
        const MountGuard nested = MountGuard::bind(tree.path(QStringLiteral("src")), outer);
        QVERIFY(nested.isMounted());
        const QString target = tree.path(QStringLiteral("target"));

        QVERIFY(!TFileDeleter::deleteEntry(mnt, method, target).ok);
        QVERIFY(!TFileDeleter::deleteEntry(tree.path(QStringLiteral("outer")), method, target).ok);
        QCOMPARE(describe(tree.path(QStringLiteral("src/keep.txt"))),
                 QStringLiteral("file 644 [keep]"));
        QVERIFY(QFileInfo::exists(mnt + QStringLiteral("/keep.txt")));
        QVERIFY(QFileInfo::exists(outer + QStringLiteral("/keep.txt")));
    }

    // A removal the system refuses carries the system's cause, by every method; the file stays.
    void failureCarriesTheSystemsReason_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("code");
        QTest::newRow("trash") << int(TFileDeleter::RecycleBin) << int(TFileDeleter::TrashFailed);
        QTest::newRow("permanent") << int(TFileDeleter::Permanent) << int(TFileDeleter::Failed);
        QTest::newRow("move") << int(TFileDeleter::MoveToFolder) << int(TFileDeleter::MoveFailed);
    }

    void failureCarriesTheSystemsReason()
    {
        QFETCH(int, method);
        QFETCH(int, code);
        TempTree tree;
        const QString file = tree.file(QStringLiteral("ro/photo.jpg"), "pixels");
        const QString folder = tree.path(QStringLiteral("ro"));
        const MountGuard readOnly = MountGuard::bind(folder, folder, true);
        if (!readOnly.isMounted() || !readOnly.error().isEmpty())
            QSKIP(qPrintable(readOnly.error()));
        const DeleteResult result =
            TFileDeleter::deleteEntry(file, method, tree.path(QStringLiteral("target")));
        QVERIFY(!result.ok);
        QCOMPARE(result.code, code);
        QCOMPARE(result.error, EROFS);
        QCOMPARE(describe(file), QStringLiteral("file 644 [pixels]"));
        QCOMPARE(describe(tree.path(QStringLiteral("target"))), method == TFileDeleter::MoveToFolder
                                                                    ? QStringLiteral("folder {}")
                                                                    : QStringLiteral("missing"));
    }

    // Cancel is pressed while the deletion waits on a share that stopped answering: the file's
    // folder, or a folder below a checked folder, is looked at or opened; or, on a FUSE share
    // that numbers names, only reads wait, and the file's first block is read to compare it.
    // Once the share answers again nothing goes, by any method: the deletion was left to end on
    // its own, and the user may by now count on what it was removing.
    void cancelHeardWhileWaitingRemovesNothing_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("readsOnly");
        const char* names[] = {"Trash", "permanent", "move"};
        for (int method : {0, 1, 2})
            for (bool folder : {false, true})
                for (bool readsOnly : {false, true})
                    QTest::addRow("%s, %s%s", names[method], folder ? "checked folder" : "file",
                                  readsOnly ? ", reads held" : "")
                        << method << folder << readsOnly;
    }
    void cancelHeardWhileWaitingRemovesNothing()
    {
        QFETCH(int, method);
        QFETCH(bool, folder);
        QFETCH(bool, readsOnly);
        TempTree tree;
        TrashContents::empty();
        const QString target = tree.folder(QStringLiteral("bin"));
        const QString file = tree.file(
            folder ? QStringLiteral("f/share/a.txt") : QStringLiteral("share/a.txt"), "only copy");
        tree.file(QStringLiteral("f/b.txt"), "not compared");
        const QString share = QFileInfo(file).path();
        const QString top = tree.path(QStringLiteral("f"));
        const QString before = describe(tree.root());
        const auto unquirk = qScopeGuard([] { QuirkyDisk::clear(); });
        if (readsOnly)
            QuirkyDisk::actAs(share, QuirkyDisk::Kind::NamesNumbered);
        CheckedFolder checked{top, TFileDeleter::lookAt(top), {}, {}};
        checked.entries = {{file, TFileDeleter::lookAt(file)}};
        checked.subfolders = {{share, TFileDeleter::lookAt(share)}};
        const EntryState fileState = TFileDeleter::lookAt(file);

        std::atomic<bool> cancelled{false};
        StallingDisk::stall(share,
                            readsOnly ? StallingDisk::Mode::ReadsDead : StallingDisk::Mode::Dead);
        const auto answer = qScopeGuard([] {
            StallingDisk::revive();
            StallingDisk::stall(QString(), StallingDisk::Mode::Answering);
        });
        DeleteResult result;
        std::thread deleting([&] {
            result = folder ? TFileDeleter::deleteCheckedFolder(checked, method, target, &cancelled)
                            : TFileDeleter::deleteEntry(file, method, target,
                                                        TFileDeleter::Expect::RegularFile,
                                                        &cancelled, &fileState);
        });
        const bool held = StallingDisk::waitForWaitingCalls(1, 10000);
        cancelled = true;
        StallingDisk::revive();
        deleting.join();
        QVERIFY(held);

        QCOMPARE(describe(tree.root()), before);
        QCOMPARE(TrashContents::originals(), QStringList());
        QCOMPARE(result.ok, false);
        QCOMPARE(result.code, int(TFileDeleter::Cancelled));
    }

    // Removing a folder for good never reaches through a link into the folder it names.
    void permanentFolderKeepsLinkedContent()
    {
        TempTree tree;
        const QString folder = tree.folder(QStringLiteral("dup"));
        tree.file(QStringLiteral("precious/photo.jpg"), "p");
        tree.symlink(QStringLiteral("dup/to-precious"), tree.path(QStringLiteral("precious")));
        tree.symlink(QStringLiteral("dup/deep/photo-link"),
                     tree.path(QStringLiteral("precious/photo.jpg")));
        const QString preciousBefore = describe(tree.path(QStringLiteral("precious")));
        QVERIFY(TFileDeleter::deleteEntry(folder, 1, QString()).ok);
        QCOMPARE(describe(folder), QStringLiteral("missing"));
        QCOMPARE(describe(tree.path(QStringLiteral("precious"))), preciousBefore);
    }
    // A removal cut off by a kill right after the file moved aside leaves it under a private
    // name; the next start gives it back under its name, and a part file of the program's own
    // goes instead. A journal cut off in the middle of a line costs nothing recorded before it.
    void aKilledRemovalIsGivenBack_data()
    {
        QTest::addColumn<bool>("part");
        QTest::addColumn<bool>("cutJournal");
        QTest::addColumn<bool>("onlyFolders");
        QTest::newRow("a file removed for good") << false << false << false;
        QTest::newRow("a file removed for good, journal cut off") << false << true << false;
        QTest::newRow("a file removed for good, a power loss took the file's record")
            << false << false << true;
        QTest::newRow("a part file a killed copy left") << true << false << false;
        QTest::newRow("a part file, a power loss took its record") << true << false << true;
    }
    void aKilledRemovalIsGivenBack()
    {
        QFETCH(bool, part);
        QFETCH(bool, cutJournal);
        QFETCH(bool, onlyFolders);
        TempTree tree;
        const QString root = canonical(tree.root());
        const QString name = part ? QStringLiteral(".tessaro-part-left") : QStringLiteral("a.jpg");
        tree.file(name, "checked");
        const QString path = root + QLatin1Char('/') + name;

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(killedVariable, path);
        if (part)
            environment.insert(QStringLiteral("TST_DELETER_KILLED_PART"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(describe(path), QStringLiteral("missing"));
        QCOMPARE(asideEntries(root).size(), 1);
        // The killed copy's journal: the only one no running copy holds.
        QStringList left;
        for (const QFileInfo& journal : QDir(AsideJournal::folder()).entryInfoList(QDir::Files))
            if (!HeldLock::isHeld(QFile::encodeName(journal.filePath())))
                left << journal.filePath();
        QCOMPARE(left.size(), 1);
        if (cutJournal) {
            QFile journal(left.first());
            QVERIFY(journal.open(QIODevice::Append));
            journal.write("+\t7\tuser\t%2Fsome");
        }
        if (onlyFolders) {
            // Only what was flushed outlives a power loss: the folder the file lay in.
            QFile journal(left.first());
            QVERIFY(journal.open(QIODevice::ReadWrite));
            QByteArray kept;
            for (const QByteArray& line : journal.readAll().split('\n'))
                if (line.startsWith("F\t"))
                    kept += line + '\n';
            QVERIFY(!kept.isEmpty());
            QVERIFY(journal.resize(0));
            journal.write(kept);
        }

        QCOMPARE(notGivenBack(root).size(), 0);
        QCOMPARE(describe(path),
                 part ? QStringLiteral("missing") : QStringLiteral("file 644 [checked]"));
        QCOMPARE(asideEntries(root), QStringList());
        QVERIFY(!QFileInfo::exists(left.first()));
    }

    // A private name says whose entry it is and holds the entry's own name, where it fits.
    void privateNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("ownFile");
        QTest::addColumn<QByteArray>("journal"); // read back as this journal's
        QTest::addColumn<bool>("read");
        QTest::addColumn<QByteArray>("readName");
        const QByteArray id = "abcdefABCDEF";
        const QByteArray longest(255 - 40, 'n');
        QTest::newRow("a file") << QByteArray("a.jpg") << false << id << true
                                << QByteArray("a.jpg");
        QTest::newRow("a part file")
            << QByteArray(".tessaro-part-x") << true << id << true << QByteArray(".tessaro-part-x");
        QTest::newRow("a name with dashes")
            << QByteArray("-a-b-") << false << id << true << QByteArray("-a-b-");
        QTest::newRow("the longest name held") << longest << false << id << true << longest;
        QTest::newRow("a name too long to be held")
            << longest + 'n' << false << id << true << QByteArray();
        QTest::newRow("another journal's")
            << QByteArray("a.jpg") << false << QByteArray("abcdefABCDEG") << false << QByteArray();
    }
    void privateNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, ownFile);
        QFETCH(QByteArray, journal);
        QFETCH(bool, read);
        QFETCH(QByteArray, readName);
        const QByteArray aside = AsideJournal::asideName("abcdefABCDEF", "12345678", name, ownFile);
        QVERIFY(aside.size() <= 255);
        QVERIFY(aside.startsWith(".tessaro-removing-"));
        QByteArray back;
        bool own = !ownFile;
        QCOMPARE(AsideJournal::readAside(aside, journal, &back, &own), read);
        if (read) {
            QCOMPARE(back, readName);
            QCOMPARE(own, ownFile);
        }
    }

    // What lies at the private name of a part file of the program's own is removed only while it
    // is this user's: another user's file there stays.
    void anotherUsersFileAtAnOwnPrivateNameStays()
    {
        TempTree tree;
        const QString root = canonical(tree.root());
        const QByteArray name(".tessaro-part-left");
        const QByteArray aside = AsideJournal::asideName("abcdefABCDEF", "12345678", name, true);
        const QString at = tree.file(QString::fromUtf8(aside), "their file");
        OtherUser others;
        if (!others.give({at}))
            QSKIP(qPrintable(others.error()));
        QCOMPARE(FileOps::giveBack(QFile::encodeName(root), aside, name, true),
                 FileOps::GiveBack::Failed);
        QCOMPARE(contentsOf(at), QByteArray("their file"));
    }

    // A file that could be neither removed nor given its name back (its stick became read-only,
    // or another file took its name) is said to lie under its private name, and given back once
    // it can be. A move across file systems then keeps its complete copy.
    void aFileThatCannotGoBackIsGivenBackLater_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("nameTaken");
        QTest::addColumn<bool>("inFolder"); // a checked file of a folder that goes
        QTest::newRow("permanent, read-only meanwhile")
            << int(TFileDeleter::Permanent) << false << false;
        QTest::newRow("permanent, name taken meanwhile")
            << int(TFileDeleter::Permanent) << true << false;
        QTest::newRow("move, read-only meanwhile")
            << int(TFileDeleter::MoveToFolder) << false << false;
        QTest::newRow("a folder's file, permanent, read-only meanwhile")
            << int(TFileDeleter::Permanent) << false << true;
    }
    void aFileThatCannotGoBackIsGivenBackLater()
    {
        QFETCH(int, method);
        QFETCH(bool, nameTaken);
        QFETCH(bool, inFolder);
        TempTree tree;
        const OtherFileSystem other(tree);
        if (method == TFileDeleter::MoveToFolder && other.path.isEmpty())
            QSKIP("no second file system to move onto");
        const QString root = canonical(inFolder ? tree.folder(QStringLiteral("f")) : tree.root());
        tree.file(inFolder ? QStringLiteral("f/a.jpg") : QStringLiteral("a.jpg"), "checked");
        const QString path = root + QStringLiteral("/a.jpg");
        const QString theirs = tree.file(QStringLiteral("theirs.jpg"), "theirs");
        const EntryState before = TFileDeleter::lookAt(path);
        const auto undo = qScopeGuard([] {
            QuirkyDisk::clear();
            FileOps::setMovedAsideHook({});
        });
        if (nameTaken) {
            // Another program renames its file onto the name just before it moves aside, and
            // writes the name again just after.
            QuirkyDisk::whileHeld(path, [theirs, path] {
                ::rename(QFile::encodeName(theirs).constData(),
                         QFile::encodeName(path).constData());
            });
            FileOps::setMovedAsideHook(
                [path](int, const QByteArray&) { writeFile(path, "again"); });
        } else {
            FileOps::setMovedAsideHook([root](int, const QByteArray&) {
                QuirkyDisk::actAs(root, QuirkyDisk::Kind::ReadOnly);
            });
        }

        const DeleteResult result =
            inFolder
                ? TFileDeleter::deleteCheckedFolder(
                      {root, TFileDeleter::lookAt(root), {{path, before}}, {}}, method, other.path)
                : TFileDeleter::deleteEntry(path, method, other.path,
                                            TFileDeleter::Expect::RegularFile, nullptr, &before);
        QVERIFY(!result.ok);
        QCOMPARE(asideEntries(root).size(), 1);
        QCOMPARE(result.keptAs, root + QLatin1Char('/') + asideEntries(root).first());
        QCOMPARE(contentsOf(result.keptAs),
                 nameTaken ? QByteArray("theirs") : QByteArray("checked"));
        if (method == TFileDeleter::MoveToFolder)
            QCOMPARE(contentsOf(other.filePath(QStringLiteral("a.jpg"))), QByteArray("checked"));

        FileOps::setMovedAsideHook({});
        if (nameTaken) {
            const QList<LeftAsides::Unreturned> left = notGivenBack(root);
            QCOMPARE(left.size(), 1);
            QCOMPARE(left.first().path, path);
            QCOMPARE(left.first().keptAs, result.keptAs);
            QVERIFY(LeftAsides::text({left, {}}).contains(result.keptAs));
            QCOMPARE(contentsOf(path), QByteArray("again"));
            QVERIFY(QFile::remove(path));
        } else {
            QCOMPARE(notGivenBack(root).size(), 1);
            QuirkyDisk::clear();
        }
        QCOMPARE(notGivenBack(root).size(), 0);
        QCOMPARE(contentsOf(path), nameTaken ? QByteArray("theirs") : QByteArray("checked"));
        QCOMPARE(asideEntries(root), QStringList());
    }

    // Where links are made but no rename takes RENAME_NOREPLACE (some shares), a file moves by a
    // link under its new name, then its old name's removal. When the file can then be neither
    // removed from aside nor given its old name back (its folder turned read-only), its new name
    // is all that shows of it, and stays.
    void aMovedFileLeftAsideKeepsItsNewName()
    {
        TempTree tree;
        const QString root = canonical(tree.root());
        tree.file(QStringLiteral("src/a.jpg"), "photo");
        const QString source = root + QStringLiteral("/src/a.jpg");
        const QString target = root + QStringLiteral("/moved");
        const EntryState before = TFileDeleter::lookAt(source);
        QuirkyDisk::actAs(root, QuirkyDisk::Kind::LinksWithoutNoReplace);
        FileOps::setMovedAsideHook([root](int, const QByteArray&) {
            QuirkyDisk::actAs(root + QStringLiteral("/src"), QuirkyDisk::Kind::ReadOnly);
        });
        const auto undo = qScopeGuard([] {
            QuirkyDisk::clear();
            FileOps::setMovedAsideHook({});
        });

        const DeleteResult result =
            TFileDeleter::deleteEntry(source, TFileDeleter::MoveToFolder, target,
                                      TFileDeleter::Expect::RegularFile, nullptr, &before);
        QVERIFY(!result.ok);
        QCOMPARE(contentsOf(result.keptAs), QByteArray("photo"));
        QCOMPARE(contentsOf(target + QStringLiteral("/a.jpg")), QByteArray("photo"));
    }

    // What moved aside was not the file checked (another was renamed onto its name just
    // before), and it cannot be given its name back: the user is told why, and where it lies.
    void aFileNotPutBackSaysWhy()
    {
        TempTree tree;
        const QString root = canonical(tree.folder(QStringLiteral("src")));
        tree.file(QStringLiteral("src/a.jpg"), "checked");
        const QString path = root + QStringLiteral("/a.jpg");
        const QString theirs = tree.file(QStringLiteral("theirs.jpg"), "theirs");
        const EntryState before = TFileDeleter::lookAt(path);
        QuirkyDisk::whileHeld(path, [theirs, path] {
            ::rename(QFile::encodeName(theirs).constData(), QFile::encodeName(path).constData());
        });
        FileOps::setMovedAsideHook([root](int, const QByteArray&) {
            QuirkyDisk::actAs(root, QuirkyDisk::Kind::ReadOnly);
        });
        const auto undo = qScopeGuard([] {
            QuirkyDisk::clear();
            FileOps::setMovedAsideHook({});
        });

        const DeleteResult result =
            TFileDeleter::deleteEntry(path, TFileDeleter::Permanent, QString(),
                                      TFileDeleter::Expect::RegularFile, nullptr, &before);
        QVERIFY(!result.ok);
        QCOMPARE(result.code, int(TFileDeleter::Changed));
        QCOMPARE(result.error, EROFS);
        QCOMPARE(contentsOf(result.keptAs), QByteArray("theirs"));
        const QString text = ResultForm::deleteErrorText(result.code, result.error, result.keptAs);
        QVERIFY2(text.contains(SystemErrorText::reason(EROFS)) && text.contains(result.keptAs),
                 qPrintable(text));
    }

    // Its drive went away (a stick pulled, a camera switched off) once the file moved aside:
    // nothing could be told of it there, and it could not be given its name back. The user is
    // told that the drive is gone, not that the file changed, and where it lies.
    void aDriveGoneAfterTheMoveAsideSaysSo_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("inARequest");
        QTest::addColumn<int>("error");
        QTest::newRow("permanent") << int(TFileDeleter::Permanent) << false << ENOTCONN;
        QTest::newRow("move") << int(TFileDeleter::MoveToFolder) << false << ENOTCONN;
        // A FUSE file system whose daemon goes away aborts the request it had in hand.
        QTest::newRow("permanent, in the middle of a request")
            << int(TFileDeleter::Permanent) << true << ECONNABORTED;
        QTest::newRow("move, in the middle of a request")
            << int(TFileDeleter::MoveToFolder) << true << ECONNABORTED;
    }
    void aDriveGoneAfterTheMoveAsideSaysSo()
    {
        QFETCH(int, method);
        QFETCH(bool, inARequest);
        QFETCH(int, error);
        TempTree tree;
        const QString card = tree.folder(QStringLiteral("card"));
        tree.file(QStringLiteral("card/a.jpg"), "checked");
        const QString mounted = canonical(tree.folder(QStringLiteral("stick")));
        const QString stall = tree.path(QStringLiteral("stall"));
        MountGuard::Fuse fuse{MountGuard::Fuse::Renames::Passed};
        fuse.stallWhile = stall;
        const MountGuard stick = MountGuard::passThrough(card, mounted, fuse);
        if (!stick.isMounted())
            QSKIP(qPrintable(stick.error()));
        const QString path = mounted + QStringLiteral("/a.jpg");
        const EntryState before = TFileDeleter::lookAt(path);
        std::atomic<bool> pulled = false;
        std::thread puller;
        FileOps::setMovedAsideHook([&](int, const QByteArray&) {
            if (!inARequest) {
                pulled = stick.pull();
                return;
            }
            // The look at it there is answered by a daemon that stops answering, then is gone.
            QFile(stall).open(QIODevice::WriteOnly);
            puller = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                pulled = stick.pull();
                // Answered at last where it could not be cut off.
                QFile::remove(stall);
            });
        });
        const auto unhook = qScopeGuard([&] {
            FileOps::setMovedAsideHook({});
            if (puller.joinable())
                puller.join();
            QFile::remove(stall);
        });

        const DeleteResult result =
            TFileDeleter::deleteEntry(path, method, tree.path(QStringLiteral("moved")),
                                      TFileDeleter::Expect::RegularFile, nullptr, &before);
        if (puller.joinable())
            puller.join();
        if (!pulled)
            QSKIP("the FUSE connection could not be cut off here");
        QVERIFY(!result.ok);
        QCOMPARE(result.error, error);
        QVERIFY(result.code != TFileDeleter::Changed);
        const QString text = ResultForm::deleteErrorText(result.code, result.error, result.keptAs);
        QVERIFY2(text.contains(SystemErrorText::reason(ENOTCONN)) && text.contains(result.keptAs) &&
                     !text.contains(QStringLiteral("changed")) &&
                     !text.contains(QStringLiteral("unexpected")),
                 qPrintable(text));
        // On the stick itself: under the hidden name, whole.
        const QString aside = QFileInfo(result.keptAs).fileName();
        QVERIFY(aside.startsWith(QStringLiteral(".tessaro-removing-")));
        QCOMPARE(QDir(card).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{aside});
        QCOMPARE(contentsOf(card + QLatin1Char('/') + aside), QByteArray("checked"));
    }

    // A journal a copy left that belongs to another user (a run with sudo that kept the home),
    // or that is a link, is not trusted to act on: what it names stays where it is and is told,
    // with where it lies. One that cannot be read is told itself, and a link to a pipe holds up
    // no start. A record longer than any the system holds, or of a name not private, is no
    // record: it is not told.
    void aJournalNotActedOnIsTold_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("folder"); // of another record, not told; empty for none
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("aside");
        const QByteArray none;
        const QByteArray aside =
            AsideJournal::asideName("untrustedABC", "87654321", "b.jpg", false);
        const QByteArray here = "(the tree)";
        QTest::newRow("another user's") << QStringLiteral("another user's") << none << none << none;
        QTest::newRow("a link") << QStringLiteral("a link") << none << none << none;
        QTest::newRow("a link to nothing")
            << QStringLiteral("a link to nothing") << none << none << none;
        QTest::newRow("a link to a pipe")
            << QStringLiteral("a link to a pipe") << none << none << none;
        QTest::newRow("a name longer than any")
            << QStringLiteral("a link") << here << QByteArray(1 << 20, 'n') << aside;
        QTest::newRow("a folder longer than any")
            << QStringLiteral("a link") << '/' + QByteArray(PATH_MAX, 'f') << QByteArray("b.jpg")
            << aside;
        QTest::newRow("a private name longer than any")
            << QStringLiteral("a link") << here << QByteArray("b.jpg")
            << AsideJournal::asidePrefix("untrustedABC") + QByteArray(256, 'p');
        QTest::newRow("a name that is not private")
            << QStringLiteral("a link") << here << QByteArray("b.jpg") << QByteArray("c.jpg");
    }
    void aJournalNotActedOnIsTold()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, aside);
        TempTree tree;
        const QString root = canonical(tree.folder(QStringLiteral("photos")));
        const QByteArray id = "untrustedABC";
        const QByteArray keptAside = AsideJournal::asideName(id, "12345678", "a.jpg", false);
        const QString keptAs = tree.file(QStringLiteral("photos/") + keptAside, "checked");
        const QString at = AsideJournal::folder() + QStringLiteral("/journal-") + id;
        QByteArray lines = LeftJournal::line(root, "a.jpg", keptAside);
        if (!folder.isEmpty()) {
            if (folder == "(the tree)")
                folder = QFile::encodeName(root);
            // What the other record names lies there, where the system could hold it.
            if (aside.size() <= 255)
                tree.file(QStringLiteral("photos/") + QString::fromUtf8(aside), "other");
            lines += "+\t2\tuser\t" + folder.toPercentEncoding() + '\t' + name.toPercentEncoding() +
                     '\t' + aside.toPercentEncoding() + '\n';
        }
        const LeftJournal journal(id, lines,
                                  kind == QLatin1String("another user's")
                                      ? QString()
                                      : tree.folder(QStringLiteral("elsewhere")));
        const auto removeLink = qScopeGuard([&at] { QFile::remove(at); });
        OtherUser others;
        if (kind == QLatin1String("another user's")) {
            if (!others.give({at}))
                QSKIP(qPrintable(others.error()));
        } else {
            const QString target =
                kind == QLatin1String("a link to nothing")  ? tree.path(QStringLiteral("none"))
                : kind == QLatin1String("a link to a pipe") ? tree.fifo(QStringLiteral("pipe"))
                                                            : journal.path;
            QVERIFY(QFile::link(target, at));
        }
        const QString before = describe(at);
        bool ended = false;
        const QString told = toldAtStart(tree.path(QStringLiteral("pipe")), &ended);
        QVERIFY2(ended, "the start waited on the journal");

        QCOMPARE(describe(keptAs), QStringLiteral("file 644 [checked]"));
        QCOMPARE(describe(root + QStringLiteral("/a.jpg")), QStringLiteral("missing"));
        QCOMPARE(describe(at), before);
        QCOMPARE(contentsOf(journal.path), lines);
        QVERIFY2(told.contains(at), qPrintable(told));
        if (!folder.isEmpty())
            for (const QByteArray& part : {name, aside, folder})
                if (part != QFile::encodeName(root))
                    QVERIFY2(!told.contains(QString::fromUtf8(part.left(200))),
                             qPrintable(told.left(2000)));
        if (kind == QLatin1String("a link to nothing") || kind == QLatin1String("a link to a pipe"))
            QVERIFY2(told.contains(QStringLiteral(".tessaro-removing-untrustedABC-")),
                     qPrintable(told));
        else
            QVERIFY2(told.contains(keptAs) && told.contains(root + QStringLiteral("/a.jpg")),
                     qPrintable(told));
    }

    // A journal not acted on may name a great many files: the first of them are looked for where
    // their records say, the rest are counted and not looked for, and nothing is moved.
    void aJournalNotActedOnIsToldInPart()
    {
        TempTree tree;
        const QString root = canonical(tree.folder(QStringLiteral("photos")));
        const QByteArray folder = QFile::encodeName(root).toPercentEncoding();
        const QByteArray id = "manyABCDEFGH";
        const qsizetype beyond = 50;
        QByteArray lines = "F\t" + folder + '\n';
        QStringList asides;
        for (qsizetype i = 0; i < AsideJournal::maxLookedFor + beyond; ++i) {
            const QByteArray name = "f" + QByteArray::number(i) + ".jpg";
            const QByteArray aside =
                AsideJournal::asideName(id, QByteArray::number(10000000 + i), name, false);
            asides << tree.file(QStringLiteral("photos/") + QString::fromLatin1(aside), name);
            lines += "+\t" + QByteArray::number(i + 1) + "\tuser\t" + folder + '\t' + name + '\t' +
                     aside + '\n';
        }
        const LeftJournal journal(id, lines, tree.folder(QStringLiteral("elsewhere")));
        const QString at = AsideJournal::folder() + QStringLiteral("/journal-") + id;
        const auto removeLink = qScopeGuard([&at] { QFile::remove(at); });
        QVERIFY(QDir().mkpath(AsideJournal::folder()));
        QVERIFY(QFile::link(journal.path, at));

        const LeftAsides::Left left = LeftAsides::giveBack(LeftAsides::Occasion::Start);
        QCOMPARE(left.records.size(), 1);
        const AsideJournal::Untaken& record = left.records.first();
        QCOMPARE(record.path, QFile::encodeName(at));
        QCOMPARE(record.records.size(), AsideJournal::maxLookedFor);
        for (qsizetype i = 0; i < AsideJournal::maxLookedFor; ++i)
            QCOMPARE(record.records[i].asidePath(), asides[i]);
        QCOMPARE(record.notLookedFor, beyond);
        const QString told = LeftAsides::text(left);
        QVERIFY2(told.contains(
                     QStringLiteral("%1 more files it names were not looked for.").arg(beyond)),
                 qPrintable(told.right(2000)));
        for (qsizetype i = 0; i < asides.size(); ++i)
            QCOMPARE(contentsOf(asides[i]), "f" + QByteArray::number(i) + ".jpg");
        QCOMPARE(contentsOf(journal.path), lines);
    }

    // A journal that another running copy holds is that copy's: the journal and its files stay
    // as they are, and nothing is told. Once that copy lets go, its file is given back.
    void aJournalARunningCopyHoldsStays()
    {
        TempTree tree;
        const QString root = canonical(tree.root());
        const QByteArray id = "heldABCDEFGH";
        const QByteArray aside = AsideJournal::asideName(id, "12345678", "a.jpg", false);
        const QString keptAs = tree.file(QString::fromLatin1(aside), "checked");
        const LeftJournal journal(id, LeftJournal::line(root, "a.jpg", aside));
        const QString before = describe(journal.path);
        {
            // An open of its own, as the running copy's.
            const int held =
                ::open(QFile::encodeName(journal.path).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(held >= 0);
            const auto letGo = qScopeGuard([held] { ::close(held); });
            QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
            const QString told =
                LeftAsides::text(LeftAsides::giveBack(LeftAsides::Occasion::Start));
            QCOMPARE(describe(keptAs), QStringLiteral("file 644 [checked]"));
            QCOMPARE(describe(journal.path), before);
            QVERIFY2(!told.contains(keptAs) && !told.contains(journal.path), qPrintable(told));
        }
        QCOMPARE(notGivenBack(root).size(), 0);
        QCOMPARE(contentsOf(root + QStringLiteral("/a.jpg")), QByteArray("checked"));
        QCOMPARE(asideEntries(root), QStringList());
        QVERIFY(!QFileInfo::exists(journal.path));
    }

    // A journal of this user's with lines, not one of which can be read, may have named anything:
    // it stays, and each start names it and the private names its files lie under. One that is
    // empty, or whose records are all settled, tells of nothing but its folders: it is taken
    // over, and what lies there under its private names is given back.
    void aJournalWithNoReadableLineStays_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<bool>("givenBack");
        const QByteArray record = "+\t1\tuser\t%2Fphotos\ta.jpg\t.tessaro-removing-x\n";
        QTest::newRow("no line a journal has")
            << QByteArray("lost\x01line\nanother\n") << true << false;
        QTest::newRow("zeros where its lines were") << QByteArray(600, '\0') << true << false;
        QTest::newRow("a record of a folder not named in full")
            << QByteArray("+\t1\tuser\tphotos\ta.jpg\t.tessaro-removing-x\n") << true << false;
        QTest::newRow("empty") << QByteArray() << false << false;
        QTest::newRow("settled records, and their folder")
            << QByteArray("F\t(the tree)\n") + record + "-\t1\n"
            << false << true;
        QTest::newRow("a cut line after its folder")
            << QByteArray("F\t(the tree)\n+\t2\tus") << false << true;
    }
    void aJournalWithNoReadableLineStays()
    {
        QFETCH(QByteArray, lines);
        QFETCH(bool, stays);
        QFETCH(bool, givenBack);
        TempTree tree;
        const QString root = canonical(tree.root());
        const QByteArray id = "garbledABCDE";
        // A file only its folder shows.
        const QString keptAs = tree.file(
            QString::fromLatin1(AsideJournal::asideName(id, "12345678", "a.jpg", false)), "a");
        const LeftJournal journal(
            id, lines.replace("(the tree)", QFile::encodeName(root).toPercentEncoding()));
        for (int start = 0; start < 2; ++start) {
            const QString told =
                LeftAsides::text(LeftAsides::giveBack(LeftAsides::Occasion::Start));
            QCOMPARE(QFileInfo::exists(journal.path), stays);
            if (stays)
                QVERIFY2(told.contains(journal.path) &&
                             told.contains(QStringLiteral(".tessaro-removing-garbledABCDE-")),
                         qPrintable(told));
            else
                QVERIFY2(!told.contains(journal.path), qPrintable(told));
        }
        if (stays)
            QCOMPARE(contentsOf(journal.path), lines);
        if (stays || givenBack) {
            QCOMPARE(contentsOf(givenBack ? root + QStringLiteral("/a.jpg") : keptAs),
                     QByteArray("a"));
            QCOMPARE(asideEntries(root).size(), givenBack ? 0 : 1);
        }
    }

    // A journal this copy does not act on is told at a start by what its records name, and
    // before a deletion, which acts on none of it, is not even read: neither opens the folders
    // it names, which may be many, each a share that is slow to answer. A journal taken over has
    // its folders looked through.
    void aJournalNotActedOnOpensNoFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("occasion");
        const int start = int(LeftAsides::Occasion::Start);
        const int deletion = int(LeftAsides::Occasion::Deletion);
        QTest::newRow("another user's, at a start") << QStringLiteral("another user's") << start;
        QTest::newRow("another user's, before a deletion")
            << QStringLiteral("another user's") << deletion;
        QTest::newRow("a link, at a start") << QStringLiteral("a link") << start;
        QTest::newRow("a link, before a deletion") << QStringLiteral("a link") << deletion;
        QTest::newRow("taken over, at a start") << QStringLiteral("own") << start;
        QTest::newRow("taken over, before a deletion") << QStringLiteral("own") << deletion;
    }
    void aJournalNotActedOnOpensNoFolder()
    {
        QFETCH(QString, kind);
        QFETCH(int, occasion);
        TempTree tree;
        const QString root = canonical(tree.folder(QStringLiteral("photos")));
        const QByteArray id = "foldersABCDE";
        const QByteArray recorded = AsideJournal::asideName(id, "12345678", "a.jpg", false);
        const QString keptAs = tree.file(QStringLiteral("photos/") + recorded, "a");
        const QString onlyThere = tree.file(
            QStringLiteral("photos/") + AsideJournal::asideName(id, "87654321", "b.jpg", false),
            "b");
        const bool own = kind == QLatin1String("own");
        const LeftJournal journal(
            id, LeftJournal::line(root, "a.jpg", recorded),
            kind == QLatin1String("a link") ? tree.folder(QStringLiteral("elsewhere")) : QString());
        const QString at = AsideJournal::folder() + QStringLiteral("/journal-") + id;
        const auto removeLink = qScopeGuard([&at] { QFile::remove(at); });
        OtherUser others;
        if (kind == QLatin1String("a link"))
            QVERIFY(QFile::link(journal.path, at));
        else if (!own && !others.give({at}))
            QSKIP(qPrintable(others.error()));
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(root).constData(), IN_OPEN) >= 0);

        const QString told = LeftAsides::text(LeftAsides::giveBack(LeftAsides::Occasion(occasion)));
        int opened = 0;
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;)
            for (ssize_t offset = 0; offset < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + offset);
                opened += (event->mask & IN_ISDIR) && event->len == 0 ? 1 : 0;
                offset += ssize_t(sizeof(inotify_event) + event->len);
            }
        if (own) {
            QVERIFY(opened > 0);
            QCOMPARE(contentsOf(root + QStringLiteral("/a.jpg")), QByteArray("a"));
            QCOMPARE(contentsOf(root + QStringLiteral("/b.jpg")), QByteArray("b"));
            return;
        }
        QCOMPARE(opened, 0);
        QCOMPARE(contentsOf(keptAs), QByteArray("a"));
        QCOMPARE(contentsOf(onlyThere), QByteArray("b"));
        if (occasion == int(LeftAsides::Occasion::Deletion)) {
            // Files other tests of this program could not have back may be told.
            QVERIFY2(!told.contains(at) && !told.contains(keptAs), qPrintable(told));
        } else {
            QVERIFY2(told.contains(at) && told.contains(keptAs) &&
                         told.contains(QStringLiteral(".tessaro-removing-foldersABCDE-")),
                     qPrintable(told));
        }
    }

    // A journal with nothing waiting starts again once it is long, never while a file stays
    // aside: a copy that strands a file, then removes 800 others in another folder and ends,
    // leaves the stranded file for the next start to give back.
    void aStrandedFileOutlivesManyRemovals()
    {
        TempTree tree;
        const QString root = canonical(tree.root());
        tree.file(QStringLiteral("s/left.txt"), "left");
        for (int i = 0; i < 800; ++i)
            tree.file(QStringLiteral("r/%1").arg(i), "x");

        QCOMPARE(journalChild(QStringLiteral("strand, then many"), root), QByteArray());
        QVERIFY(QDir(root + QStringLiteral("/r")).isEmpty());
        QCOMPARE(asideEntries(root + QStringLiteral("/s")).size(), 1);
        QVERIFY(QFile::remove(root + QStringLiteral("/s/left.txt"))); // what took its name

        QCOMPARE(notGivenBack(root).size(), 0);
        QCOMPARE(contentsOf(root + QStringLiteral("/s/left.txt")), QByteArray("left+"));
        QCOMPARE(asideEntries(root + QStringLiteral("/s")), QStringList());
    }

    // A copy that ends with nothing waiting leaves no journal, which the next start would take for
    // one that may name files aside (and tell of at every start, were it another user's that
    // cannot be read).
    void aCopyThatEndsLeavesNoJournal()
    {
        TempTree tree;
        const QString root = canonical(tree.root());
        tree.file(QStringLiteral("warm.txt"), "warm");
        const QStringList before = journals();
        QCOMPARE(journalChild(QStringLiteral("remove"), root), QByteArray());
        QCOMPARE(describe(root + QStringLiteral("/warm.txt")), QStringLiteral("missing"));
        QCOMPARE(journals(), before);
    }

    // Where locks do not reach from one machine to another (a home shared through FUSE), another
    // machine's copy may take a running copy's journal for one a copy left, take it over and
    // remove it. The running copy then writes a new journal, with what it still holds, before
    // anything more moves aside: the file it is killed in the removal of, and one it stranded
    // before, are given back.
    void aJournalThatLostItsNameIsWrittenAgain_data()
    {
        QTest::addColumn<bool>("strand");
        QTest::newRow("a removal after") << false;
        QTest::newRow("a file stranded before, a removal after") << true;
    }
    void aJournalThatLostItsNameIsWrittenAgain()
    {
        QFETCH(bool, strand);
        TempTree tree;
        const QString root = canonical(tree.root());
        tree.file(QStringLiteral("a.jpg"), "checked");
        tree.file(QStringLiteral("warm.txt"), "warm");
        tree.file(QStringLiteral("s/left.txt"), "left");

        QCOMPARE(journalChild(QStringLiteral("journal lost"), root,
                              strand ? QStringList{QStringLiteral("TST_DELETER_STRAND=1")}
                                     : QStringList()),
                 QByteArray());
        QCOMPARE(describe(root + QStringLiteral("/a.jpg")), QStringLiteral("missing"));
        QCOMPARE(asideEntries(root).size(), 1);
        if (strand)
            QVERIFY(QFile::remove(root + QStringLiteral("/s/left.txt"))); // what took its name

        QCOMPARE(notGivenBack(root).size(), 0);
        QCOMPARE(contentsOf(root + QStringLiteral("/a.jpg")), QByteArray("checked"));
        QCOMPARE(asideEntries(root), QStringList());
        if (strand)
            QCOMPARE(contentsOf(root + QStringLiteral("/s/left.txt")), QByteArray("left+"));
        QCOMPARE(asideEntries(root + QStringLiteral("/s")), QStringList());
    }

    // A journal may be taken from a running copy between the record of a file and its move
    // aside: renamed or moved away by hand, or, where locks do not reach from one machine to
    // another (a home shared through FUSE), taken over by another machine's start, which finds
    // nothing aside yet, settles the record and removes the journal. The copy looks again once
    // the file is aside and writes its record anew before anything more: killed then, the file
    // is given back at the next start.
    void aJournalTakenBeforeTheMoveAsideIsWrittenAgain_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("renamed in its folder") << QStringLiteral("renamed");
        QTest::newRow("moved to another folder") << QStringLiteral("moved");
        QTest::newRow("removed") << QStringLiteral("removed");
        QTest::newRow("taken over through a second FUSE mount") << QStringLiteral("taken over");
    }
    void aJournalTakenBeforeTheMoveAsideIsWrittenAgain()
    {
        QFETCH(QString, how);
        TempTree tree;
        const QString root = canonical(tree.folder(QStringLiteral("photos")));
        tree.file(QStringLiteral("photos/a.jpg"), "checked");
        tree.folder(QStringLiteral("photos/elsewhere"));
        // The copies' own home, seen by the other machine through FUSE.
        const QString config = canonical(tree.folder(QStringLiteral("config")));
        const QString secondHome = canonical(tree.folder(QStringLiteral("second home")));
        std::optional<MountGuard> shared;
        if (how == QLatin1String("taken over")) {
            shared.emplace(MountGuard::sharedHome(config, secondHome));
            if (!shared->isMounted())
                QSKIP(qPrintable(shared->error()));
        }
        const QStringList settings{QStringLiteral("XDG_CONFIG_HOME=") + config,
                                   QStringLiteral("TST_DELETER_TAKEN=") + how,
                                   QStringLiteral("TST_DELETER_SECOND_HOME=") + secondHome};

        QCOMPARE(journalChild(QStringLiteral("journal taken"), root, settings), QByteArray());
        QCOMPARE(describe(root + QStringLiteral("/a.jpg")), QStringLiteral("missing"));
        QCOMPARE(asideEntries(root).size(), 1);

        QCOMPARE(journalChild(QStringLiteral("give back"), root, settings), QByteArray());
        QCOMPARE(describe(root + QStringLiteral("/a.jpg")), QStringLiteral("file 644 [checked]"));
        QCOMPARE(asideEntries(root), QStringList());
    }

    // A journal left by a deletion across many folders, close to the bound past which no journal
    // is acted on, is taken over by a copy that is killed in turn, and again: each take-over
    // writes what it took over in no more room than it had, so that its file is still given
    // back. The folders it names are gone for now (a stick pulled), to be looked through later.
    void aJournalTakenOverTwiceIsStillActedOn()
    {
        TempTree tree;
        const QString root = canonical(tree.folder(QStringLiteral("photos")));
        const QByteArray id = "deadABCDEFGH";
        const QByteArray aside = AsideJournal::asideName(id, "12345678", "a.jpg", false);
        tree.file(QStringLiteral("photos/") + aside, "checked");
        const QString config = canonical(tree.folder(QStringLiteral("config")));
        const QStringList settings{QStringLiteral("XDG_CONFIG_HOME=") + config};
        const QString journals = journalsOf(config);
        QByteArray lines = LeftJournal::line(root, "a.jpg", aside);
        const QByteArray gone = "/media/gone/" + QByteArray(160, 'f') + '/';
        for (int i = 0; lines.size() < AsideJournal::maxJournalBytes - 4096; ++i)
            lines += "F\t" + (gone + QByteArray::number(i)).toPercentEncoding() + '\n';
        const LeftJournal left(id, lines, journals);

        for (int take = 0; take < 2; ++take) {
            QCOMPARE(journalChild(QStringLiteral("take over"), root, settings), QByteArray());
            const QFileInfoList now = QDir(journals).entryInfoList(QDir::Files);
            QCOMPARE(now.size(), 1);
            // As long as it was, but for the line naming the journal it came from and the record
            // of that journal's own removal.
            QVERIFY2(now[0].size() <= lines.size() + 1024,
                     qPrintable(QStringLiteral("%1 bytes taken over as %2")
                                    .arg(lines.size())
                                    .arg(now[0].size())));
        }
        QCOMPARE(journalChild(QStringLiteral("give back"), root, settings), QByteArray());
        QCOMPARE(contentsOf(root + QStringLiteral("/a.jpg")), QByteArray("checked"));
        QCOMPARE(asideEntries(root), QStringList());
    }

    // Another running copy's start (on another computer that shares this home through FUSE) took
    // a file this copy had moved aside for one a copy that ended left, and put it back under its
    // name. The file stays, and the user is told so, not that it is gone.
    void aFilePutBackByAnotherCopyStaysAndSaysSo()
    {
        TempTree tree;
        const QString root = canonical(tree.root());
        tree.file(QStringLiteral("a.jpg"), "checked");
        const QString path = root + QStringLiteral("/a.jpg");
        const EntryState before = TFileDeleter::lookAt(path);
        FileOps::GiveBack back = FileOps::GiveBack::Failed;
        FileOps::setMovedAsideHook([&](int, const QByteArray& aside) {
            back = FileOps::giveBack(QFile::encodeName(root), aside, "a.jpg", false);
        });
        const auto unhook = qScopeGuard([] { FileOps::setMovedAsideHook({}); });

        const DeleteResult result =
            TFileDeleter::deleteEntry(path, TFileDeleter::Permanent, QString(),
                                      TFileDeleter::Expect::RegularFile, nullptr, &before);
        QCOMPARE(back, FileOps::GiveBack::Done);
        QVERIFY(!result.ok);
        QCOMPARE(result.code, int(TFileDeleter::Changed));
        QCOMPARE(result.message,
                 QCoreApplication::translate("TFileDeleter",
                                             "Another running copy of the program put the file "
                                             "back under its name, and it stays."));
        QCOMPARE(contentsOf(path), QByteArray("checked"));
        QCOMPARE(asideEntries(root), QStringList());
    }

    // A journal a copy left that cannot be taken over now, with no room for the copy's own
    // journal or its data folder read-only, stays on the disk with its records, and the user is
    // told what it names and where; once there is room, or the folder is writable again, its
    // file is given back.
    void aJournalThatCannotBeTakenOverStays_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("no room") << true;
        QTest::newRow("a read-only data folder") << false;
    }
    void aJournalThatCannotBeTakenOverStays()
    {
        QFETCH(bool, full);
        TempTree tree;
        const QString root = canonical(tree.folder(QStringLiteral("photos")));
        const QByteArray id = "deadABCDEFGH";
        const QByteArray aside = AsideJournal::asideName(id, "12345678", "a.jpg", false);
        const QString keptAs = tree.file(QStringLiteral("photos/") + aside, "checked");
        // The other copy's own data folder.
        const QString config = canonical(tree.folder(QStringLiteral("config")));
        const QStringList settings{QStringLiteral("XDG_CONFIG_HOME=") + config};
        const QString journals = journalsOf(config);
        std::optional<MountGuard> room;
        if (full) {
            room.emplace(MountGuard::tmpfs(config));
            if (!room->isMounted())
                QSKIP(qPrintable(room->error()));
        }
        const LeftJournal journal(id, LeftJournal::line(root, "a.jpg", aside), journals);
        const QString before = describe(journal.path);
        const QString filler = config + QStringLiteral("/filler");
        {
            std::optional<MountGuard> readOnly;
            if (full) {
                QFile fill(filler);
                QVERIFY(fill.open(QIODevice::WriteOnly));
                fill.write(QByteArray(8 << 20, 'x'));
                QVERIFY(fill.write("x") < 0 || !fill.flush());
            } else {
                readOnly.emplace(MountGuard::bind(config, config, true));
                if (!readOnly->isMounted() || !readOnly->error().isEmpty())
                    QSKIP(qPrintable(readOnly->error()));
            }
            const QString told =
                QString::fromUtf8(journalChild(QStringLiteral("give back"), root, settings));
            QVERIFY2(told.contains(journal.path) && told.contains(keptAs), qPrintable(told));
            QCOMPARE(describe(journal.path), before);
            QCOMPARE(describe(keptAs), QStringLiteral("file 644 [checked]"));
            QCOMPARE(describe(root + QStringLiteral("/a.jpg")), QStringLiteral("missing"));
        }
        QFile::remove(filler);

        QCOMPARE(journalChild(QStringLiteral("give back"), root, settings), QByteArray());
        QCOMPARE(contentsOf(root + QStringLiteral("/a.jpg")), QByteArray("checked"));
        QCOMPARE(asideEntries(root), QStringList());
        QVERIFY(!QFileInfo::exists(journal.path));
    }

    // A camera's or phone's file system removes files but renames none: a removal for good, and
    // a move's source on its way to another file system, go by the file's name, once it is still
    // the file checked.
    void fileSystemsThatRenameNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("method");
        for (const auto& [kind, kindName] :
             {std::pair{QuirkyDisk::Kind::RenamesRefused, "renames refused"},
              {QuirkyDisk::Kind::NoRenameCall, "no rename call"}})
            for (const auto& [method, methodName] :
                 {std::pair{int(TFileDeleter::Permanent), "permanent"},
                  {int(TFileDeleter::MoveToFolder), "move"}})
                QTest::addRow("%s, %s", kindName, methodName) << int(kind) << method;
    }
    void fileSystemsThatRenameNothing()
    {
        QFETCH(int, kind);
        QFETCH(int, method);
        TempTree tree;
        const OtherFileSystem other(tree);
        if (other.path.isEmpty())
            QSKIP("no second file system to move onto");
        const QString root = canonical(tree.root());
        tree.file(QStringLiteral("a.jpg"), "photo");
        const QString path = root + QStringLiteral("/a.jpg");
        const EntryState before = TFileDeleter::lookAt(path);
        QuirkyDisk::actAs(root, QuirkyDisk::Kind(kind));
        const auto unquirk = qScopeGuard([] { QuirkyDisk::clear(); });

        const DeleteResult result = TFileDeleter::deleteEntry(
            path, method, other.path, TFileDeleter::Expect::RegularFile, nullptr, &before);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(describe(path), QStringLiteral("missing"));
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        if (method == TFileDeleter::MoveToFolder)
            QCOMPARE(contentsOf(other.filePath(QStringLiteral("a.jpg"))), QByteArray("photo"));
    }

    // A file another program takes away just before its removal for good lives on where it was
    // taken: that is no removal, and never counted as one.
    void aFileTakenAwayIsNoRemoval()
    {
        TempTree tree;
        const QString root = canonical(tree.root());
        tree.file(QStringLiteral("a.jpg"), "checked");
        const QString path = root + QStringLiteral("/a.jpg");
        const QString elsewhere = root + QStringLiteral("/elsewhere.jpg");
        const EntryState before = TFileDeleter::lookAt(path);
        QuirkyDisk::whileHeld(path, [path, elsewhere] {
            ::rename(QFile::encodeName(path).constData(), QFile::encodeName(elsewhere).constData());
        });
        const auto unquirk = qScopeGuard([] { QuirkyDisk::clear(); });

        const DeleteResult result =
            TFileDeleter::deleteEntry(path, TFileDeleter::Permanent, QString(),
                                      TFileDeleter::Expect::RegularFile, nullptr, &before);
        QVERIFY(!result.ok);
        QCOMPARE(result.code, int(TFileDeleter::Vanished));
        QCOMPARE(contentsOf(elsewhere), QByteArray("checked"));
    }
    // A destination unmounted lazily in the middle of a copy is no drive that refuses the name:
    // the failure says its folder is gone, and the source stays.
    void aDestinationUnmountedMidCopyIsNoRefusedName()
    {
        TempTree tree;
        const QString target = tree.folder(QStringLiteral("stick"));
        const MountGuard mounted = MountGuard::tmpfs(target);
        if (!mounted.isMounted())
            QSKIP(qPrintable(mounted.error()));
        const QString path = tree.file(QStringLiteral("a.jpg"), "photo");
        FileOps::setBlockWrittenHook(
            [target](qint64) { ::umount2(QFile::encodeName(target).constData(), MNT_DETACH); });
        const auto unhook = qScopeGuard([] { FileOps::setBlockWrittenHook({}); });

        const DeleteResult result =
            TFileDeleter::deleteEntry(path, TFileDeleter::MoveToFolder, target);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, ENOENT);
        QCOMPARE(contentsOf(path), QByteArray("photo"));
    }
};

TESSARO_TEST_MAIN_WITH_CHILD(TestFileDeleter, runChild)
#include "tst_TFileDeleter.moc"
