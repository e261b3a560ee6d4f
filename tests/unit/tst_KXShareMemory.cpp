/*
 * Tests, on POSIX, for a named block of shared memory that has a read and write cursor and a lock
 * shared by all its openers. Each test takes a fresh name and opens the block through
 * MallocShareMemory one or more times, in this process or in forked children. It then checks that
 * every opener sees the same bytes and the same single lock. Some tests reach the POSIX objects
 * directly under the name systemName builds, to plant stale entries or to see when the name is
 * removed. The lock is not re-entrant and must not stay taken after its holder is killed.
 */
#include "IKXShareMemory.h"
#include "KXDebugCapture.h"
#include "TestMain.h"

#include <QUuid>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Kolvex;

namespace {
// A name no other run uses, with characters the system does not allow in names.
std::string freshName()
{
    // 32 hex digits from a new UUID keep the names of different runs apart; the backslash and
    // slash check that systemName replaces them.
    return "Local\\KXTest/" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
}

// Builds the POSIX name the tests expect the class to use: a slash, the name with anything but
// letters, digits, '.' and '-' turned into '_', then '.' and the effective user id;
// "Local\KXTest/ab" for uid 1000 gives "/Local_KXTest_ab.1000".
std::string systemName(const std::string& name)
{
    std::string result = "/";
    for (char c : name)
        result += std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ? c : '_';
    return result + "." + std::to_string(::geteuid());
}
} // namespace

class TestKXShareMemory : public QObject
{
    Q_OBJECT
private slots:
    void cursorIsClipped()
    {
        // A size of 0 is refused.
        QVERIFY(!IKXShareMemory::MallocShareMemory(freshName(), 0));
        const std::string name = freshName();
        auto memory = IKXShareMemory::MallocShareMemory(name, 8);
        QVERIFY(memory);
        QCOMPARE(memory->GetName(), name);
        QCOMPARE(memory->GetSize(), 8u);
        const char text[] = "0123456789";
        // Writes stop at the 8-byte end: 8 of the 10 bytes the first time, 0 the second.
        QCOMPARE(memory->Write(text, 10), 8u);
        QCOMPARE(memory->Write(text, 10), 0u);
        QCOMPARE(memory->GetPosition(), 8u);
        // A seek past the end is ignored.
        memory->Seek(100);
        QCOMPARE(memory->GetPosition(), 8u);
        memory->Seek(6);
        char back[10] = {};
        // From position 6 only two bytes are left.
        QCOMPARE(memory->Read(back, 10), 2u);
        QCOMPARE(QByteArray(back), QByteArray("67"));
        QCOMPARE(memory->Read(back, 10), 0u);
    }

    void twoObjectsShareBytesAndLock()
    {
        const std::string name = freshName();
        auto first = IKXShareMemory::MallocShareMemory(name, 64);
        auto second = IKXShareMemory::MallocShareMemory(name, 64);
        QVERIFY(first && second);
        QCOMPARE(first->Write("hello", 5), 5u);
        char back[6] = {};
        // Each object keeps its own cursor, so the second reads from 0 what the first wrote.
        QCOMPARE(second->Read(back, 5), 5u);
        QCOMPARE(QByteArray(back), QByteArray("hello"));

        // Unlock answers 0 when the caller does not hold the lock, and nonzero when it did hold it
        // and released it.
        QCOMPARE(second->Unlock(), 0); // not taken
        QCOMPARE(first->Lock(), 0);
        QVERIFY(!second->TryLock());
        QVERIFY(!first->TryLock()); // not re-entrant
        QVERIFY(first->Unlock() != 0);
        QVERIFY(second->TryLock());
        QVERIFY(second->Unlock() != 0);
    }

    // Another process sees the bytes and the lock the first one holds.
    void anotherProcessSharesTheBlock()
    {
        const std::string name = freshName();
        auto mine = IKXShareMemory::MallocShareMemory(name, 16);
        QVERIFY(mine);
        QCOMPARE(mine->Write("from parent", 11), 11u);
        QCOMPARE(mine->Lock(), 0);
        // The child opens the block afresh; exit codes 2 to 4 tell which of its checks failed.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            auto theirs = IKXShareMemory::MallocShareMemory(name, 16);
            if (!theirs)
                ::_exit(2);
            char back[12] = {};
            theirs->Read(back, 11);
            if (std::string(back) != "from parent")
                ::_exit(3);
            if (theirs->TryLock())
                ::_exit(4);
            theirs->Seek(0);
            theirs->Write("from child!", 11);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        // The child never took the lock, so the parent still holds it.
        QVERIFY(mine->Unlock() != 0);
        mine->Seek(0);
        char back[12] = {};
        mine->Read(back, 11);
        QCOMPARE(QByteArray(back), QByteArray("from child!"));
    }

    // An entry left behind by a crashed process is opened, grown to the size asked for, and
    // refused when others may use it.
    void staleEntryIsChecked()
    {
        const std::string name = freshName();
        const std::string path = systemName(name);
        // Plants an entry of only 4 bytes under the block's POSIX name, as a crashed process might
        // leave it.
        int fd = ::shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::ftruncate(fd, 4), 0);
        ::close(fd);
        {
            auto memory = IKXShareMemory::MallocShareMemory(name, 4096);
            QVERIFY(memory);
            // The open asked for 4096 bytes, so the entry was grown and the full write fits.
            QCOMPARE(memory->Write(std::string(4096, 'x').data(), 4096), 4096u);
        }
        ::shm_unlink(path.c_str());

