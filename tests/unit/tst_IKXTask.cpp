/*
 * Runs the task launcher, process table and process helper against real child processes. Sink
 * collects output that arrives on the task's own thread. alive, childrenOf and childRunning read
 * /proc and the process table to find and watch children, and openDescriptors and noChildLeft
 * check that a failed start leaves no open descriptor or unreaped child. Every wait is bounded by
 * waitBound or a loop count, so a stuck child fails a slot instead of hanging it. One slot starts
 * this binary again with KX_TASK_CHILD set, and runChild then takes the own-group path.
 */
#include "IKXData.h"
#include "IKXError.h"
#include "IKXProcessHelper.h"
#include "IKXTask.h"
#include "KXDebugCapture.h"
#include "KXProcessTable.h"
#include "KXTask.h"
#include "KXTaskPosix.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <mutex>
#include <thread>

using namespace Kolvex;

namespace {

// How long a test waits for a child that should end: one that does not fails the test rather
// than holding it.
constexpr unsigned int waitBound = 30000;

// Collects what a task's handler receives, from the task's own thread.
struct Sink
{
    // Guards text and largestChunk: the handler writes them from the task's thread while the test
    // reads them.
    std::mutex mutex;
    std::string text;
    // The size of the longest single chunk handed to the handler.
    size_t largestChunk = 0;
    // A slow reader leaves the child's last output in the pipe when it ends.
    std::chrono::microseconds delay{0};
    // The handler captures this, so the Sink must outlive every task that uses it.
    std::function<void(const std::string&)> handler()
    {
        return [this](const std::string& chunk) {
            // The sleep comes before taking the lock, so it slows the reader without blocking
            // get().
            std::this_thread::sleep_for(delay);
            std::lock_guard<std::mutex> guard(mutex);
            text += chunk;
            largestChunk = std::max(largestChunk, chunk.size());
        };
    }
    std::string get()
    {
        // Returns a copy taken under the lock.
        std::lock_guard<std::mutex> guard(mutex);
        return text;
    }
};

// Alive means there and not a zombie.
bool alive(unsigned int pid)
{
    // The state letter sits two characters after the last ')'. The last one is searched because
    // the process name in parentheses may itself hold ')' or blanks. 'Z' marks a zombie and 'X' a
    // dead process.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.size() > close + 2 && text.at(close + 2) != 'Z' &&
           text.at(close + 2) != 'X';
}

std::vector<unsigned int> childrenOf(unsigned int pid)
{
    std::vector<unsigned int> children;
    // Lists every process, not only this process's own children.
    for (const auto& entry : KXProcessTable::Snapshot()) {
        if (entry.parentPid == pid && alive(entry.pid))
            children.push_back(entry.pid);
    }
    return children;
}

// The process ids of a task's child: the only child of this process that runs `name`.
unsigned int childRunning(const std::string& name)
{
    // Polls up to 200 times every 10 ms, about two seconds, and returns 0 if no such child
    // appears.
    for (int i = 0; i < 200; ++i) {
        for (const auto& entry : KXProcessTable::Snapshot()) {
            if (entry.parentPid == static_cast<unsigned int>(::getpid()) && entry.name == name &&
                alive(entry.pid))
                return entry.pid;
        }
        QThread::msleep(10);
    }
    return 0;
}

int openDescriptors()
{
    // Counts the entries of /proc/self/fd, one per descriptor open in this process.
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
        .size();
}

bool noChildLeft()
{
    // True only when this process has no children left at all. With WNOHANG, a running child gives
    // 0 and a zombie gives its pid, and the zombie is reaped by this call.
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

} // namespace

class TestTask : public QObject
{
    Q_OBJECT
private slots:
    void commandLine_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("vector");
        QTest::newRow("program with a blank")
            << "/opt/My Tools/run" << QStringList() << "\"/opt/My Tools/run\""
            << QStringList{"/opt/My Tools/run"};
        // Quotes the program already carries are kept in the line but removed in the vector.
        QTest::newRow("program already quoted")
            << "\"/opt/My Tools/run\"" << QStringList() << "\"/opt/My Tools/run\""
            << QStringList{"/opt/My Tools/run"};
        // Arguments are trimmed and blank ones dropped. One with an inner blank is quoted in the
        // line but passed whole in the vector.
        QTest::newRow("blank arguments disappear") << "p" << QStringList{"a b", "  c  ", "   "}
                                                   << "p \"a b\" c" << QStringList{"p", "a b", "c"};
        // The line is only display text: "$(reboot)" and "a;b" are not escaped, and the argument
        // vector receives them as plain text.
        QTest::newRow("shell characters stay plain text")
            << "p" << QStringList{"$(reboot)", "a;b", "\"x y\""} << "p $(reboot) a;b \"x y\""
            << QStringList{"p", "$(reboot)", "a;b", "x y"};
    }

