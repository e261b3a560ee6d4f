// Driver of the result-window benchmark.
//
//   tessaro_results_bench WORKDIR
//       Writes a result set of 100,000 groups of three files (the first file of each group on
//       disk in WORKDIR), then measures, with the GUI thread's event loop watched by a 5 ms
//       probe timer:
//         - the group list filled chunk by chunk from pool tasks, as the result window does:
//           time to the first rows, total time, the longest event-loop stall, peak memory;
//         - the blocking reload of every group (after a bulk deletion);
//         - a name filter at 100,000 groups (median of several keystrokes);
//       then, for the image pane's grid of 100,000 images in 25,000 groups in a 1280 x 800
//       view, the medians of: the layout, one paint at the top, middle and end, one move of a
//       band selection, and Select All.
//       Prints one "name value unit target verdict" line per figure.
#include "TFileData.h"
#include "TImageListView.h"
#include "TImageModel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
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
        std::printf("%-34s %10.3f %-3s target %s%g %s\n", name, value, unit,
                    lowerIsBetter ? "<=" : ">=", target, verdict);
    else
        std::printf("%-34s %10.3f %-3s\n", name, value, unit);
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
            QStringLiteral("%1/g%2_a.dat").arg(dir).arg(g, 6, 10, QLatin1Char('0'));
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

template <typename F> double medianOf(int runs, F&& run)
{
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < runs; ++i) {
        clock.restart();
        run();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    return median(times);
}

void sendMouse(QWidget* target, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void benchGrid()
{
    constexpr int images = 100000;
    constexpr int perGroup = 4;
    QList<ImageItem> items;
    QList<GroupHeader> headers;
    items.reserve(images);
    for (int row = 0; row < images; ++row) {
        if (row % perGroup == 0)
            headers.append({QString::number(row / perGroup),
                            QStringLiteral("group %1").arg(row / perGroup), row, perGroup});
        ImageItem item;
        item.key = headers.last().key;
        item.path = QStringLiteral("/bench/%1.jpg").arg(row);
        item.name = QStringLiteral("%1.jpg").arg(row);
        item.type = 1;
        item.similar = row % 3 == 0;
        item.similarity = 90;
        items << item;
    }
    TImageModel model(TImageModel::IconView, 300);
    model.setImageItems(items);
    TImageListView view;
    view.setViewMode(TImageListView::IconView);
    view.setModel(&model);
    view.resize(1280, 800);
    view.show();
    QCoreApplication::processEvents();

    report("grid: layout of 100,000 images", medianOf(5, [&] { view.setGroupLayout(headers); }),
           "ms", 50);

    QImage picture(500, 375, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QScrollBar* bar = view.verticalScrollBar();
    const std::pair<const char*, int> places[] = {{"grid: paint at the top", 0},
                                                  {"grid: paint in the middle", bar->maximum() / 2},
                                                  {"grid: paint at the end", bar->maximum()}};
    for (const auto& [name, value] : places) {
        bar->setValue(value);
        // Every visible card has its thumbnail, as after the loads have come in.
        const auto [first, last] = view.visibleRowRange();
        for (int row = first; row <= last; ++row)
            model.onImageLoadTaskFinash(row, false, items.at(row).path, picture);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        report(name, medianOf(9, [&] { view.viewport()->repaint(); }), "ms", 16);
    }

    bar->setValue(bar->maximum() / 2);
    QWidget* viewport = view.viewport();
    const QRect card = view.visualRect(view.indexAt(QPoint(100, 100)));
    sendMouse(viewport, QEvent::MouseButtonPress, card.center(), Qt::LeftButton);
    int step = 0;
    report("grid: one band move",
           medianOf(21,
                    [&] {
                        ++step;
                        sendMouse(viewport, QEvent::MouseMove,
                                  QPoint(300 + (step % 2) * 900, 200 + (step % 3) * 200),
                                  Qt::LeftButton);
                    }),
           "ms", 5);
    const qsizetype banded = view.selectionModel()->selectedIndexes().size();
    sendMouse(viewport, QEvent::MouseButtonRelease, card.center(), Qt::NoButton);
    std::printf("%-34s %10lld rows\n", "grid: rows under the last band", (long long)banded);

    report("grid: Select All",
           medianOf(5,
                    [&] {
                        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
                        QCoreApplication::sendEvent(&view, &press);
                    }),
           "ms", 0);
    report("grid: paint after Select All", medianOf(9, [&] { view.viewport()->repaint(); }), "ms",
           16);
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
        TImageListView list;
        list.setModel(&model);
        list.resize(320, 800);
        list.show();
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
    benchGrid();
    return 0;
}