        const std::string open = freshName();
        const std::string openPath = systemName(open);
        fd = ::shm_open(openPath.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        // Mode 0666 lets other users open the entry, so opening it must fail and log the message.
        QCOMPARE(::fchmod(fd, 0666), 0);
        ::close(fd);
        // Collects the logged text so the message can be checked.
        KXDebugCapture capture;
        QVERIFY(!IKXShareMemory::MallocShareMemory(open, 16));
        QVERIFY(capture.contains("Could not create file mapping object"));
        ::shm_unlink(openPath.c_str());
    }

    // The creator leaving first must not split the block: a later user still meets the one
    // that others hold. The name goes with the last user.
    void lastUserRemovesTheName()
    {
        const std::string name = freshName();
        const std::string path = systemName(name);
        auto creator = IKXShareMemory::MallocShareMemory(name, 16);
        auto other = IKXShareMemory::MallocShareMemory(name, 16);
        QVERIFY(creator && other);
        // The creator leaves first, yet a later opener still meets the same bytes and the same
        // lock.
        creator.reset();
        QCOMPARE(other->Write("kept", 4), 4u);
        QCOMPARE(other->Lock(), 0);
        auto later = IKXShareMemory::MallocShareMemory(name, 16);
        QVERIFY(later);
        char back[5] = {};
        QCOMPARE(later->Read(back, 4), 4u);
        QCOMPARE(QByteArray(back), QByteArray("kept"));
        QVERIFY(!later->TryLock()); // one lock, too
        QVERIFY(other->Unlock() != 0);

        other.reset();
        // The name stays while later still has the block open.
        const int fd = ::shm_open(path.c_str(), O_RDWR, 0);
        QVERIFY(fd >= 0);
        ::close(fd);
        later.reset();
        // Once the last user leaves, the name is gone.
        QCOMPARE(::shm_open(path.c_str(), O_RDWR, 0), -1);
        QCOMPARE(errno, ENOENT);
        // The lock's semaphore is named after the block with "Semaphore" added, and glibc keeps
        // named semaphores under /dev/shm with the prefix "sem."; that file must be gone as well.
        QVERIFY(::access(("/dev/shm/sem." + path.substr(1) + "Semaphore").c_str(), F_OK) != 0);
    }

    // A process killed while it holds the lock must not leave it taken for every later one,
    // whether it had the block open already or opens it afresh.
    void holderKilledWithTheLock()
    {
        const std::string name = freshName();
        auto mine = IKXShareMemory::MallocShareMemory(name, 16);
        QVERIFY(mine);
        int ready[2];
        // The child reports through the pipe whether it took the lock, so the parent checks only
        // once the lock is held.
        QCOMPARE(::pipe(ready), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            auto theirs = IKXShareMemory::MallocShareMemory(name, 16);
            const char taken = theirs && theirs->Lock() == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &taken, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char taken = 0;
        QCOMPARE(::read(ready[0], &taken, 1), ssize_t(1));
        ::close(ready[0]);
        QCOMPARE(taken, 'y');
        QVERIFY(!mine->TryLock());
        // SIGKILL gives the child no chance to unlock.
        QCOMPARE(::kill(child, SIGKILL), 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));

        // The dead holder's lock is free both to an opener that already had the block and to a new
        // one, and the two still share one lock.
        QVERIFY(mine->TryLock());
        QVERIFY(mine->Unlock() != 0);
        auto fresh = IKXShareMemory::MallocShareMemory(name, 16);
        QVERIFY(fresh);
        QCOMPARE(fresh->Lock(), 0);
        QVERIFY(!mine->TryLock());
        QVERIFY(fresh->Unlock() != 0);
    }

    // A child forked without exec shares the parent's open block; the parent leaving must
    // still let the others open and leave it.
    void parentLeavesWhileAForkedChildLives()
    {
        const std::string name = freshName();
        auto mine = IKXShareMemory::MallocShareMemory(name, 16);
        auto other = IKXShareMemory::MallocShareMemory(name, 16);
        QVERIFY(mine && other);
        // The forked child inherits the parent's open block without making an object of its own.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            for (;;)
                ::pause();
        }
        mine.reset();
        // The open and close run on another thread, so a hang shows up as a timeout instead of
        // blocking the test.
        auto opened = std::async(std::launch::async, [&] {
            auto later = IKXShareMemory::MallocShareMemory(name, 16);
            later.reset();
            other.reset();
            return true;
        });
        const bool inTime = opened.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        // The child's end frees whatever it held, so a blocked opener finishes either way.
        QCOMPARE(::kill(child, SIGKILL), 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // get() waits for the thread, which the child's death frees if it was blocked; inTime is
        // checked only after the child has been reaped.
        QVERIFY(opened.get());
        QVERIFY(inTime);
    }
};

TESSARO_TEST_MAIN(TestKXShareMemory)
#include "tst_KXShareMemory.moc"
