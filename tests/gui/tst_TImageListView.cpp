/*
 * Exercises TImageListView against a real TImageModel in a shown window, using mouse clicks, key
 * presses, sent wheel events and context-menu events. The Grid and GroupList fixtures build the
 * model first, then attach and show the view; Grid also sets the group headers once the window is
 * exposed. Tests check geometry from visualRect and indexAt, selection and check states, signals
 * through QSignalSpy, and thumbnail work through the model's task counters. The view's menuRunner
 * and groupRuleSelector hooks are replaced with lambdas, so a test picks a menu action and
 * supplies a rule's answer without a real popup. The date test clears and refills the TFileData
 * singleton, and the tooltip tests read the global QToolTip.
 */
#include "ImageItemBuilder.h"
#include "TFileData.h"
#include "TImageListView.h"
#include "TImageModel.h"
#include "TUtils.h"
#include "TestMain.h"
#include "WindowTexts.h"

#include <QAbstractItemModelTester>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

#include <sys/time.h>

#include <memory>

using Role = TImageModel::ItemRole;

// The real view over a real model, driven by mouse, keys and wheel, offscreen.
class TestImageListView : public QObject
{
    Q_OBJECT
private:
    // An image pane of groups with the given numbers of files, shown as the result window
    // shows it: grid mode, then the model, then the headers.
    struct Grid
    {
        // An icon-mode model with the image cache budget; the view is the widget under test and
        // reads rows from this model.
        TImageModel model{TImageModel::IconView, TImageModel::imageCacheBytes};
        TImageListView view;
        // Each header holds the group's key, its title, its first row and its row count, in that
        // order.
        QList<GroupHeader> headers;

        // Row numbers run on across groups, so counts {5, 3} give headers starting at rows 0 and
        // 5, and items on rows 0 to 7. Paths follow folder/g<group>_<index>.jpg, for example
        // /p/g1_2.jpg. The type argument goes into every item, and the group menu reads it.
        explicit Grid(const QList<int>& counts, QSize size = QSize(720, 400), int type = 1,
                      const QString& folder = "/p")
        {
            QList<ImageItem> items;
            int row = 0;
            for (int g = 0; g < counts.size(); ++g) {
                const QString key = QString("K%1").arg(g);
                headers.append({key, QString("group %1").arg(g), row, counts.at(g)});
                for (int i = 0; i < counts.at(g); ++i, ++row) {
                    ImageItem item;
                    item.key = key;
                    item.path = QString("%1/g%2_%3.jpg").arg(folder).arg(g).arg(i);
                    item.name = QFileInfo(item.path).fileName();
                    item.type = type;
                    items << item;
                }
            }
            model.setImageItems(items);
            // The view mode is set before the model. The group layout is set only after the window
            // is exposed, and processEvents lets the layout and the first paint finish before any
            // test reads geometry.
            view.setViewMode(TImageListView::IconView);
            view.setModel(&model);
            // With the scroll bar always shown, the viewport width stays the same whether or not
            // the content overflows, so the column count does not change as rows are added.
            view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            view.resize(size);
            view.show();
            // QVERIFY only returns from the function it is in and cannot stop a constructor, so a
            // view that never appears aborts the whole run instead.
            if (!QTest::qWaitForWindowExposed(&view))
                qFatal("view not shown");
            view.setGroupLayout(headers);
            QCoreApplication::processEvents();
        }

        QWidget* viewport() const { return view.viewport(); }
        QModelIndex at(int row) const { return model.index(row, 0); }
        // visualRect is in viewport coordinates, so this point can be passed straight to QTest
        // mouse calls on the viewport.
        QPoint centre(int row) const { return view.visualRect(at(row)).center(); }
        // Sorted so that comparisons do not depend on the order in which the selection model lists
        // its indexes.
        QList<int> selectedRows() const
        {
            QList<int> rows;
            for (const QModelIndex& index : view.selectionModel()->selectedIndexes())
                rows << index.row();
            std::sort(rows.begin(), rows.end());
            return rows;
        }
        // One character per row, in row order: '1' for checked and '0' for unchecked. Three rows
        // with only the middle one checked give "010".
        QString checks() const
        {
            QString out;
            for (int row = 0; row < model.rowCount(); ++row)
                out += at(row).data(Role::CheckedRole).toBool() ? '1' : '0';
            return out;
        }
        // Centre of a group's check box or menu button, in viewport coordinates.
        QPoint groupControl(int group, bool menuButton)
        {
            // headerRect is in content coordinates, so it is moved up by the scroll value to land
            // in the viewport. With a right edge at x = 700, the check box is clicked at 700 - 40
            // + 7 = 667 and the menu button at 700 - 80 + 15 = 635.
            const QRect h = view.groupLayouts().at(group).headerRect.translated(
                0, -view.verticalScrollBar()->value());
            const int x = menuButton ? h.right() - 80 + 15 : h.right() - 40 + 7;
            return QPoint(x, h.center().y());
        }
    };

    // A group list: one row per group, the compact mode.
    struct GroupList
    {
        // A list-mode model with the group cache budget. Each group is a single row that carries
        // two files.
        TImageModel model{TImageModel::ListView, TImageModel::groupCacheBytes};
        TImageListView view;

