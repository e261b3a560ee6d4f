// What removing duplicates costs per file, check and locks included: COUNT pairs of files of
// SIZE bytes are made in FOLDER, and one of each pair is removed for good, relying on the other,
// the way the result window's deletion does.
//
//   tessaro_deletion_bench FOLDER COUNT SIZE [read-only] [locks]
//
// With read-only, both copies are made read-only first (mode 0444), as a camera card's files
// are; run by root, the program meets file permissions as any user does. Prints the time per file
// removed and how many went. With locks, only the locks a removal takes are timed, per pair: the
// copy relied on, shared, then the file that goes; nothing is removed.
#include "FileLock.h"
#include "NoPermissionOverride.h"
#include "TFileData.h"
#include "TFileDeleter.h"
#include "TImageDeleteWorker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FOLDER COUNT SIZE [read-only]\n", argv[0]);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int count = std::atoi(argv[2]);
    const qint64 size = std::atoll(argv[3]);
    bool readOnly = false;
    bool locksOnly = false;
    for (int i = 4; i < argc; ++i) {
        readOnly = readOnly || std::strcmp(argv[i], "read-only") == 0;
        locksOnly = locksOnly || std::strcmp(argv[i], "locks") == 0;
    }
    if (!QDir().mkpath(folder) || count <= 0 || size < 0)
        return 2;

    // Root may open a read-only file for writing, which no user can.
    const NoPermissionOverride asAnyUser;
    TImageDeleteWorker worker;
    worker.deleteMode = TFileDeleter::Permanent;
    for (int i = 0; i < count; ++i) {
        QByteArray bytes(size, 'x');
        bytes.append(QByteArray::number(i));
        QStringList pair;
        for (const char* name : {"a", "b"}) {
            const QString path = QStringLiteral("%1/%2%3.bin").arg(folder).arg(name).arg(i);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return 1;
            file.close();
            if (readOnly)
                ::chmod(QFile::encodeName(path).constData(), 0444);
            pair << path;
        }
        const QString key = QString::number(i);
        TFileData::instance()->setGroup(key, pair);
        worker.files.insert(key, pair);
        worker.selected.insert(key, {pair.last()});
    }
    if (locksOnly) {
        int held = 0;
        QElapsedTimer timer;
        timer.start();
        for (const QStringList& pair : std::as_const(worker.files)) {
            const FileLock kept = FileLock::take(pair.first(), FileLock::Kind::Shared);
            const FileLock going = FileLock::take(pair.last(), FileLock::Kind::Exclusive);
            held += going.outcome() == FileLock::Outcome::Held ? 1 : 0;
        }
        std::printf("%d pairs%s: %.1f us per pair for the locks, %d files that go locked\n", count,
                    readOnly ? ", read-only" : "", timer.nsecsElapsed() / 1e3 / count, held);
        return 0;
    }
    int skipped = 0;
    int failed = 0;
    QObject::connect(&worker, &TImageDeleteWorker::deletionSkipped, [&skipped] { ++skipped; });
    QObject::connect(&worker, &TImageDeleteWorker::deletionFailed, [&failed] { ++failed; });
    QElapsedTimer timer;
    timer.start();
    worker.doDelete();
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%d files of %lld bytes%s: %.1f us per file, %d removed, %d kept, %d failed\n",
                count, static_cast<long long>(size), readOnly ? ", read-only" : "",
                seconds * 1e6 / count, count - skipped - failed, skipped, failed);
    return 0;
}
