#include "EntryState.h"
#include "FuseMount.h"
#include "LateRelease.h"
#include "MountGuard.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A camera's storage as libfuse runs it: renames refused, several threads, each release 300 ms
// late, so that a file closed a moment before its unlink is refused until then.
struct Camera
{
    TempTree tree;
    QString card = tree.folder(QStringLiteral("card"));
    QString mounted = tree.folder(QStringLiteral("camera"));
    std::optional<MountGuard> mount;

    // While `lock` exists, the card refuses every removal.
    QString lock = tree.path(QStringLiteral("lock"));

    bool attach()
    {
        mount.reset();
        MountGuard::Fuse fuse{MountGuard::Fuse::Renames::Refused, true, 300};
        fuse.lockedWhile = lock;
        mount.emplace(MountGuard::passThrough(card, mounted, fuse));
        return mount->isMounted();
    }
    int folder() const
    {
        return ::open(QFile::encodeName(mounted).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    // A file just read through the mount: its release is still to come.
    QByteArray justRead(const QString& name)
    {
        tree.file(QStringLiteral("card/") + name, "bytes");
        QFile file(mounted + QLatin1Char('/') + name);
        return file.open(QIODevice::ReadOnly) && file.readAll() == "bytes" ? QFile::encodeName(name)
                                                                           : QByteArray();
    }
    bool onCard(const QString& name) const { return QFile::exists(card + QLatin1Char('/') + name); }
};

// Files held open by another program, unlinked at once: each refusal is waited on in vain.
bool waitedInVain(Camera& camera, int count = 3)
{
    std::vector<std::unique_ptr<QFile>> held;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("held%1").arg(i);
        camera.tree.file(QStringLiteral("card/") + name, "held");
        held.push_back(std::make_unique<QFile>(camera.mounted + QLatin1Char('/') + name));
        if (!held.back()->open(QIODevice::ReadOnly))
            return false;
    }
    std::atomic<int> refused = 0;
    std::vector<std::thread> removals;
    for (int i = 0; i < count; ++i)
        removals.emplace_back([&camera, &refused, i] {
            const int folder = camera.folder();
            const QByteArray name = "held" + QByteArray::number(i);
            if (LateRelease::unlinkAt(folder, name.constData(), [] { return true; }) != 0)
                ++refused;
            ::close(folder);
        });
    for (std::thread& removal : removals)
        removal.join();
    return refused == count;
}

} // namespace

class TestLateRelease : public QObject
{
    Q_OBJECT
private slots:
    void init() { LateRelease::beginDeletion(); }

    // A mount whose waits ran out three times in a row refuses unlinks of its own, and is not
    // waited on: a locked card's deletion ends. That judgement lapses once a removal goes
    // through there, once a deletion begins, and with the mount it was made of; a file whose
    // release comes late is then waited for, and removed.
    void aJudgedMountIsWaitedOnAgain_data()
    {
        QTest::addColumn<QString>("since");
        QTest::addColumn<bool>("removed");
        QTest::newRow("nothing") << QStringLiteral("nothing") << false;
        QTest::newRow("a removal went through") << QStringLiteral("removal") << true;
        QTest::newRow("a deletion began") << QStringLiteral("deletion") << true;
        QTest::newRow("the camera was mounted again") << QStringLiteral("mounted") << true;
    }
    void aJudgedMountIsWaitedOnAgain()
    {
        QFETCH(QString, since);
        QFETCH(bool, removed);
        Camera camera;
        if (!camera.attach())
            QSKIP(qPrintable(camera.mount->error()));
        QVERIFY(waitedInVain(camera));
        if (since == QLatin1String("removal")) {
            camera.tree.file(QStringLiteral("card/plain"), "never opened");
            const int folder = camera.folder();
            QCOMPARE(LateRelease::unlinkAt(folder, "plain", [] { return true; }), 0);
            ::close(folder);
        } else if (since == QLatin1String("deletion")) {
            LateRelease::beginDeletion();
        } else if (since == QLatin1String("mounted")) {
            const int before = camera.folder();
            const std::optional<quint64> was = FuseMount::of(before);
            ::close(before);
            QVERIFY(camera.attach());
            const int after = camera.folder();
            const std::optional<quint64> is = FuseMount::of(after);
            ::close(after);
            // Where the kernel has ids it never gives again (Linux 6.8 on), the next mount at the
            // same place is told apart; elsewhere the judgement lapses only with time.
            struct statx sx;
            QCOMPARE(::statx(AT_FDCWD, QFile::encodeName(camera.mounted).constData(), 0,
                             FuseMount::uniqueId, &sx),
                     0);
            if (!(sx.stx_mask & FuseMount::uniqueId))
                QSKIP("this kernel gives a mount's id again to the next mount");
            QVERIFY(was != is);
        }
        const QByteArray late = camera.justRead(QStringLiteral("late"));
        QVERIFY(!late.isEmpty());
        const int folder = camera.folder();
        const int answer = LateRelease::unlinkAt(folder, late.constData(), [] { return true; });
        const int error = errno;
        ::close(folder);
        QCOMPARE(answer == 0, removed);
        QCOMPARE(camera.onCard(QStringLiteral("late")), !removed);
        if (!removed)
            QVERIFY2(error == EPERM, std::strerror(error));
    }

    // The program's own probe of whether a mount's numbers follow files makes an empty file there.
    // On a card that refuses every removal it cannot be unlinked: that refusal is not waited on
    // nor counted as one of the mount's own, and the file goes once a removal goes through.
    void theProbeNeitherCountsNorStays()
    {
        Camera camera;
        if (!camera.attach())
            QSKIP(qPrintable(camera.mount->error()));
        camera.tree.file(QStringLiteral("lock"));
        const int folder = camera.folder();
        QVERIFY(EntryState::numbersNames(folder));
        const auto leftBehind = [&camera] {
            return QDir(camera.card)
                .entryList({QStringLiteral(".tessaro-probe-*")}, QDir::Files | QDir::Hidden);
        };
        QCOMPARE(leftBehind().size(), 1);
        QVERIFY(waitedInVain(camera, 2));
        QVERIFY(QFile::remove(camera.lock));
        const QByteArray late = camera.justRead(QStringLiteral("late"));
        QCOMPARE(LateRelease::unlinkAt(folder, late.constData(), [] { return true; }), 0);
        ::close(folder);
        QVERIFY(!camera.onCard(QStringLiteral("late")));
        QCOMPARE(leftBehind(), QStringList());
    }
};

TESSARO_TEST_MAIN(TestLateRelease)
#include "tst_LateRelease.moc"