    void commandLine()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, line);
        QFETCH(QStringList, vector);
        std::vector<std::string> args;
        for (const QString& a : arguments)
            args.push_back(a.toStdString());
        // CommandLine builds the display form and ArgumentVector builds what the child receives.
        QCOMPARE(QString::fromStdString(KXTask::CommandLine(program.toStdString(), args)), line);
        QStringList got;
        for (const std::string& part : KXTask::ArgumentVector(program.toStdString(), args))
            got << QString::fromStdString(part);
        QCOMPARE(got, vector);
    }

    void argumentsReachTheChildUntouched()
    {
        TempTree tree;
        Sink out;
        auto task = IKXTask::MallocTask();
        task->SetStandardOutputHandler(out.handler());
        task->SetWorkingDirectory(tree.root().toStdString());
        // printf, not a shell: the "$(...)" and ";" arrive as plain text.
        QCOMPARE(task->Start("printf", {"[%s]", "$(touch x)", "a;b", "c d"}, true)->GetCode(), 0);
        // Wait returns success once the child has exited with status 0.
        QCOMPARE(task->Wait(waitBound), KXErrSuccess);
        QCOMPARE(out.get(), std::string("[$(touch x)][a;b][c d]"));
        // No file x means no shell expanded "$(touch x)".
        QVERIFY(!QFile::exists(tree.path("x")));
        QVERIFY(!task->IsRunning());
    }

    void environment()
    {
        Sink out;
        auto task = IKXTask::MallocTask();
        // A set environment replaces the inherited one entirely. env prints A before B although B
        // was given first.
        task->SetEnvironment({{"B", "2"}, {"A", "1"}});
        task->SetStandardOutputHandler(out.handler());
        QCOMPARE(task->Start("/usr/bin/env", {}, true)->GetCode(), 0);
        QCOMPARE(task->Wait(waitBound), KXErrSuccess);
        QCOMPARE(out.get(), std::string("A=1\nB=2\n"));

        // Without SetEnvironment the child inherits this process's environment.
        qputenv("TASK_INHERITED", "yes");
        Sink inherited;
        auto second = IKXTask::MallocTask();
        second->SetStandardOutputHandler(inherited.handler());
        QCOMPARE(second->Start("/usr/bin/env", {}, true)->GetCode(), 0);
        QCOMPARE(second->Wait(waitBound), KXErrSuccess);
        QVERIFY(inherited.get().find("TASK_INHERITED=yes\n") != std::string::npos);

        auto bad = IKXTask::MallocTask();
        // A name holding '=' makes Start fail, and no child is left running.
        bad->SetEnvironment({{"A=B", "1"}});
        QVERIFY(bad->Start("/usr/bin/env", {}, true)->GetCode() != 0);
        QVERIFY(!bad->IsRunning());
    }

    void everyByteOfAMebibyteWrittenJustBeforeExit()
    {
        TempTree tree;
        // A mebibyte of varied bytes, so any chunk that is lost, repeated or reordered changes the
        // result.
        QByteArray content(1 << 20, '\0');
        for (int i = 0; i < content.size(); ++i)
            content[i] = char((i * 7 + i / 4096) & 0xff);
        const QString file = tree.file("big.bin", content);
        Sink out;
        // 300 µs per chunk slows the reader until cat exits with data still in the pipe, and all
        // of that data must still arrive.
        out.delay = std::chrono::microseconds(300);
        Sink err;
        auto task = IKXTask::MallocTask();
        task->SetStandardOutputHandler(out.handler());
        task->SetStandardErrorHandler(err.handler());
        QCOMPARE(task->Start("cat", {file.toStdString()}, true)->GetCode(), 0);
        QCOMPARE(task->Wait(waitBound), KXErrSuccess);
        QCOMPARE(out.get().size(), size_t(1 << 20));
        QVERIFY(out.get() == content.toStdString());
        // Output is handed over in chunks of at most 4096 bytes.
        QVERIFY(out.largestChunk <= 4096);
        QCOMPARE(err.get(), std::string());
    }

    void inputIsFedAndEnded()
    {
        Sink out;
        // The empty middle piece must not end the input. Only the nullptr return does, after which
        // cat sees end of file and exits.
        std::vector<std::string> pieces{"hello ", "", "world"};
        size_t next = 0;
        auto task = IKXTask::MallocTask();
        task->SetStandardOutputHandler(out.handler());
        task->SetStandardInputSource([&]() -> std::shared_ptr<const IKXData> {
            if (next >= pieces.size())
                return nullptr;
            return IKXData::MallocDataFromUTF8String(pieces[next++]);
        });
        QCOMPARE(task->Start("cat", {}, true)->GetCode(), 0);
        QCOMPARE(task->Wait(waitBound), KXErrSuccess);
        QCOMPARE(out.get(), std::string("hello world"));
    }

    void writingToAChildThatStoppedReadingIsNoSignal()
    {
        // The child reads nothing and ends; every write then meets a closed pipe.
        int given = 0;
        auto task = IKXTask::MallocTask();
        task->SetStandardInputSource([&]() -> std::shared_ptr<const IKXData> {
            // At most 64 chunks of 64 KiB, then nullptr.
            if (++given > 64)
                return nullptr;
            return IKXData::MallocData(65536);
        });
        QCOMPARE(task->Start("true", {}, true)->GetCode(), 0);
        QCOMPARE(task->Wait(waitBound), KXErrSuccess);
        // Destroying the task must return without SIGPIPE ending this process. The source was
        // asked no more than its 64 chunks plus the closing nullptr.
        task.reset();
        QVERIFY(given <= 65);
    }

    void waiting()
    {
        auto idle = IKXTask::MallocTask();
        // A task never started fails Wait at once, and Terminate on it does nothing.
        QCOMPARE(idle->Wait(100), KXErrFailure);
        idle->Terminate();
        QVERIFY(!idle->IsRunning());

        auto sleeper = IKXTask::MallocTask();
        // sleep ends on SIGINT, so Terminate comes back before the grace period is over.
        QCOMPARE(sleeper->Start("sleep", {"30"}, true)->GetCode(), 0);
        QCOMPARE(sleeper->Wait(100), KXErrTimeout);
        QVERIFY(sleeper->IsRunning());
        // A child that stops on SIGINT ends well before the grace period is up.
        QElapsedTimer timer;
        timer.start();
        sleeper->Terminate();
        QVERIFY(timer.elapsed() < KXTaskPosix::GracePeriodMs);
        QVERIFY(!sleeper->IsRunning());
        // Once the child has been ended and reaped, Wait fails, since there is nothing left to
        // wait for.
        QCOMPARE(sleeper->Wait(100), KXErrFailure);

        auto aborting = IKXTask::MallocTask();
        // A child killed by a signal counts as failure, and it is reaped along the way.
        QCOMPARE(aborting->Start("sh", {"-c", "kill -ABRT $$"}, true)->GetCode(), 0);
        QCOMPARE(aborting->Wait(waitBound), KXErrFailure);
        QVERIFY(noChildLeft());
    }

    // The child ends at once; a process it started keeps its output open. The task still
    // answers for it: later waits go on waiting, and Terminate ends it.
    void backgroundProcessHoldsTheOutput()
    {
        Sink output;
        auto task = IKXTask::MallocTask();
        task->SetStandardOutputHandler(output.handler());
        // `$!` prints the pid of the background sleep, which the test reads back from the output.
        QCOMPARE(task->Start("sh", {"-c", "sleep 30 & echo $!"}, true)->GetCode(), 0);
        // The shell has already exited, but the sleep holding the pipe keeps the task running.
        QCOMPARE(task->Wait(300), KXErrTimeout);
        QCOMPARE(task->Wait(100), KXErrTimeout);
        QVERIFY(task->IsRunning());
        const unsigned int sleeper = QByteArray::fromStdString(output.get()).trimmed().toUInt();
        QVERIFY(sleeper != 0);
        QVERIFY(alive(sleeper));
        task->Terminate();
        // Terminate must also end the background sleep. The loop allows it up to two seconds.
        for (int i = 0; i < 200 && alive(sleeper); ++i)
            QThread::msleep(10);
        QVERIFY(!alive(sleeper));
        QVERIFY(!task->IsRunning());
        QCOMPARE(task->Wait(100), KXErrFailure);
    }

    // A task let go while its child runs leaves no zombie once the child ends.
    void droppedTaskLeavesNoZombie()
    {
        // The 0.3 second sleep outlives the task's destruction.
        auto task = IKXTask::LaunchTask("sleep", {"0.3"});
        QVERIFY(task);
        const unsigned int pid = childRunning("sleep");
        QVERIFY(pid != 0);
        task.reset();
        const QString entry = QStringLiteral("/proc/%1").arg(pid);
        // The /proc entry vanishes only once the child has been reaped, which must happen within
        // three seconds without this process waiting for it.
        for (int i = 0; i < 300 && QFile::exists(entry); ++i)
            QThread::msleep(10);
        QVERIFY(!QFile::exists(entry));
    }

    // Asked to stop the caller's own group, the signal is not sent: the caller would get it.
    void gracefulExitSparesItsCaller()
    {
        // Starts this binary again with KX_TASK_CHILD set, so runChild asks to stop its own group
        // and prints "refused" if the helper declines.
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KX_TASK_CHILD", "own-group");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.readAllStandardOutput(), QByteArray("refused\n"));
    }

    void terminateEndsAChildThatIgnoresSigint()
    {
        auto task = IKXTask::MallocTask();
        // The shell and the sleep it starts both ignore SIGINT.
        QCOMPARE(task->Start("sh", {"-c", "trap '' INT; sleep 60; sleep 60"}, true)->GetCode(), 0);
        // The child's name is that of the program sh resolves to, so a second name is tried. Each
        // lookup can poll for up to two seconds.
        const unsigned int shell = childRunning("sh") ? childRunning("sh") : childRunning("dash");
        QVERIFY(shell != 0);
        std::vector<unsigned int> grandchildren;
        // Waits until the first sleep shows up as the shell's only child.
        for (int i = 0; i < 200 && grandchildren.empty(); ++i) {
            grandchildren = childrenOf(shell);
            QThread::msleep(10);
        }
        QCOMPARE(grandchildren.size(), size_t(1));

        QElapsedTimer timer;
        timer.start();
        task->Terminate();
        const qint64 took = timer.elapsed();
        // The shell ignores SIGINT, so Terminate has to wait the whole grace period before forcing
        // the end. It must take at least that long, less 100 ms of slack, and not much longer.
        QVERIFY2(took >= KXTaskPosix::GracePeriodMs - 100, qPrintable(QString::number(took)));
        QVERIFY2(took < KXTaskPosix::GracePeriodMs + 2000, qPrintable(QString::number(took)));
        QVERIFY(!alive(shell));
        for (int i = 0; i < 100 && alive(grandchildren.front()); ++i)
            QThread::msleep(10);
        // The grandchild sleep, which also ignored SIGINT, must end too, within a second.
        QVERIFY(!alive(grandchildren.front()));
        QVERIFY(!task->IsRunning());
    }

    void failedStartLeavesNothing_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("folder");
        // The three rows cover a program that does not exist, a working folder that does not
        // exist, and a program name made only of blanks.
        QTest::newRow("no such program") << "no-such-program-here"
                                         << "";
        QTest::newRow("no such folder") << "true"
                                        << "/no/such/folder";
        QTest::newRow("empty program") << "   "
                                       << "";
    }

    void failedStartLeavesNothing()
    {
        QFETCH(QString, program);
        QFETCH(QString, folder);
        QVERIFY(noChildLeft());
        // Pipes opened for a start that fails must be closed before Start returns, so the
        // descriptor count must match afterwards.
        const int before = openDescriptors();
        {
            auto task = IKXTask::MallocTask();
            task->SetWorkingDirectory(folder.toStdString());
            auto error = task->Start(program.toStdString(), {}, true);
            QVERIFY(error->GetCode() != 0);
            QVERIFY(!task->IsRunning());
            // A task whose start failed fails Wait(0) at once.
            QCOMPARE(task->Wait(0), KXErrFailure);
            QCOMPARE(openDescriptors(), before);
        }
        QVERIFY(noChildLeft());
        // LaunchTask takes no working folder, so only the rows with an empty folder apply to it.
        if (folder.isEmpty()) {
            QVERIFY(!IKXTask::LaunchTask(program.toStdString(), {}));
            QCOMPARE(openDescriptors(), before);
        }
    }

    void secondStartIsRefusedBeforeAChildIsMade()
    {
        auto task = IKXTask::MallocTask();
        QCOMPARE(task->Start("true", {}, true)->GetCode(), 0);
        // The second Start fails with -1. noChildLeft below shows no sleep was ever spawned.
        auto again = task->Start("sleep", {"30"}, true);
        QCOMPARE(again->GetCode(), -1);
        QCOMPARE(again->GetTitle(), std::string("The task was allready started."));
        QCOMPARE(task->Wait(waitBound), KXErrSuccess);
        QVERIFY(noChildLeft());
    }

    void callersLocaleIsLeftAlone()
    {
        // Starting from a known locale, launching a task must leave both the C locale and the C++
        // global locale as they were.
        QVERIFY(std::setlocale(LC_ALL, "C.UTF-8"));
        const std::string before = std::setlocale(LC_ALL, nullptr);
        const std::string globalBefore = std::locale().name();
        auto task = IKXTask::LaunchTask("true", {});
        QVERIFY(task);
        QCOMPARE(task->Wait(waitBound), KXErrSuccess);
        QCOMPARE(std::string(std::setlocale(LC_ALL, nullptr)), before);
        QCOMPARE(std::locale().name(), globalBefore);
    }

    void findingAndNamingProcesses()
    {
        auto task = IKXTask::LaunchTask("sleep", {"30"});
        QVERIFY(task);
        const unsigned int pid = childRunning("sleep");
        QVERIFY(pid != 0);
        // With false, a partial name such as "slee" still finds the sleep.
        QVERIFY(IKXProcessHelper::GetProcessID("slee", false) != IKXProcessHelper::ProcessIDNone);
        QVERIFY(IKXProcessHelper::ExistProcess("sleep", true));
        QCOMPARE(IKXProcessHelper::GetProcessName(pid), std::string("sleep"));
        QVERIFY(QString::fromStdString(IKXProcessHelper::GetProcessPathFileName(pid))
                    .endsWith("/sleep"));
        QCOMPARE(IKXProcessHelper::GetProcessID("no-such-process-name", false),
                 IKXProcessHelper::ProcessIDNone);
        // An empty name names nothing, and the id of no process kills nothing.
        QCOMPARE(IKXProcessHelper::GetProcessID("", false), IKXProcessHelper::ProcessIDNone);
        QVERIFY(!IKXProcessHelper::ExistProcess("", false));
        // An empty name is refused with -1.
        QCOMPARE(IKXProcessHelper::KillProcess(std::string(), false)->GetCode(), -1);
        QVERIFY(IKXProcessHelper::KillProcess(IKXProcessHelper::ProcessIDNone, false)->GetCode() !=
                0);
        // pid 0 would mean the caller's own group to kill(), so it must be refused.
        QVERIFY(IKXProcessHelper::KillProcess(0u, false)->GetCode() != 0);
        // The capture records debug output while it is in scope, so the failed lookup can be seen
        // logging its function name.
        KXDebugCapture capture;
        QCOMPARE(IKXProcessHelper::GetProcessPathFileName(IKXProcessHelper::ProcessIDNone),
                 std::string());
        QVERIFY(capture.contains("GetProcessPathFileName"));
        // Ends the sleep so it does not outlive the slot.
        task->Terminate();
    }

    // A process that ends while the table reads its files: the reads fail (with ESRCH; a folder
    // in a file's place fails them too) and the table goes on, without the process where its
    // state or name is lost.
    void processWhoseFilesFailIsLeftOut_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("listed");
        // Losing stat drops the process. Losing status keeps it with NoUser as its uid, and losing
        // cmdline drops it.
        QTest::newRow("stat") << "stat" << false;
        QTest::newRow("status") << "status" << true;
        QTest::newRow("cmdline") << "cmdline" << false;
    }
    void processWhoseFilesFailIsLeftOut()
    {
        QFETCH(QString, failing);
        QFETCH(bool, listed);
        TempTree tree;
        for (const int pid : {8, 9}) {
            const QString folder = QStringLiteral("proc/%1/").arg(pid);
            // Two fake processes, 8 and 9, each with stat, status and cmdline laid out as in
            // /proc.
            tree.file(folder + "stat", QStringLiteral("%1 (name) S 1 1 1").arg(pid).toUtf8());
            tree.file(folder + "status", QStringLiteral("Uid:\t%1\n").arg(::getuid()).toUtf8());
            tree.file(folder + "cmdline", QByteArray("name\0", 5));
        }
        // A folder put in the file's place makes reading it fail, as it would for a process that
        // has just ended.
        QVERIFY(QFile::remove(tree.path("proc/8/" + failing)));
        QVERIFY(QDir().mkpath(tree.path("proc/8/" + failing)));
        const std::string root = tree.path("proc").toStdString();
        std::vector<KXProcessTable::Entry> entries;
        try {
            // The process-table root is a parameter here. An exception fails the slot with its
            // message instead of aborting the run.
            entries = KXProcessTable::Snapshot(root);
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
        QCOMPARE(entries.size(), listed ? std::size_t(2) : std::size_t(1));
        QCOMPARE(entries.back().pid, 9u);
        QCOMPARE(entries.back().uid, unsigned(::getuid()));
        if (listed)
            QCOMPARE(entries.front().uid, KXProcessTable::NoUser);
        // IsRunning for pid 8 is false only in the row where stat cannot be read.
        QCOMPARE(KXProcessTable::IsRunning(8, root), failing != "stat");
    }

    void killWithChildrenLeavesGrandchildren()
    {
        auto task = IKXTask::MallocTask();
        // The outer shell starts an inner shell, which starts a sleep, and a sleep of its own.
        // That makes one shell, two children and one grandchild.
        QCOMPARE(task->Start("sh", {"-c", "sh -c 'sleep 300 & wait' & sleep 300 & wait"}, true)
                     ->GetCode(),
                 0);
        unsigned int parent = 0;
        std::vector<unsigned int> children;
        unsigned int grandchild = 0;
        for (int i = 0; i < 300 && !grandchild; ++i) {
            QThread::msleep(10);
            // The shell is the child of this process with two children of its own: a
            // sanitizer's symbolizer can be another child of this process.
            for (const auto& entry : KXProcessTable::Snapshot()) {
                if (entry.parentPid != static_cast<unsigned int>(::getpid()) || !alive(entry.pid))
                    continue;
                const auto below = childrenOf(entry.pid);
                if (below.size() != 2)
                    continue;
                // Keeps the last child of this process that has exactly two live children.
                parent = entry.pid;
                children = below;
            }
            for (unsigned int child : children) {
                const auto below = childrenOf(child);
                if (below.size() == 1)
                    grandchild = below.front();
            }
        }
        QCOMPARE(children.size(), size_t(2));
        QVERIFY(grandchild != 0);
        // With true, the shell and its direct children are killed. The grandchild must survive,
        // and it is killed afterwards to clean up.
        QCOMPARE(IKXProcessHelper::KillProcess(parent, true)->GetCode(), 0);
        // The shell died by a signal, so Wait reports failure.
        QCOMPARE(task->Wait(waitBound), KXErrFailure);
        for (unsigned int child : children) {
            for (int i = 0; i < 100 && alive(child); ++i)
                QThread::msleep(10);
            QVERIFY(!alive(child));
        }
        QVERIFY(alive(grandchild));
        QCOMPARE(IKXProcessHelper::KillProcess(grandchild, false)->GetCode(), 0);
    }
};

// Leads a process group of its own and asks for that group to be stopped.
int runChild(int, char**)
{
    // Without the variable nothing is done and -1 is returned.
    if (qgetenv("KX_TASK_CHILD") != "own-group")
        return -1;
    // setpgid(0, 0) makes this process lead a new group, so the group id equals its pid and
    // stopping the group would reach this process too.
    if (::setpgid(0, 0) != 0)
        return 2;
    const auto result =
        IKXProcessHelper::ExitProcessGracefully(static_cast<unsigned int>(::getpid()));
    // Gives a signal, had one been sent, time to arrive before the line is printed.
    QThread::msleep(200);
    std::printf("%s\n", result->GetCode() != 0 ? "refused" : "sent");
    return 0;
}

TESSARO_TEST_MAIN_WITH_CHILD(TestTask, runChild)
#include "tst_IKXTask.moc"
