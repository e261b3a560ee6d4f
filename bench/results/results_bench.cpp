// Driver of the result-window benchmark.
//
//   tessaro_results_bench WORKDIR
//       Writes a result set of 100,000 groups of three files (the first file of each group on
//       disk in WORKDIR), then measures, with the GUI thread's event loop watched by a 5 ms
//       probe timer:
//         - the group list filled chunk by chunk from pool tasks, as the result window does:
//           time to the first rows, total time, the longest event-loop stall, peak memory;
//         - the blocking reload of every group (after a bulk deletion);
//         - a name filter at 100,000 groups (median of several keystrokes).
//       Prints one "name value unit target verdict" line per figure.
#include "TFileData.h"
#include "TImageModel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThreadPool>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int groupCount = 100000;
constexpr int chunkSize = 100;

void report(const char* name, double value, const char* unit, double target,
            bool lowerIsBetter = true)
{
    const char* verdict = target <= 0                                           ? "-"
                          : (lowerIsBetter ? value <= target : value >= target) ? "ok"
                                                                                : "MISSED";
    if (target > 0)
        std::printf("%-34s %10.2f %-3s target %s%g %s\n", name, value, unit,
                    lowerIsBetter ? "<=" : ">=", target, verdict);
    else
        std::printf("%-34s %10.2f %-3s\n", name, value, unit);
    std::fflush(stdout);
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The longest gap between two turns of the event loop, seen by a 5 ms timer.
class StallProbe
{
public:
    StallProbe()
    {
        timer.setInterval(5);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
    }
    void start()
    {
        longest = 0;
        clock.start();
        last = 0;
        timer.start();
    }
    double stop()
    {
        timer.stop();
        longest = std::max(longest, clock.nsecsElapsed() - last);
        return longest / 1e6;
    }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
};

void writeResultSet(const QString& dir)
{
    TFileData* store = TFileData::instance();
    store->clear();
    QDir().mkpath(dir);
    for (int g = 0; g < groupCount; ++g) {
        const QString first =
            QStringLiteral("%1/g%2_a.jpg").arg(dir).arg(g, 6, 10, QLatin1Char('0'));
        QFile file(first);
        if (file.open(QIODevice::WriteOnly))
            file.write("x", 1);
        const QStringList files{first, QStringLiteral("%1/other/g%2_b.jpg").arg(dir).arg(g),
                                QStringLiteral("%1/other/g%2_c.jpg_simlar_90").arg(dir).arg(g)};
        const QString key = QString::number(g);
        store->addGroup(key, files);
        if (g % 3 == 0)
            store->setSelected(key, {files.at(1)});
    }
}

// Fills the model as the result window does: one pool task builds a chunk of group rows, the
// GUI thread appends it and starts the next.
void loadInChunks(TImageModel& model, const std::function<void()>& firstRows,
                  const std::function<void()>& done)
{
    TFileData* store = TFileData::instance();
    const QStringList keys = store->groups.keys();
    auto next = std::make_shared<std::function<void(int)>>();
    *next = [&model, keys, store, firstRows, done, next](int from) {
        QThreadPool::globalInstance()->start([&model, keys, store, firstRows, done, next, from] {
            QList<GroupItem> items;
            const int to = std::min<int>(from + chunkSize, int(keys.size()));
            for (int i = from; i < to; ++i) {
                GroupItem item = TImageModel::buildGroupItem(
                    keys.at(i), store->groupFiles(keys.at(i)), false, nullptr, {});
                item.selectedCount = store->selectedCount(keys.at(i));
                items << item;
            }
            QMetaObject::invokeMethod(
                &model,
                [&model, items, from, to, keys, firstRows, done, next] {
                    model.appendGroups(items);
                    if (from == 0)
                        firstRows();
                    if (to < keys.size())
                        (*next)(to);
                    else
                        done();
                },
                Qt::QueuedConnection);
        });
    };
    (*next)(0);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WORKDIR\n", argv[0]);
        return 2;
    }
    const QString work = QString::fromLocal8Bit(argv[1]);
    std::printf("result set: %d groups of 3 files\n", groupCount);
    writeResultSet(work + QStringLiteral("/files"));
    StallProbe probe;

    {
        TImageModel model(TImageModel::ListView, 50);
        QElapsedTimer clock;
        double first = 0;
        double total = 0;
        probe.start();
        clock.start();
        loadInChunks(
            model, [&] { first = clock.nsecsElapsed() / 1e6; },
            [&] {
                model.sortGroups(TImageModel::SortBySize, Qt::DescendingOrder);
                total = clock.nsecsElapsed() / 1e6;
                app.quit();
            });
        app.exec();
        const double stall = probe.stop();
        report("load: first rows", first, "ms", 0);
        report("load: all rows", total, "ms", 0);
        report("load: longest event-loop stall", stall, "ms", 50);
        report("load: peak memory", peakMegabytes(), "MB", 0);

        std::vector<double> filters;
        for (const char* text : {"g0", "g01", "g012", "_a", "", "G9", "zz", ""}) {
            clock.restart();
            model.filterByName(QString::fromLatin1(text));
            filters.push_back(clock.nsecsElapsed() / 1e6);
        }
        report("filterByName at 100,000 groups", median(filters), "ms", 50);
    }

    {
        TImageModel model(TImageModel::ListView, 50);
        QElapsedTimer clock;
        clock.start();
        model.loadAllGroups(TImageModel::SortBySize, false, nullptr);
        report("reload of every group (blocking)", clock.nsecsElapsed() / 1e6, "ms", 0);
    }
    return 0;
}
