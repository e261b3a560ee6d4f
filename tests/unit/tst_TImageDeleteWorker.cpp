#include "TImageDeleteWorker.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QSignalSpy>
#include <QThread>

using Tables = QHash<QString, QStringList>;

namespace {

struct Outcome
{
    Tables files;
    Tables dirs;
    Tables selected;
    bool done = false;
};

// Runs the worker the way the result window does: in a thread of its own, cancel delivered
// queued, the tables handed back through a queued signal. cancelAt > 0 sends the cancel once
// that many paths were reported.
Outcome runInThread(TImageDeleteWorker* worker, int cancelAt = 0)
{
    Outcome outcome;
    QObject receiver;
    QThread thread;
    worker->moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, worker, &TImageDeleteWorker::doDelete);
    QObject::connect(worker, &TImageDeleteWorker::finished, &thread, &QThread::quit);
    QObject::connect(worker, &TImageDeleteWorker::finished, &receiver,
                     [&outcome](Tables files, Tables dirs, Tables selected) {
                         outcome = {files, dirs, selected, true};
                     });
    if (cancelAt > 0) {
        QObject::connect(
            worker, &TImageDeleteWorker::progressChanged, worker,
            [worker, cancelAt](int value) {
                if (value == cancelAt)
                    QMetaObject::invokeMethod(worker, &TImageDeleteWorker::setCancelled,
                                              Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    }
    thread.start();
    [[maybe_unused]] const bool arrived =
        QTest::qWaitFor([&outcome] { return outcome.done; }, 10000);
    thread.quit();
    thread.wait();
    return outcome;
}

QStringList existing(const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths) {
        if (QFileInfo::exists(path))
            result.append(path);
    }
    return result;
}

} // namespace

class TestImageDeleteWorker : public QObject
{
    Q_OBJECT
private slots:
    void bulkDeletion_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("permanent") << 1;
        QTest::newRow("move to folder") << 2;
    }

    // Similar entries, groups that shrink below two, failures that stay selected, folder groups,
    // and a selection whose group is gone, all in one pass.
    void bulkDeletion()
    {
        QFETCH(int, method);
        TempTree tree;
        const auto f = [&tree](const char* name) { return tree.file(QLatin1String(name), name); };
        const QString x = f("x.jpg"), y = f("y.jpg"), z = f("z.jpg");
        const QString a = f("a.txt"), b = f("b.txt");
        const QString c = f("c.txt"), d = f("d.txt"), pipe = tree.fifo(QStringLiteral("pipe"));
        const QString e = f("e.txt"), pipe2 = tree.fifo(QStringLiteral("pipe2"));
        const QString d1 = tree.folder(QStringLiteral("d1")),
                      d2 = tree.folder(QStringLiteral("d2"));
        const QString d3 = tree.folder(QStringLiteral("d3"));
        tree.file(QStringLiteral("d2/inside"), "i");
        const QString lone = f("lone.txt");
        const QString target = tree.path(QStringLiteral("moved"));

        TImageDeleteWorker worker;
        worker.deleteMode = method;
        worker.targetFolder = target;
        worker.files = {
            {"similar", {x, y + "_simlar_87", z + "_simlar_80"}},
            {"pair", {a, b}},
            {"failing", {c, d, pipe}},
            {"failing pair", {e, pipe2}},
        };
        worker.dirs = {{"folders", {d1, d2, d3}}};
        worker.selected = {
            {"similar", {y}},          {"pair", {b}},     {"failing", {d, pipe}},
            {"failing pair", {pipe2}}, {"folders", {d2}}, {"no group", {lone}},
        };
        QSignalSpy progress(&worker, &TImageDeleteWorker::progressChanged);

        const Outcome out = runInThread(&worker);
        QVERIFY(out.done);
        const Tables expectedFiles = {
            {"similar", {x, z + "_simlar_80"}},
            {"failing", {c, pipe}},
            {"failing pair", {e, pipe2}},
        };
        QCOMPARE(out.files, expectedFiles);
        QCOMPARE(out.dirs, (Tables{{"folders", {d1, d3}}}));
        const Tables expectedSelected = {
            {"failing", {pipe}}, {"failing pair", {pipe2}}, {"no group", {lone}}};
        QCOMPARE(out.selected, expectedSelected);

        QCOMPARE(existing({y, b, d, d2}), QStringList());
        QCOMPARE(existing({x, z, a, c, pipe, e, pipe2, d1, d3, lone}),
                 QStringList({x, z, a, c, pipe, e, pipe2, d1, d3, lone}));
        if (method == 2) {
            QCOMPARE(existing({target + "/y.jpg", target + "/b.txt", target + "/d.txt",
                               target + "/d2/inside"})
                         .size(),
                     4);
        }
        QCOMPARE(progress.size(), 6); // one step per selected member that has a group
        for (int i = 0; i < progress.size(); ++i)
            QCOMPARE(progress.at(i).at(0).toInt(), i + 1);
    }

    void cancelBeforeStart()
    {
        TempTree tree;
        TImageDeleteWorker worker;
        worker.deleteMode = 1;
        worker.files = {{"k", {tree.file("a", "a"), tree.file("b", "b")}}};
        worker.selected = {{"k", {tree.path("b")}}};
        const Tables files = worker.files;
        const Tables selected = worker.selected;
        worker.setCancelled();
        const Outcome out = runInThread(&worker);
        QVERIFY(out.done);
        QCOMPARE(out.files, files);
        QCOMPARE(out.selected, selected);
        QVERIFY(QFileInfo::exists(tree.path("b")));
    }

    // A cancel reaches the worker at its next pause (every tenth path): the group being worked
    // on keeps what was not yet deleted, and every other group stays as it was.
    void cancelDuringFirstGroup()
    {
        TempTree tree;
        TImageDeleteWorker worker;
        worker.deleteMode = 1;
        for (int g = 0; g < 3; ++g) {
            const QString key = QStringLiteral("group%1").arg(g);
            QStringList members;
            for (int i = 0; i < 13; ++i)
                members.append(tree.file(QStringLiteral("%1/%2").arg(key).arg(i), "x"));
            worker.files.insert(key, members);
            worker.selected.insert(key, members.mid(1)); // the first copy is kept
        }
        const Tables files = worker.files;
        const Tables selected = worker.selected;

        const Outcome out = runInThread(&worker, 10);
        QVERIFY(out.done);
        int deleted = 0;
        QString touched;
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const int gone = int(it->size() - existing(*it).size());
            deleted += gone;
            if (gone == 0) {
                QCOMPARE(out.files.value(it.key()), it.value());
                QCOMPARE(out.selected.value(it.key()), selected.value(it.key()));
                continue;
            }
            touched = it.key();
            QCOMPARE(out.files.value(it.key()), existing(*it));
            QCOMPARE(out.selected.value(it.key()), existing(selected.value(it.key())));
        }
        QCOMPARE(deleted, 10);
        QCOMPARE(out.files.value(touched).size(), 3);
    }
};

TESSARO_TEST_MAIN(TestImageDeleteWorker)
#include "tst_TImageDeleteWorker.moc"
