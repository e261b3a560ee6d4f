// What a journal a copy left and this copy does not act on costs a start and a deletion: a
// journal naming FOLDERS folders (each holding a file; the first 1,000 with a record of it, none of
// them aside) is left in the journals' folder as KIND says, and the give-back of a start and of a
// deletion is timed, ROUNDS times each.
//
//   tessaro_journal_bench FOLDER FOLDERS [link|another-users] [ROUNDS]
//
// Run with XDG_CONFIG_HOME in FOLDER, so that the journals are the bench's own. another-users
// hands the journal to the user nobody, which needs root.
#include "AsideJournal.h"
#include "LeftAsides.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER FOLDERS [link|another-users] [ROUNDS]\n", argv[0]);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int count = std::atoi(argv[2]);
    const bool link = argc < 4 || std::strcmp(argv[3], "link") == 0;
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 3;
    if (!QDir().mkpath(folder + QStringLiteral("/tree")) || count <= 0 || rounds <= 0)
        return 2;

    const QByteArray id = "benchABCDEFG";
    QByteArray lines;
    for (int i = 0; i < count; ++i) {
        const QString sub = QStringLiteral("%1/tree/%2").arg(folder).arg(i);
        QDir().mkpath(sub);
        QFile file(sub + QStringLiteral("/a.jpg"));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        const QByteArray at = QFile::encodeName(sub).toPercentEncoding();
        lines += "F\t" + at + '\n';
        if (i < 1000)
            lines += "+\t" + QByteArray::number(i + 1) + "\tuser\t" + at + "\ta.jpg\t" +
                     AsideJournal::asideName(id, "12345678", "a.jpg", false) + '\n';
    }
    QDir().mkpath(AsideJournal::folder());
    const QString at =
        AsideJournal::folder() + QStringLiteral("/journal-") + QString::fromLatin1(id);
    const QString written = link ? folder + QStringLiteral("/journal") : at;
    QFile journal(written);
    if (!journal.open(QIODevice::WriteOnly) || journal.write(lines) != lines.size())
        return 1;
    journal.close();
    if (link ? !QFile::link(written, at)
             : ::chown(QFile::encodeName(at).constData(), 65534, 65534) != 0)
        return 1;

    for (const auto occasion : {LeftAsides::Occasion::Start, LeftAsides::Occasion::Deletion}) {
        qint64 least = -1;
        qint64 most = 0;
        qsizetype told = 0;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            told = LeftAsides::text(LeftAsides::giveBack(occasion)).size();
            const qint64 took = timer.nsecsElapsed();
            least = least < 0 ? took : std::min(least, took);
            most = std::max(most, took);
        }
        std::printf("%d folders (%lld bytes), %s, %s: %.2f to %.2f ms over %d rounds, %lld "
                    "characters told\n",
                    count, static_cast<long long>(lines.size()), link ? "a link" : "another user's",
                    occasion == LeftAsides::Occasion::Start ? "start" : "deletion", least / 1e6,
                    most / 1e6, rounds, static_cast<long long>(told));
    }
    QFile::remove(at);
    return 0;
}