        explicit GroupList(int groups)
        {
            QList<GroupItem> items;
            for (int g = 0; g < groups; ++g) {
                GroupItem item;
                item.key = QString("K%1").arg(g);
                item.path = QString("/p/%1.jpg").arg(g);
                item.name = QString("%1.jpg").arg(g);
                item.files = {item.path, item.path + "x"};
                item.count = 2;
                item.type = 1;
                items << item;
            }
            model.appendGroups(items);
            view.setModel(&model);
            // 300 by 320 holds about five rows of 62 pixels, so 30 rows are enough to make the
            // view scroll.
            view.resize(300, 320);
            view.show();
            if (!QTest::qWaitForWindowExposed(&view))
                qFatal("view not shown");
            QCoreApplication::processEvents();
        }
    };

    // grab() renders the widget into a pixmap, so this reads what the widget paints, not what is
    // on the screen.
    static QRgb pixel(QWidget* widget, const QPoint& at)
    {
        return widget->grab().toImage().pixel(at);
    }

private slots:
    void initTestCase() { loadTranslations(1); }

    void compactRowsRoundTrip()
    {
        GroupList list(30);
        TImageListView& view = list.view;
        QCOMPARE(view.viewMode(), TImageListView::CompactView);
        // Compact rows are the full viewport width and 60 pixels high. Each takes 62 pixels: the
        // row plus a 2-pixel gap, below a 2-pixel top margin.
        QCOMPARE(view.itemSize(), QSize(view.viewport()->width(), 60));
        view.verticalScrollBar()->setValue(100);
        const int off = 100;
        for (int k : {2, 3, 4, 5, 6}) {
            const QRect r = view.visualRect(list.model.index(k, 0));
            // With the view scrolled by 100, row 3 runs from 2 + 186 - 100 = 88 to 61 + 186 - 100
            // = 147 in the viewport.
            QCOMPARE(r.top(), 2 + 62 * k - off);
            QCOMPARE(r.bottom(), 61 + 62 * k - off);
            QCOMPARE(r.left(), 2);
            // The 2-pixel gap under a row belongs to that row.
            for (int y = 62 * k + 2; y <= 62 * k + 63; ++y)
                QCOMPARE(view.indexAt(QPoint(10, y - off)).row(), k);
        }
        view.verticalScrollBar()->setValue(0);
        QCOMPARE(view.indexAt(QPoint(10, 0)).row(), 0); // the top margin
        QCOMPARE(view.indexAt(QPoint(10, 1)).row(), 0);
        // Scrolled to the bottom, a point 68 pixels below the last row's end hits no row.
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        QVERIFY(
            !view.indexAt(QPoint(10, 62 * 30 + 70 - view.verticalScrollBar()->value())).isValid());
        // The content height is 30 × 62 + 2 = 1862 pixels, and the range stops one viewport short
        // of that.
        QCOMPARE(view.verticalScrollBar()->maximum(), 62 * 30 + 2 - view.viewport()->height());
    }

    void modeChanges()
    {
        Grid grid({3});
        TImageListView& view = grid.view;
        // An icon-mode view starts with 160-pixel square cards.
        QCOMPARE(view.itemSize(), QSize(160, 160));
        view.setItemSize(200);
        view.setViewMode(TImageListView::IconView); // the same mode: nothing changes
        QCOMPARE(view.itemSize(), QSize(200, 200));
        view.setViewMode(TImageListView::DetailView);
        // Detail rows span the viewport width and are 300 high, whatever size was set in icon
        // mode.
        QCOMPARE(view.itemSize(), QSize(view.viewport()->width(), 300));
        view.setItemSize(120); // not in this mode
        QCOMPARE(view.itemSize(), QSize(view.viewport()->width(), 300));
        view.setViewMode(TImageListView::IconView);
        // Returning to icon mode gives 160 again; the 200 set earlier is not kept.
        QCOMPARE(view.itemSize(), QSize(160, 160));
    }

