// The result window over a share whose disk answers slowly.
//
//   tessaro_results_share_bench WORKDIR [DELAY_MS]
//       Draws 2,000 small pictures in 1,000 groups of two under WORKDIR/share and records them in
//       the result store as a scan does; then every file call below that folder waits DELAY_MS
//       (50 by default) first, on every thread, and the real result window is opened. With the
//       GUI thread's event loop watched by a 5 ms probe timer it measures the longest gap while
//       groups are chosen one after another, while all of them are chosen at once (2,000 file
//       rows), and while the detail view is scrolled through those rows page by page.
//       Prints one "name value unit target verdict" line per figure, and how many file calls
//       the GUI thread made below the share.
#include "ResultForm.h"
#include "StallProbe.h"
#include "StallingDisk.h"
#include "TFileData.h"
#include "TImageListView.h"
#include "TImageModel.h"
#include "TUtils.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int groupCount = 1000;

void report(const char* name, double value, const char* unit, double target)
{
    std::printf("%-40s %10.1f %-3s target <=%g %s\n", name, value, unit, target,
                value <= target ? "ok" : "MISSED");
    std::fflush(stdout);
}

// Lets the event loop run for `ms`, as a user who waits a moment between two steps.
void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

QString writeShare(const QString& work)
{
    const QString share = work + QStringLiteral("/share");
    TFileData* store = TFileData::instance();
    store->clear();
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int g = 0; g < groupCount; ++g) {
        const QString folder = QStringLiteral("%1/g%2").arg(share).arg(g, 4, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        picture.fill(QColor::fromHsv(g % 360, 200, 200));
        const QString a = folder + QStringLiteral("/a.png");
        const QString b = folder + QStringLiteral("/b.png");
        picture.save(a);
        picture.save(b);
        store->addGroup(md5HexUpper(a), {a, b});
        if (g % 2 == 0)
            store->setSelected(md5HexUpper(a), {b});
    }
    return share;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WORKDIR [DELAY_MS]\n", argv[0]);
        return 2;
    }
    const int delay = argc >= 3 ? std::atoi(argv[2]) : 50;
    const QString share = writeShare(QString::fromLocal8Bit(argv[1]));
    StallingDisk::stall(share, StallingDisk::Mode::Slow, delay);
    StallingDisk::clearGuiThreadCalls();

    auto* form = new ResultForm(QString(), 20);
    form->resize(1280, 800);
    form->show();
    QElapsedTimer clock;
    clock.start();
    auto* sortBox = form->findChild<QComboBox*>(QStringLiteral("comboBox"));
    while (!sortBox->isEnabled() && clock.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    auto* list = form->findChild<TImageListView*>(QStringLiteral("listView"));
    auto* pane = form->findChild<TImageListView*>(QStringLiteral("iconView"));
    auto* groups = qobject_cast<TImageModel*>(list->model());
    StallProbe probe;

    // One group after another, as a user goes down the list.
    probe.start();
    for (int row = 0; row < 20 && row < groups->rowCount(); ++row) {
        list->selectionModel()->setCurrentIndex(groups->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect);
        settle(20);
    }
    report("choosing 20 groups one by one: gap", probe.stop(), "ms", 50);

    probe.start();
    list->selectionModel()->select(
        QItemSelection(groups->index(0, 0), groups->index(groups->rowCount() - 1, 0)),
        QItemSelectionModel::ClearAndSelect);
    settle(100);
    report("choosing all 1,000 groups: gap", probe.stop(), "ms", 50);

    form->findChild<QPushButton*>(QStringLiteral("btn_right_list"))->click();
    settle(100);
    probe.start();
    QScrollBar* bar = pane->verticalScrollBar();
    for (int step = 0; step < 40 && bar->value() < bar->maximum(); ++step) {
        bar->setValue(bar->value() + bar->pageStep());
        settle(20);
    }
    report("scrolling the detail view: gap", probe.stop(), "ms", 50);

    std::printf("%-40s %10lld calls\n", "GUI-thread file calls on the share",
                (long long)StallingDisk::guiThreadCalls().size());
    // The loading pool may still sit in slow reads: the process ends without waiting for them.
    std::fflush(stdout);
    std::_Exit(0);
}
