#include "StallingDisk.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <sys/stat.h>

// The stand-in share must hold every kind of call the program and Qt make, on any thread but the
// GUI thread, and name each GUI-thread call; anything it lets through would make a test of a
// frozen window pass while the window still freezes.
class tst_StallingDisk : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        StallingDisk::revive();
        StallingDisk::stall(QString(), StallingDisk::Mode::Answering);
        StallingDisk::clearGuiThreadCalls();
    }

    void workerCallsWaitUntilRevived_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("mode");
        const int dead = int(StallingDisk::Mode::Dead);
        QTest::newRow("Qt's stat") << "size" << dead;
        QTest::newRow("lstat") << "lstat" << dead;
        QTest::newRow("open and read") << "read" << dead;
        QTest::newRow("read of a file opened before") << "read-open" << dead;
        QTest::newRow("listing") << "list" << dead;
        QTest::newRow("unlink") << "unlink" << dead;
        // The open answers; the read waits.
        QTest::newRow("open and read, only reads dead")
            << "read" << int(StallingDisk::Mode::ReadsDead);
    }

    void workerCallsWaitUntilRevived()
    {
        QFETCH(QString, call);
        QFETCH(int, mode);
        TempTree tree;
        const QString share = tree.folder(QStringLiteral("share"));
        const QString file = tree.file(QStringLiteral("share/a.jpg"), "bytes");

        // Opened while the share still answered, read after it died.
        StallingDisk::stall(share, StallingDisk::Mode::Answering);
        QFile early(file);
        QVERIFY(early.open(QIODevice::ReadOnly));
        StallingDisk::clearGuiThreadCalls();
        StallingDisk::stall(share, StallingDisk::Mode(mode));

        std::atomic<bool> opened{false};
        std::atomic<bool> done{false};
        QString outcome;
        QThread* worker = QThread::create([&] {
            if (call == QLatin1String("size"))
                outcome = QString::number(QFileInfo(file).size());
            else if (call == QLatin1String("lstat")) {
                struct stat st;
                outcome = QString::number(::lstat(QFile::encodeName(file).constData(), &st));
            } else if (call == QLatin1String("read")) {
                QFile f(file);
                opened = f.open(QIODevice::ReadOnly);
                outcome = opened ? QString::fromLatin1(f.readAll()) : QStringLiteral("not opened");
            } else if (call == QLatin1String("read-open"))
                outcome = QString::fromLatin1(early.readAll());
            else if (call == QLatin1String("list"))
                outcome = QDir(share).entryList(QDir::Files).join(u',');
            else if (call == QLatin1String("unlink"))
                outcome = QString::number(::unlink(QFile::encodeName(file).constData()));
            done = true;
        });
        auto join = qScopeGuard([&] {
            StallingDisk::revive();
            worker->wait(10000);
            delete worker;
        });
        worker->start();

        QVERIFY(StallingDisk::waitForWaitingCalls(1, 10000));
        QVERIFY(!done);
        QCOMPARE(opened.load(), StallingDisk::Mode(mode) == StallingDisk::Mode::ReadsDead);
        StallingDisk::revive();
        QVERIFY(worker->wait(10000));
        const QHash<QString, QString> expected{
            {QStringLiteral("size"), QStringLiteral("5")},
            {QStringLiteral("lstat"), QStringLiteral("0")},
            {QStringLiteral("read"), QStringLiteral("bytes")},
            {QStringLiteral("read-open"), QStringLiteral("bytes")},
            {QStringLiteral("list"), QStringLiteral("a.jpg")},
            {QStringLiteral("unlink"), QStringLiteral("0")}};
        QCOMPARE(outcome, expected.value(call));
        QVERIFY(StallingDisk::guiThreadCalls().isEmpty());
    }

    // The GUI thread is never held: its calls fail at once and are named, and nothing outside
    // the share (a folder whose name only starts the same) is touched.
    void guiThreadCallsFailAndAreNamed()
    {
        TempTree tree;
        const QString share = tree.folder(QStringLiteral("share"));
        const QString file = tree.file(QStringLiteral("share/a.jpg"), "bytes");
        const QString beside = tree.file(QStringLiteral("share2/b.jpg"), "other");
        StallingDisk::stall(share, StallingDisk::Mode::Dead);

        QVERIFY(!QFileInfo::exists(file));
        QFile f(file);
        QVERIFY(!f.open(QIODevice::ReadOnly));
        QCOMPARE(QFileInfo(beside).size(), 5);

        const QStringList calls = StallingDisk::guiThreadCalls();
        QVERIFY2(calls.size() >= 2, qPrintable(calls.join(u'\n')));
        for (const QString& c : calls)
            QVERIFY2(c.endsWith(QStringLiteral("/share/a.jpg")), qPrintable(c));
        QCOMPARE(StallingDisk::waitingCalls(), 0);
    }

    // With only its reads dead, the share's files still open and stat on the GUI thread; their
    // bytes fail there at once.
    void readsDeadFailOnlyTheGuiThreadsReads()
    {
        TempTree tree;
        const QString share = tree.folder(QStringLiteral("share"));
        const QString file = tree.file(QStringLiteral("share/a.jpg"), "bytes");
        StallingDisk::stall(share, StallingDisk::Mode::ReadsDead);
        QCOMPARE(QFileInfo(file).size(), 5);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        char byte = 0;
        QCOMPARE(f.read(&byte, 1), qint64(-1));
        const QStringList calls = StallingDisk::guiThreadCalls();
        QVERIFY2(!calls.isEmpty() && calls.last().startsWith(QStringLiteral("read ")),
                 qPrintable(calls.join(u'\n')));
    }

    // While the share answers, GUI-thread calls are still named, so a test can check a window
    // that only reads from a share that is alive.
    void answeringShareNamesGuiCalls()
    {
        TempTree tree;
        const QString share = tree.folder(QStringLiteral("share"));
        const QString file = tree.file(QStringLiteral("share/a.jpg"), "bytes");
        StallingDisk::stall(share, StallingDisk::Mode::Answering);
        QCOMPARE(QFileInfo(file).size(), 5);
        QVERIFY(!StallingDisk::guiThreadCalls().isEmpty());
    }
};

TESSARO_TEST_MAIN(tst_StallingDisk)
#include "tst_StallingDisk.moc"