    void gridGeometry_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("width");
        // Four cards fit in each line. The empty third group checks that a header with no rows
        // breaks nothing.
        QTest::newRow("four a line") << QList<int>{5, 3, 0, 9} << 720;
        // Wide enough for five cards beside the scroll bar's strip, not on it.
        QTest::newRow("scroll bar strip") << QList<int>{12, 7} << 860;
        // At 150 pixels wide, not even one card fits, yet each card must still get a rectangle
        // that indexAt can find.
        QTest::newRow("narrower than a card") << QList<int>{2, 2} << 150;
    }

    void gridGeometry()
    {
        QFETCH(QList<int>, counts);
        QFETCH(int, width);
        Grid grid(counts, QSize(width, 400));
        TImageListView& view = grid.view;
        const int vpW = view.viewport()->width();
        int contentBottom = 0;
        // Scrolled by 37, every rect is in viewport coordinates. Adding 37 back gives content
        // coordinates for the scroll-range check below.
        view.verticalScrollBar()->setValue(37);
        for (int row = 0; row < grid.model.rowCount(); ++row) {
            const QRect r = view.visualRect(grid.at(row));
            QVERIFY(!r.isNull());
            // Cards stay inside the viewport. When the viewport is narrower than a card, the bound
            // is 171 instead.
            QVERIFY2(r.right() < std::max(vpW, 171),
                     qPrintable(QString("row %1 at %2").arg(row).arg(r.right())));
            QCOMPARE(view.indexAt(r.center()), grid.at(row));
            QCOMPARE(view.indexAt(r.topLeft()), grid.at(row));
            contentBottom = std::max(contentBottom, r.bottom() + 37);
        }
        // The row one past the last is an invalid index and gets an empty rect.
        QVERIFY(view.visualRect(grid.at(grid.model.rowCount())).isNull());
        // Headers answer no index.
        for (const GroupLayout& group : view.groupLayouts())
            QVERIFY(!view.indexAt(group.headerRect.center() - QPoint(0, 37)).isValid());
        QCOMPARE(view.verticalScrollBar()->pageStep(), view.viewport()->height());
        // The scroll range reaches at least as far as the lowest card. It may go further, for
        // example to take in trailing headers.
        QVERIFY(view.verticalScrollBar()->maximum() >= contentBottom - view.viewport()->height());
    }

    void scrollRangeFollowsNewHeaders()
    {
        Grid grid({4, 4, 4, 4, 4, 4});
        QScrollBar* bar = grid.view.verticalScrollBar();
        // 24 rows in six groups overflow a 400-pixel view.
        const int before = bar->maximum();
        QVERIFY(before > 0);
        // Rows removed one at a time, then the headers of what is left.
        grid.model.removeRows(4, 20);
        grid.view.setGroupLayout({grid.headers.first()});
        // Four rows under one header fit in the viewport, so there is nothing left to scroll.
        QCOMPARE(bar->maximum(), 0);
        grid.view.setGroupLayout({});
        QVERIFY(grid.view.groupLayouts().isEmpty());
    }

    void thumbnailsFollowScrollingAfterAPause()
    {
        Grid grid({40});
        // The test assumes the view's first QTimer child is its thumbnail delay timer.
        auto* timer = grid.view.findChild<QTimer*>();
        QVERIFY(timer && timer->isSingleShot());
        // Ten scroll changes inside one turn of the event loop: each change restarts the
        // single-shot timer, so loading waits until scrolling pauses for 150 ms.
        for (int v = 0; v < 10; ++v)
            grid.view.verticalScrollBar()->setValue(v * 20);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 150);
        const auto [first, last] = grid.view.visibleRowRange();
        QCOMPARE(first, 0);
        QVERIFY(last >= 4 && last < 40);
        // Called directly instead of waiting for the timer. It should start work for no more rows
        // than are visible.
        grid.view.requestVisibleThumbnails();
        QVERIFY(grid.model.runningTaskCount() > 0);
        QVERIFY(grid.model.runningTaskCount() <= last - first + 1);
        // Scrolled away: the rows that left the view lose their tasks.
        grid.view.verticalScrollBar()->setValue(grid.view.verticalScrollBar()->maximum());
        const auto [first2, last2] = grid.view.visibleRowRange();
        QCOMPARE(last2, 39);
        grid.view.requestVisibleThumbnails();
        QVERIFY(grid.model.runningTaskCount() <= last2 - first2 + 1);
    }

    // The cards on screen and a line either side are loaded, not the rest of their group, and
    // a short scroll over loaded cards loads nothing.
    void onlyCardsOnScreenAreLoaded()
    {
        Grid grid({3000});
        QScrollBar* bar = grid.view.verticalScrollBar();
        // The view is scrolled to the middle of 3000 rows, well away from the top that the first
        // paint loaded.
        bar->setValue(bar->maximum() / 2);
        const auto [first, last] = grid.view.visibleRowRange();
        const int columns = grid.view.columnCount();
        const int pitch = grid.view.itemSize().height() + 10;
        // Lines a viewport can cut into, and the margin line on either side.
        const int most = (grid.viewport()->height() / pitch + 4) * columns;
        QVERIFY2(first > 1000 && last - first + 1 <= most,
                 qPrintable(QString("rows %1 to %2").arg(first).arg(last)));
        // The top of the group, painted when the view was shown, is loading already.
        const qint64 shown = grid.model.startedTaskCount();
        grid.view.requestVisibleThumbnails();
        const qint64 started = grid.model.startedTaskCount();
        QVERIFY2(started > shown && started - shown <= last - first + 1,
                 qPrintable(QString("%1 then %2 tasks").arg(shown).arg(started)));
        // Once the loads finish, a repaint of the same rows finds them cached and starts nothing.
        QTRY_COMPARE(grid.model.runningTaskCount(), 0);
        grid.viewport()->repaint();
        QCOMPARE(grid.model.startedTaskCount(), started);

        // A 10-pixel scroll stays inside the margin lines that were already loaded, so neither a
        // request nor a paint starts a task.
        bar->setValue(bar->value() + 10);
        grid.view.requestVisibleThumbnails();
        grid.viewport()->repaint();
        QCOMPARE(grid.model.startedTaskCount(), started);
    }

    // A large screen of small cards: every card on it stays cached, so a still view asks for
    // nothing once its pictures are in.
    void stillViewOfManyCardsLoadsNothing()
    {
        Grid grid({2000}, QSize(3000, 2600));
        // 100-pixel cards in a 3000 by 2600 view put at least 600 cards on screen at once.
        grid.view.setItemSize(100);
        const auto [first, last] = grid.view.visibleRowRange();
        QVERIFY2(last - first + 1 >= 600, qPrintable(QString::number(last - first + 1)));
        grid.view.requestVisibleThumbnails();
        // Loading hundreds of thumbnails can take long, hence the 20-second limit.
        QTRY_COMPARE_WITH_TIMEOUT(grid.model.runningTaskCount(), 0, 20000);
        grid.viewport()->repaint();
        QTRY_COMPARE(grid.model.runningTaskCount(), 0);
        for (int row = first; row <= last; ++row)
            QVERIFY(grid.model.hasCachedPixmap(grid.at(row).data(Role::PathRole).toString()));
        const qint64 started = grid.model.startedTaskCount();
        // Repeated paints and requests over a still view, with events processed, must start no new
        // task.
        for (int turn = 0; turn < 3; ++turn) {
            grid.viewport()->repaint();
            grid.view.requestVisibleThumbnails();
            QCoreApplication::processEvents();
        }
        QCOMPARE(grid.model.runningTaskCount(), 0);
        QCOMPARE(grid.model.startedTaskCount(), started);
    }

    // The slider moved through several sizes: each file keeps one copy scaled to its box.
    void oneScaledCopyPerFile()
    {
        Grid grid({8}, QSize(720, 1300));
        // Cards at each size are loaded and painted, from largest to smallest.
        for (int side : {300, 250, 200, 160, 120}) {
            grid.view.setItemSize(side);
            grid.view.requestVisibleThumbnails();
            QTRY_COMPARE(grid.model.runningTaskCount(), 0);
            grid.viewport()->repaint();
        }
        QVERIFY(grid.view.scaledCacheBytes() > 0);
        // The bound is eight files, each at most 276 by 276 pixels at 4 bytes per pixel: 8 ×
        // 304,704 = 2,437,632 bytes. A copy kept for each size would go over it.
        QVERIFY2(grid.view.scaledCacheBytes() <= 8 * 276 * 276 * 4,
                 qPrintable(QString::number(grid.view.scaledCacheBytes())));
    }

    void emptyStatePicture()
    {
        Grid grid({});
        // The middle is taken in view coordinates, and subtracting the viewport's position
        // converts it to viewport coordinates.
        const QPoint middle(grid.view.width() / 2, grid.view.height() / 2);
        // With no rows, icon mode paints something other than white at the centre, while compact
        // mode leaves it plain white.
        QVERIFY(QColor(pixel(grid.viewport(), middle - grid.viewport()->pos())) !=
                QColor(Qt::white));
        grid.view.setViewMode(TImageListView::CompactView);
        QCOMPARE(QColor(pixel(grid.viewport(), middle - grid.viewport()->pos())),
                 QColor(Qt::white));
    }

    void selectedGroupRowColours()
    {
        GroupList list(3);
        list.view.selectionModel()->select(list.model.index(1, 0), QItemSelectionModel::Select);
        // Row 1 spans y 64 to 123, so y = 66 is inside the selected row, and y = 4 is in
        // unselected row 0.
        QCOMPARE(QColor(pixel(list.view.viewport(), QPoint(4, 66))), QColor("#3b99fc"));
        QCOMPARE(QColor(pixel(list.view.viewport(), QPoint(4, 4))), QColor(Qt::white));
    }

    void keys_data()
    {
        QTest::addColumn<int>("current"); // -1: none
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QList<int>>("selected");
        // Four columns, ten rows.
        QTest::newRow("none, Down") << -1 << int(Qt::Key_Down) << 0 << 3 << QList<int>{3};
        QTest::newRow("none, Shift+Down")
            << -1 << int(Qt::Key_Down) << int(Qt::ShiftModifier) << 3 << QList<int>{};
        QTest::newRow("Left") << 4 << int(Qt::Key_Left) << 0 << 3 << QList<int>{3};
        QTest::newRow("Right to the next line")
            << 3 << int(Qt::Key_Right) << 0 << 4 << QList<int>{4};
        QTest::newRow("Left on the first") << 0 << int(Qt::Key_Left) << 0 << 0 << QList<int>{0};
        QTest::newRow("Right on the last") << 9 << int(Qt::Key_Right) << 0 << 9 << QList<int>{9};
        QTest::newRow("Up on the first line") << 2 << int(Qt::Key_Up) << 0 << 2 << QList<int>{2};
        QTest::newRow("Down on the last line") << 8 << int(Qt::Key_Down) << 0 << 8 << QList<int>{8};
        QTest::newRow("Up") << 6 << int(Qt::Key_Up) << 0 << 2 << QList<int>{2};
        QTest::newRow("Shift+Up spans")
            << 6 << int(Qt::Key_Up) << int(Qt::ShiftModifier) << 2 << QList<int>{2, 3, 4, 5, 6};
        QTest::newRow("Ctrl+Down keeps the selection")
            << 1 << int(Qt::Key_Down) << int(Qt::ControlModifier) << 5 << QList<int>{1};
        // End is not handled, so the current row and the selection both stay on 5.
        QTest::newRow("End moves nothing") << 5 << int(Qt::Key_End) << 0 << 5 << QList<int>{5};
    }

    void keys()
    {
        QFETCH(int, current);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, expected);
        QFETCH(QList<int>, selected);
        Grid grid({10});
        QCOMPARE(grid.view.columnCount(), 4);
        // Row current is both selected and made current without a selection change, so Shift spans
        // start from it.
        if (current >= 0) {
            grid.view.selectionModel()->select(grid.at(current), QItemSelectionModel::Select);
            grid.view.selectionModel()->setCurrentIndex(grid.at(current),
                                                        QItemSelectionModel::NoUpdate);
        }
        QTest::keyClick(&grid.view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(grid.view.currentIndex().row(), expected);
        QCOMPARE(grid.selectedRows(), selected);
    }

    void selectAllIsOneRange()
    {
        Grid grid({6, 6});
        QTest::keyClick(&grid.view, Qt::Key_A, Qt::ControlModifier);
        // Select All over two groups must yield a single range covering rows 0 to 11, not one per
        // group.
        QCOMPARE(grid.view.selectionModel()->selection().size(), 1);
        QCOMPARE(grid.selectedRows().size(), 12);
    }

    void clicks_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("plain click") << QList<int>{1, 2} << 5 << 0 << QList<int>{5};
        QTest::newRow("Ctrl adds")
            << QList<int>{1} << 5 << int(Qt::ControlModifier) << QList<int>{1, 5};
        QTest::newRow("Ctrl removes")
            << QList<int>{1, 5} << 5 << int(Qt::ControlModifier) << QList<int>{1};
        QTest::newRow("Ctrl+Shift toggles")
            << QList<int>{1} << 5 << int(Qt::ControlModifier | Qt::ShiftModifier)
            << QList<int>{1, 5};
        // With nothing selected, there is no anchor, so Shift+click selects nothing even though
        // the row becomes current.
        QTest::newRow("Shift from nothing")
            << QList<int>{} << 5 << int(Qt::ShiftModifier) << QList<int>{};
        QTest::newRow("Shift spans")
            << QList<int>{2} << 5 << int(Qt::ShiftModifier) << QList<int>{2, 3, 4, 5};
    }

    void clicks()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, row);
        QFETCH(int, modifiers);
        QFETCH(QList<int>, after);
        Grid grid({8});
        for (int r : before)
            grid.view.selectionModel()->select(grid.at(r), QItemSelectionModel::Select);
        // The spies count the press and click signals from the single mouse click below.
        QSignalSpy clicked(&grid.view, &QAbstractItemView::clicked);
        QSignalSpy pressed(&grid.view, &QAbstractItemView::pressed);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers),
                          grid.centre(row));
        QCOMPARE(grid.selectedRows(), after);
        QCOMPARE(pressed.size(), 1);
        QCOMPARE(clicked.size(), 0); // a release always ends a band, never a click
        QCOMPARE(grid.view.currentIndex().row(), row);
        // clickedRow records only an unmodified click; any modifier leaves it at -1.
        QCOMPARE(grid.view.clickedRow(), modifiers ? -1 : row);
    }

    void bandSelectsWhatItCrosses()
    {
        Grid grid({8});
        const QRect first = grid.view.visualRect(grid.at(0));
        const QRect third = grid.view.visualRect(grid.at(2));
        // From the gap left of the first card across three cards.
        const QPoint start(first.left() - 5, first.top() + 20);
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(grid.viewport(), QPoint(third.left() + 10, third.top() + 40));
        QCOMPARE(grid.selectedRows(), QList<int>({0, 1, 2}));
        // The cards crossed are selected as one range, not three.
        QCOMPARE(grid.view.selectionModel()->selection().size(), 1);
        // Moving back shrinks the band, and cards it no longer crosses are deselected.
        QTest::mouseMove(grid.viewport(), QPoint(first.left() + 10, first.top() + 40));
        QCOMPARE(grid.selectedRows(), QList<int>({0}));
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, first.center());
        // After the release, mouse moves no longer change the selection.
        QTest::mouseMove(grid.viewport(), third.center());
        QCOMPARE(grid.selectedRows(), QList<int>({0}));
    }

    void itemCheckBoxes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("onBox");
        QTest::addColumn<QString>("checks");
        // Each data row gives a view mode, whether checking is enabled, whether the click lands on
        // the check box or the picture, and the expected check string for three rows.
        QTest::newRow("grid, on the box") << int(TImageListView::IconView) << true << true << "010";
        QTest::newRow("grid, disabled") << int(TImageListView::IconView) << false << true << "000";
        QTest::newRow("grid, on the picture")
            << int(TImageListView::IconView) << true << false << "000";
        QTest::newRow("details, on the box")
            << int(TImageListView::DetailView) << true << true << "010";
    }

    void itemCheckBoxes()
    {
        QFETCH(int, mode);
        QFETCH(bool, enabled);
        QFETCH(bool, onBox);
        QFETCH(QString, checks);
        Grid grid({3});
        grid.view.setViewMode(TImageListView::ViewMode(mode));
        grid.view.setCheckEnabled(enabled);
        QSignalSpy selected(&grid.model, &TImageModel::onItemSelectedChange);
        const QRect r = grid.view.visualRect(grid.at(1));
        // In icon mode, the box sits 17 pixels right of the card's left edge and 13 above its
        // bottom. In detail mode, it sits in the right half: for a 700-wide row, x = left + 2 +
        // 350 + 17 = left + 369, and 17 below the top.
        const QPoint box =
            mode == TImageListView::IconView
                ? QPoint(r.left() + 17, r.bottom() - 13)
                : QPoint(r.left() + 2 + (r.width() - r.width() / 2) + 17, r.top() + 17);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, onBox ? box : r.center());
        QCOMPARE(grid.checks(), checks);
        // A successful check sends one onItemSelectedChange, and its fifth argument is true.
        QCOMPARE(selected.size(), checks.contains('1') ? 1 : 0);
        if (!selected.isEmpty())
            QCOMPARE(selected.at(0).at(4).toBool(), true);
        // A click on the box checks the row without selecting it; a click on the picture selects
        // it.
        QCOMPARE(grid.selectedRows().isEmpty(), onBox);
    }

    // The group list has no check boxes: the same spot of a row selects it.
    void compactRowsHaveNoCheckBox()
    {
        GroupList list(3);
        // The same offset that hits a card's check box in icon mode.
        const QRect r = list.view.visualRect(list.model.index(1, 0));
        QTest::mouseClick(list.view.viewport(), Qt::LeftButton, {},
                          QPoint(r.left() + 17, r.bottom() - 13));
        QCOMPARE(list.view.selectionModel()->selectedIndexes().size(), 1);
        QCOMPARE(list.view.selectionModel()->selectedIndexes().first().row(), 1);
    }

    // A click checks or unchecks its group's rows in one batch: one change of rows and one
    // group signal, never a signal per file (a group of thousands would stall the window).
    void groupCheckBox()
    {
        Grid grid({3, 2});
        grid.view.setCheckEnabled(true);
        QSignalSpy single(&grid.model, &TImageModel::onItemSelectedChange);
        QSignalSpy batch(&grid.model, &TImageModel::groupChecksChanged);
        QSignalSpy changed(&grid.model, &QAbstractItemModel::dataChanged);
        // The group's paths, in row order, as the batch signal is expected to report them.
        const QStringList group0{"/p/g0_0.jpg", "/p/g0_1.jpg", "/p/g0_2.jpg"};
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.groupControl(0, false));
        QCOMPARE(grid.checks(), QString("11100"));
        QCOMPARE(batch.size(), 1);
        // The arguments are the group key, the files that became checked and the files that became
        // unchecked.
        QCOMPARE(batch.at(0), QList<QVariant>({"K0", group0, QStringList()}));
        // The three rows change in a single dataChanged, spanning rows 0 to 2.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 2);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.groupControl(0, false));
        QCOMPARE(grid.checks(), QString("00000"));
        // The second click unchecks the whole group, so the two file lists swap places.
        QCOMPARE(batch.at(1), QList<QVariant>({"K0", QStringList(), group0}));
        // Row 3 is checked on its own first; the spy is then cleared so that only signals from the
        // group click below are counted.
        grid.model.setItemChecked(grid.at(3), true, Role::CheckedRole, true);
        single.clear();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.groupControl(1, false));
        QCOMPARE(grid.checks(), QString("00011"));
        // Only row 4 changes, so it is the only newly checked file listed, and no per-file signal
        // is sent.
        QCOMPARE(batch.at(2), QList<QVariant>({"K1", QStringList{"/p/g1_1.jpg"}, QStringList()}));
        QCOMPARE(single.size(), 0);
        // With checking disabled, a click on the group box changes no rows and sends no signal.
        grid.view.setCheckEnabled(false);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.groupControl(1, false));
        QCOMPARE(grid.checks(), QString("00011"));
        QCOMPARE(batch.size(), 3);
    }

    // Headers laid out before a row left reach one row into the next group: the check box and
    // the rule answer of the first group still touch only rows of its own key.
    void staleHeaderKeepsToItsKey()
    {
        Grid grid({3, 2});
        grid.view.setCheckEnabled(true);
        // Removing row 1 leaves rows K0 K0 K1 K1. The first header still spans three rows, so its
        // third row now belongs to K1.
        grid.model.removeRows(1, 1); // rows K0 K0 K1 K1; the first header still spans three
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.groupControl(0, false));
        // Only rows 0 and 1 are checked; row 2 is skipped because its key is K1.
        QCOMPARE(grid.checks(), QString("1100"));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.groupControl(0, false));
        QCOMPARE(grid.checks(), QString("0000"));

        QStringList asked;
        // The answer also names a file from K1, which must be ignored.
        grid.view.groupRuleSelector = [&](const QStringList& files, int,
                                          const TImageListView::RuleAnswer& answer) {
            asked = files;
            answer({"/p/g0_2.jpg", "/p/g1_0.jpg"});
        };
        // Picks the first non-separator action whose data is 0, the first rule in the menu.
        grid.view.menuRunner = [](QMenu& menu, const QPoint&) -> QAction* {
            for (QAction* action : menu.actions())
                if (action->data().toInt() == 0 && !action->isSeparator())
                    return action;
            return nullptr;
        };
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.groupControl(0, true));
        // The selector is asked only for the two K0 files that remain; g0_1 was removed.
        QCOMPARE(asked, QStringList({"/p/g0_0.jpg", "/p/g0_2.jpg"}));
        // Of the answer, only g0_2 on row 1 is applied. The K1 file is not checked, and row 0 is
        // unchecked because the rule's answer replaces the group's checks.
        QCOMPARE(grid.checks(), QString("0100"));
    }

    void groupMenu_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("answer"); // the selector's answer, files by index
        QTest::addColumn<QString>("checks");
        QTest::addColumn<QString>("signal");
        // Choice is the data of the action to pick: -101 deletes, -100 ignores, and values from 0
        // up are rules. The answer lists indexes into the files asked about, with "-" standing for
        // an empty answer. Row 0 starts checked, so "100" means the checks were left alone.
        QTest::newRow("delete selected") << 1 << -101 << ""
                                         << "100"
                                         << "deleted";
        QTest::newRow("ignore group") << 1 << -100 << ""
                                      << "100"
                                      << "ignored";
        QTest::newRow("a rule") << 1 << 0 << "1"
                                << "010"
                                << "";
        QTest::newRow("an empty answer") << 1 << 2 << "-"
                                         << "100"
                                         << "";
        // Type 2 offers a different set of rules, and 999 matches no action, so the menu returns
        // nothing and nothing happens.
        QTest::newRow("no choice") << 2 << 999 << ""
                                   << "100"
                                   << "";
    }

    void groupMenu()
    {
        QFETCH(int, type);
        QFETCH(int, choice);
        QFETCH(QString, answer);
        QFETCH(QString, checks);
        QFETCH(QString, signal);
        Grid grid({3, 2}, QSize(720, 400), type);
        // Row 0 is checked first so that each case shows whether a menu choice keeps or replaces
        // existing checks.
        grid.model.setItemChecked(grid.at(0), true, Role::CheckedRole, false);
        QStringList offered;
        grid.view.menuRunner = [&](QMenu& menu, const QPoint&) -> QAction* {
            QAction* chosen = nullptr;
            for (QAction* action : menu.actions()) {
                if (!action->isSeparator())
                    offered << action->text();
                if (!action->isSeparator() && action->data().toInt() == choice)
                    chosen = action;
            }
            return chosen;
        };
        QStringList asked;
        int askedRule = -1;
        // The answer comes later, as from the work pool, once the group has been laid out
        // again: it still lands on the group's rows.
        TImageListView::RuleAnswer later;
        grid.view.groupRuleSelector = [&](const QStringList& files, int rule,
                                          const TImageListView::RuleAnswer& give) {
            asked = files;
            askedRule = rule;
            later = give;
        };
        QSignalSpy deleted(&grid.view, &TImageListView::groupDeleted);
        QSignalSpy ignored(&grid.view, &TImageListView::groupIgnore);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.groupControl(0, true));
        // The stored answer is run only after the headers are set again, standing in for a result
        // that arrives from other work once layout has changed.
        if (later) {
            QStringList result;
            for (const QString& i : answer.split(',', Qt::SkipEmptyParts))
                if (i != "-")
                    result << asked.at(i.toInt());
            grid.view.setGroupLayout(grid.headers);
            later(result);
        }

        // The high-quality rule is offered only for items of type 1.
        QCOMPARE(offered.contains("Select high-quality"), type == 1);
        QCOMPARE(offered.mid(0, 6),
                 QStringList({"Delete selected", "Ignore this group", "Select by Filename",
                              "Select by Priority", "Select Newest", "Select Oldest"}));
        QCOMPARE(grid.checks(), checks + "00");
        QCOMPARE(deleted.size(), signal == "deleted" ? 1 : 0);
        QCOMPARE(ignored.size(), signal == "ignored" ? 1 : 0);
        if (!signal.isEmpty()) {
            const QList<QVariant> args = signal == "deleted" ? deleted.at(0) : ignored.at(0);
            // Delete and ignore both report the group key, its first row (0) and its row count
            // (3).
            QCOMPARE(args, QList<QVariant>({"K0", 0, 3}));
        }
        if (!answer.isEmpty()) {
            QCOMPARE(askedRule, choice);
            QCOMPARE(asked, QStringList({"/p/g0_0.jpg", "/p/g0_1.jpg", "/p/g0_2.jpg"}));
        }
        // Using the group's menu button never selects a row.
        QVERIFY(grid.selectedRows().isEmpty());
    }

    void wheel_data()
    {
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<int>("value");
        // Scrolling starts at 500. One notch of 120 moves 170 pixels, the 160-pixel card plus its
        // 10-pixel gap, so down gives 670 and up gives 330.
        QTest::newRow("a notch down") << QList<int>{-120} << 670;
        QTest::newRow("a notch up") << QList<int>{120} << 330;
        // Half a notch does not move at all. The remainder is kept, so two halves add up to one
        // full notch, and eight steps of -15 make one notch down.
        QTest::newRow("half a notch") << QList<int>{60} << 500;
        // Touchpads send small steps: they add up.
        QTest::newRow("two halves") << QList<int>{60, 60} << 330;
        QTest::newRow("many small steps")
            << QList<int>{-15, -15, -15, -15, -15, -15, -15, -15} << 670;
    }

    void wheel()
    {
        QFETCH(QList<int>, deltas);
        QFETCH(int, value);
        Grid grid({60});
        grid.view.verticalScrollBar()->setValue(500);
        for (int delta : deltas) {
            // Sent straight to the viewport with a vertical angle delta and no pixel delta, so
            // only the angle steps drive the scroll.
            QWheelEvent event(QPointF(50, 50), grid.viewport()->mapToGlobal(QPointF(50, 50)),
                              QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(grid.viewport(), &event);
        }
        QCOMPARE(grid.view.verticalScrollBar()->value(), value);
    }

    void contextMenus()
    {
        Grid grid({3});
        // In cloud mode, the item menu offers ignore, preview and delete. Choosing delete sends
        // deletedClicked with the clicked index.
        grid.view.setCloudMode(true);
        QStringList offered;
        QString choose = "Delete this item";
        grid.view.menuRunner = [&](QMenu& menu, const QPoint&) -> QAction* {
            offered.clear();
            QAction* chosen = nullptr;
            for (QAction* action : menu.actions()) {
                offered << action->text();
                if (action->text() == choose)
                    chosen = action;
            }
            return chosen;
        };
        QSignalSpy deleted(&grid.view, &TImageListView::deletedClicked);
        QSignalSpy opened(&grid.view, &TImageListView::openClicked);
        QContextMenuEvent onItem(QContextMenuEvent::Mouse, grid.centre(1),
                                 grid.viewport()->mapToGlobal(grid.centre(1)));
        QCoreApplication::sendEvent(grid.viewport(), &onItem);
        QCOMPARE(offered,
                 QStringList({"Ignore this item", "Preview in Browser", "Delete this item"}));
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.at(0).at(0).toModelIndex(), grid.at(1));
        // Built once: a later mode change keeps the text.
        grid.view.setCloudMode(false);
        choose = "Preview in Browser";
        QCoreApplication::sendEvent(grid.viewport(), &onItem);
        QCOMPARE(offered.at(1), QString("Preview in Browser"));
        QCOMPARE(opened.size(), 1);

        GroupList list(3);
        bool ran = false;
        list.view.menuRunner = [&](QMenu&, const QPoint&) -> QAction* {
            ran = true;
            return nullptr;
        };
        QContextMenuEvent onRow(QContextMenuEvent::Mouse, QPoint(20, 20),
                                list.view.viewport()->mapToGlobal(QPoint(20, 20)));
        // A right click in the group list opens no menu, so the runner never runs.
        QCoreApplication::sendEvent(list.view.viewport(), &onRow);
        QVERIFY(!ran);
    }

    void detailDateSaysWhichTime_data()
    {
        QTest::addColumn<int>("cloudType");
        QTest::addColumn<QString>("given"); // the cloud drive's time; none for a local file
        QTest::addColumn<bool>("created");
        // cloudType 20 stands for a local file, which shows its modification time. Of the other
        // two types, one shows a created time and the other a modified time, both taken from the
        // given string.
        QTest::newRow("local file: changed") << 20 << "" << false;
        QTest::newRow("OneDrive: made") << 1 << "2020-05-01T10:00:00Z" << true;
        QTest::newRow("Dropbox: changed") << 2 << "2020-05-01T10:00:00Z" << false;
    }

    // The detail view names the time it shows, and for a local file shows the one the rules
    // weigh: its last change as the scan recorded it, though the file was made much later (a
    // copy that kept its time), and in the card's tip as well.
    void detailDateSaysWhichTime()
    {
        QFETCH(int, cloudType);
        QFETCH(QString, given);
        QFETCH(bool, created);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("made.jpg");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Changed long before it was made, as a copy that kept its time is.
        const timeval past[2] = {{978350400, 0}, {978350400, 0}};
        QVERIFY(utimes(QFile::encodeName(path).constData(), past) == 0);

        // The expected text uses the same formatter as the view: the drive's time when one is
        // given, otherwise the fixed modification time.
        const QString shown =
            formatDateTime(given.isEmpty() ? QDateTime::fromSecsSinceEpoch(978350400)
                                           : QDateTime::fromString(given, Qt::ISODate));

        // TFileData is shared by every test, so it is cleared before the group used here is
        // registered.
        TFileData::instance()->clear();
        TFileData::instance()->addGroup("K0", {path, "/elsewhere/made.jpg"});
        TImageModel model{TImageModel::IconView, TImageModel::imageCacheBytes};
        model.cloudType = cloudType;
        ImageItem item = ImageItemBuilder::build("K0", {path}, 0, 1, false, nullptr).first();
        item.date = given;
        model.setImageItems({item});
        TImageListView view;
        view.setViewMode(TImageListView::DetailView);
        view.setModel(&model);
        view.resize(720, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Detail mode needs a group layout before its row is painted; this one covers the single
        // row under key K0.
        view.setGroupLayout({{"K0", "group", 0, 1}});
        QCoreApplication::processEvents();

        // Only one caption may appear, and it must be followed by the expected time text.
        const QStringList texts = WindowTexts::painted(view.viewport());
        const QString caption = created ? "Date Created:" : "Date Modified:";
        const int at = int(texts.indexOf(caption));
        QVERIFY2(at >= 0, qPrintable(texts.join(" | ")));
        QVERIFY2(!texts.contains(created ? "Date Modified:" : "Date Created:"),
                 qPrintable(texts.join(" | ")));
        QVERIFY2(texts.contains(shown), qPrintable(shown + " in " + texts.join(" | ")));

        // Only the local-file case goes on to check the tooltip in icon mode.
        if (!given.isEmpty())
            return;
        view.setViewMode(TImageListView::IconView);
        view.setGroupLayout({{"K0", "group", 0, 1}});
        QCoreApplication::processEvents();
        const QPoint card = view.visualRect(model.index(0, 0)).center();
        // The card is clicked first and then hovered by one pixel, matching the steps in the
        // folder tooltip test below.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, card);
        QTest::mouseMove(view.viewport(), card + QPoint(1, 1));
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().contains(caption + " " + shown), qPrintable(QToolTip::text()));
        QToolTip::hideText();
    }

    void tooltipShowsTheFolderAsText()
    {
        // The folder name contains markup, which the tooltip must show as escaped text instead of
        // rendering it.
        Grid grid({3}, QSize(720, 400), 1, "/photos/<b>bold</b>");
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.centre(1));
        // The click records row 1 as the clicked row before the card is hovered.
        QCOMPARE(grid.view.clickedRow(), 1);
        QTest::mouseMove(grid.viewport(), grid.centre(1) + QPoint(1, 1));
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY(QToolTip::text().contains("&lt;b&gt;bold&lt;/b&gt;"));
        QVERIFY(!QToolTip::text().contains("<b>"));
        // Moving onto another card hides the tooltip.
        QTest::mouseMove(grid.viewport(), grid.centre(0));
        QTRY_VERIFY(!QToolTip::isVisible());
    }
};

TESSARO_TEST_MAIN(TestImageListView)
#include "tst_TImageListView.moc"
