// Driver of the result-window benchmark.
//
//   tessaro_results_bench WORKDIR
//       Writes a result set of 100,000 groups of three files (the first file of each group on
//       disk in WORKDIR), then measures, with the GUI thread's event loop watched by a 5 ms
//       probe timer:
//         - the group list filled chunk by chunk from pool tasks, as the result window does:
//           time to the first rows, total time, the longest event-loop stall, peak memory,
//           and the sort of all rows that follows;
//         - the blocking reload of every group (after a bulk deletion);
//         - a name filter at 100,000 groups (median of several keystrokes);
//       then, for the image pane's grid of 100,000 images in 25,000 groups in a 1280 x 800
//       view, the medians of: the layout, one paint at the top, middle and end, one move of a
//       band selection, and Select All; and for one group of 100,000 files, its header check
//       box checking and unchecking them (with the store update) and the checks read again from
//       the store.
//       Prints one "name value unit target verdict" line per figure.
//   tessaro_results_bench still
//       The thumbnail requests per second of a still grid of 600 cards once its pictures are in.
//   tessaro_results_bench scroll WORKDIR
//       The peak memory of scrolling a grid of 2,000 large photos (12 MP JPEGs) at the largest
//       card size; a process of its own, so that no other figure's peak counts.
//   tessaro_results_bench show WORKDIR MODE SECONDS
//       Draws a small result set of pictures and documents into WORKDIR and shows it for
//       SECONDS in the group list (MODE 0) or the image pane as cards (1) or details (2), for
//       looking at under a virtual screen.
#include "StallProbe.h"
#include "TFileData.h"
#include "TImageListView.h"
#include "TImageModel.h"
#include "TaskPools.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
        TaskPools::work()->start([&model, keys, store, firstRows, done, next, from] {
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

// The grid over a model in a 1280 x 800 view, as the benchmarks look at it.
void showGrid(TImageListView& view, TImageModel& model)
{
    view.setViewMode(TImageListView::IconView);
    view.setModel(&model);
    view.resize(1280, 800);
    view.show();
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
    TImageModel model(TImageModel::IconView, TImageModel::imageCacheBytes);
    model.setImageItems(items);
    TImageListView view;
    showGrid(view, model);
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

// One group of 100,000 files in the grid: its header check box checks them all, then unchecks
// them, each time with the store updated as the result window does it; then the checks of every
// row are read again from the store.
void benchGroupCheck()
{
    constexpr int files = 100000;
    const QString key = QStringLiteral("big");
    TFileData* store = TFileData::instance();
    QStringList paths;
    QList<ImageItem> items;
    for (int i = 0; i < files; ++i) {
        ImageItem item;
        item.key = key;
        item.path = QStringLiteral("/bench/big/%1.jpg").arg(i);
        item.name = QStringLiteral("%1.jpg").arg(i);
        item.type = 1;
        paths << item.path;
        items << item;
    }
    store->addGroup(key, paths);
    store->removeSelection(key);
    TImageModel model(TImageModel::IconView, TImageModel::imageCacheBytes);
    model.setImageItems(items);
    TImageListView view;
    showGrid(view, model);
    view.setCheckEnabled(true);
    view.setGroupLayout({{key, QStringLiteral("big"), 0, files}});
    QCoreApplication::processEvents();
    QObject::connect(
        &model, &TImageModel::groupChecksChanged,
        [store](const QString& group, const QStringList& checked, const QStringList& unchecked) {
            store->setItemsSelected(group, checked, unchecked);
        });
    const QRect header = view.groupLayouts().at(0).headerRect;
    const QPoint box(header.right() - 33, header.center().y());
    const auto click = [&] {
        QElapsedTimer clock;
        clock.start();
        sendMouse(view.viewport(), QEvent::MouseButtonPress, box, Qt::LeftButton);
        const double ms = clock.nsecsElapsed() / 1e6;
        sendMouse(view.viewport(), QEvent::MouseButtonRelease, box, Qt::NoButton);
        return ms;
    };
    // The first press also lays the grid out and starts the first thumbnails: not counted.
    click();
    click();
    report("group check of 100,000 files", click(), "ms", 100);
    if (store->selectedCount(key) != files)
        std::printf("group check: %d of %d files selected\n", store->selectedCount(key), files);
    report("group uncheck of 100,000 files", click(), "ms", 100);
    if (store->selectedCount(key) != 0)
        std::printf("group uncheck: %d files still selected\n", store->selectedCount(key));

    QStringList half;
    for (int i = 0; i < files; i += 2)
        half << paths.at(i);
    store->setSelected(key, half);
    QElapsedTimer clock;
    clock.start();
    model.refreshCheckedStates();
    report("checks of 100,000 rows from store", clock.nsecsElapsed() / 1e6, "ms", 100);
    store->removeSelection(key);
}

// A grid of one group of files under `folder` (missing files show their type's icon).
struct ThumbnailGrid
{
    TImageModel model{TImageModel::IconView, TImageModel::imageCacheBytes};
    TImageListView view;

    ThumbnailGrid(const QStringList& paths, const QSize& size, int side)
    {
        QList<ImageItem> items;
        for (const QString& path : paths) {
            ImageItem item;
            item.key = QStringLiteral("K");
            item.path = path;
            item.name = QFileInfo(path).fileName();
            item.type = 1;
            items << item;
        }
        model.setImageItems(items);
        view.setViewMode(TImageListView::IconView);
        view.setModel(&model);
        view.resize(size);
        view.show();
        view.setGroupLayout({{QStringLiteral("K"), QStringLiteral("group"), 0, int(items.size())}});
        view.setItemSize(side);
        QCoreApplication::processEvents();
    }

    // As the view's timer does when scrolling pauses, then until every load has answered.
    void loadVisible()
    {
        view.requestVisibleThumbnails();
        QElapsedTimer clock;
        clock.start();
        while (model.runningTaskCount() > 0 && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        view.viewport()->repaint();
    }
};

// Thumbnail requests a still grid of 600 cards makes once its pictures are in: each paint and
// each turn of the thumbnail timer may ask again for what the cache let go.
void benchStillGrid()
{
    QStringList paths;
    for (int i = 0; i < 2000; ++i)
        paths << QStringLiteral("/bench/still/%1.jpg").arg(i);
    ThumbnailGrid grid(paths, QSize(3000, 2600), 100);
    const auto [first, last] = grid.view.visibleRowRange();
    grid.loadVisible();
    grid.loadVisible();
    const qint64 before = grid.model.startedTaskCount();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2000) {
        grid.view.viewport()->repaint();
        grid.view.requestVisibleThumbnails();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 16);
    }
    const double perSecond = (grid.model.startedTaskCount() - before) * 1000.0 / clock.elapsed();
    std::printf("%-34s %10d cards\n", "still grid: cards shown + margin", last - first + 1);
    std::printf("%-34s %10.1f /s  target 0 %s\n", "still grid: thumbnail requests", perSecond,
                perSecond == 0 ? "ok" : "MISSED");
    std::fflush(stdout);
}

// Peak memory of scrolling a grid of 2,000 12-MP photos at 500-pixel cards, the pictures of
// every stop loaded before the next scroll. Twenty photos under a hundred names each (hard
// links): every name is a file of its own to the window.
void benchScrollMemory(const QString& dir)
{
    QDir().mkpath(dir);
    QStringList photos;
    for (int p = 0; p < 20; ++p) {
        QImage picture(4000, 3000, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 4000, 3000);
        sky.setColorAt(0, QColor::fromHsv(p * 17 % 360, 160, 230));
        sky.setColorAt(1, QColor::fromHsv(p * 41 % 360, 200, 90));
        painter.fillRect(picture.rect(), sky);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPoint(800 + 120 * p, 1500), 600, 400);
        painter.end();
        const QString path = QStringLiteral("%1/photo%2.jpg").arg(dir).arg(p);
        picture.save(path, "JPG", 90);
        photos << path;
    }
    QStringList paths;
    for (int i = 0; i < 2000; ++i) {
        const QString path =
            QStringLiteral("%1/name%2.jpg").arg(dir).arg(i, 4, 10, QLatin1Char('0'));
        if (::link(QFile::encodeName(photos.at(i % photos.size())).constData(),
                   QFile::encodeName(path).constData()) != 0)
            QFile::copy(photos.at(i % photos.size()), path);
        paths << path;
    }
    const double start = peakMegabytes();
    ThumbnailGrid grid(paths, QSize(1280, 800), 500);
    QScrollBar* bar = grid.view.verticalScrollBar();
    QElapsedTimer clock;
    clock.start();
    int stops = 0;
    for (int value = 0;; value = std::min(bar->maximum(), value + bar->pageStep())) {
        bar->setValue(value);
        grid.loadVisible();
        ++stops;
        if (value == bar->maximum())
            break;
    }
    std::printf("%-34s %10d stops, %.1f s\n", "scroll: 2,000 photos, 500-px cards", stops,
                clock.elapsed() / 1000.0);
    std::printf("%-34s %10.1f MB\n", "scroll: memory before the grid", start);
    std::printf("%-34s %10.1f MB\n", "scroll: thumbnail cache",
                grid.model.cachedBytes() / 1048576.0);
    report("scroll: peak memory", peakMegabytes(), "MB", 400);
}

// A small result set drawn for the eye: image groups with similar entries and one group of
// documents.
int showResultSet(QApplication& app, const QString& dir, int mode, int seconds)
{
    QDir().mkpath(dir);
    TFileData* store = TFileData::instance();
    store->clear();
    QList<ImageItem> items;
    QList<GroupHeader> headers;
    const QList<QColor> colours{QColor("#e4572e"), QColor("#29335c"), QColor("#f3a712"),
                                QColor("#669bbc"), QColor("#a8c686")};
    for (int g = 0; g < 5; ++g) {
        QStringList files;
        const int count = 2 + g % 3;
        const QString key = QStringLiteral("G%1").arg(g);
        headers.append({key, QStringLiteral("holiday_%1.jpg").arg(g), int(items.size()), count});
        for (int i = 0; i < count; ++i) {
            const QString path = QStringLiteral("%1/holiday_%2%3.jpg")
                                     .arg(dir)
                                     .arg(g)
                                     .arg(i ? QStringLiteral("_copy%1").arg(i) : QString());
            QImage picture(640, 480, QImage::Format_RGB32);
            QPainter painter(&picture);
            QLinearGradient sky(0, 0, 0, 480);
            sky.setColorAt(0, colours.at(g).lighter(150));
            sky.setColorAt(1, colours.at(g).darker(130));
            painter.fillRect(picture.rect(), sky);
            painter.setBrush(colours.at((g + 2) % 5));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QPoint(200 + 30 * i, 240), 120, 120);
            painter.setBrush(Qt::white);
            painter.drawRect(380, 300 - 20 * i, 180, 120);
            painter.end();
            picture.save(path, "JPG", 85);
            const bool similar = g % 2 == 1 && i > 0;
            files << (similar ? path + QStringLiteral("_simlar_%1").arg(92 - 7 * i) : path);
            ImageItem item;
            item.key = key;
            item.groupIndex = g;
            item.path = path;
            item.name = QFileInfo(path).fileName();
            item.size = QFileInfo(path).size();
            item.similar = similar;
            item.similarity = similar ? 92 - 7 * i : 100;
            item.checked = i > 0;
            item.type = 1;
            items << item;
        }
        store->addGroup(key, files);
        store->setSelected(key, QStringList(files.mid(1)));
    }
    QStringList documents;
    for (int i = 0; i < 3; ++i) {
        const QString path = QStringLiteral("%1/report%2.pdf").arg(dir).arg(i ? "_old" : "");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("%PDF-1.4\n% report\n");
        documents << path;
    }
    documents[2] = dir + QStringLiteral("/notes.txt");
    QFile(documents[2]).open(QIODevice::WriteOnly);
    store->addGroup(QStringLiteral("D"), documents.mid(0, 2));
    headers.append({QStringLiteral("D"), QStringLiteral("report.pdf"), int(items.size()), 2});
    for (int i = 0; i < 2; ++i) {
        ImageItem item;
        item.key = QStringLiteral("D");
        item.path = documents.at(i);
        item.name = QFileInfo(item.path).fileName();
        item.type = 2;
        items << item;
    }

    TImageModel groups(TImageModel::ListView, TImageModel::groupCacheBytes);
    TImageModel files(TImageModel::IconView, TImageModel::imageCacheBytes);
    TImageListView view;
    view.setWindowTitle(QStringLiteral("Tessaro"));
    if (mode == 0) {
        groups.loadAllGroups(TImageModel::SortByName, false, nullptr);
        view.setModel(&groups);
        view.resize(360, 520);
        view.selectionModel()->select(groups.index(1, 0), QItemSelectionModel::Select);
    } else {
        view.setViewMode(mode == 1 ? TImageListView::IconView : TImageListView::DetailView);
        files.setImageItems(items);
        view.setModel(&files);
        view.resize(mode == 1 ? 900 : 1000, 700);
        view.setGroupLayout(headers);
        view.setCheckEnabled(true);
        view.selectionModel()->select(files.index(3, 0), QItemSelectionModel::Select);
    }
    view.move(0, 0);
    view.show();
    QTimer::singleShot(300, &view, &TImageListView::requestVisibleThumbnails);
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc >= 5 && QByteArray(argv[1]) == "show")
        return showResultSet(app, QString::fromLocal8Bit(argv[2]), atoi(argv[3]), atoi(argv[4]));
    if (argc >= 2 && QByteArray(argv[1]) == "still") {
        benchStillGrid();
        return 0;
    }
    if (argc >= 3 && QByteArray(argv[1]) == "scroll") {
        benchScrollMemory(QString::fromLocal8Bit(argv[2]) + QStringLiteral("/photos"));
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WORKDIR\n", argv[0]);
        return 2;
    }
    const QString work = QString::fromLocal8Bit(argv[1]);
    std::printf("result set: %d groups of 3 files\n", groupCount);
    writeResultSet(work + QStringLiteral("/files"));
    StallProbe probe;

    {
        TImageModel model(TImageModel::ListView, TImageModel::groupCacheBytes);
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
                total = clock.nsecsElapsed() / 1e6;
                app.quit();
            });
        app.exec();
        const double stall = probe.stop();
        // The window sorts every row once the last chunk is in: one stall of its own.
        clock.restart();
        model.sortGroups(TImageModel::SortBySize, Qt::DescendingOrder);
        const double sort = clock.nsecsElapsed() / 1e6;
        report("load: first rows", first, "ms", 0);
        report("load: all rows", total, "ms", 0);
        report("load: longest event-loop stall", stall, "ms", 50);
        report("load: final sort of all rows", sort, "ms", 50);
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
        TImageModel model(TImageModel::ListView, TImageModel::groupCacheBytes);
        QElapsedTimer clock;
        clock.start();
        model.loadAllGroups(TImageModel::SortBySize, false, nullptr);
        report("reload of every group (blocking)", clock.nsecsElapsed() / 1e6, "ms", 0);
    }
    benchGrid();
    benchGroupCheck();
    return 0;
}
