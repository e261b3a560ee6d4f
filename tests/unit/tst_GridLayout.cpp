/*
 * Tests GridLayout, which places each group's header and cards from the group's first row and item
 * count, then answers hit tests, item rectangles and area visits. It also tests two static helpers
 * of TImageListView: the row range painted in the flat list, and the similarity badge text. The
 * expected numbers follow one pattern: a 30-pixel header, cards starting 10 pixels in and 40 below
 * the header top, a pitch of 170 for 160-pixel cards, and 10 pixels below a group's last line.
 */
#include "GridLayout.h"
#include "TImageListView.h"
#include "TestMain.h"

// The grouped grid and the flat row arithmetic as pure functions of their inputs.
class TestGridLayout : public QObject
{
    Q_OBJECT
private:
    // Builds headers with made-up keys and titles. Each group's first row is the sum of the counts
    // before it; for example, {5, 0, 3} starts the groups at rows 0, 5 and 5.
    static QList<GroupHeader> headers(const QList<int>& counts)
    {
        QList<GroupHeader> list;
        int row = 0;
        for (int i = 0; i < counts.size(); ++i) {
            list.append({QString("K%1").arg(i), QString("group %1").arg(i), row, counts.at(i)});
            row += counts.at(i);
        }
        return list;
    }

    // Lists each item's top-left corner as "x,y", joined by spaces.
    static QString xs(const GroupLayout& group)
    {
        QStringList out;
        for (const QRect& r : group.itemRects)
            out << QString("%1,%2").arg(r.x()).arg(r.y());
        return out.join(' ');
    }

private slots:
    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("firstGroup"); // x,y of each item of the first group
        QTest::addColumn<int>("secondHeaderTop");
        QTest::addColumn<int>("contentHeight");
        // At 800 wide four cards fit on a line and the fifth wraps to y 210. The two lines end at
        // 370, so the next header sits at 380, and the one-card group ends at 380 + 40 + 170 =
        // 590.
        QTest::newRow("800 wide, five cards")
            << 800 << QList<int>{5, 1} << 160 << "10,40 180,40 350,40 520,40 10,210" << 380
            << 380 + 40 + 170;
        // A fifth card would start at 690 and end at 850, one pixel past 849.
        QTest::newRow("849 still four a line")
            << 849 << QList<int>{5, 0} << 160 << "10,40 180,40 350,40 520,40 10,210" << 380 << 420;
        QTest::newRow("850 takes five")
            << 850 << QList<int>{5, 0} << 160 << "10,40 180,40 350,40 520,40 690,40" << 210 << 250;
        // A card wider than the view still takes a line of its own.
        QTest::newRow("narrower than a card")
            << 100 << QList<int>{3, 0} << 160 << "10,40 10,210 10,380" << 550 << 590;
        QTest::newRow("empty group takes 40") << 800 << QList<int>{0, 0} << 160 << "" << 40 << 80;
        QTest::newRow("full last line")
            << 800 << QList<int>{4, 0} << 160 << "10,40 180,40 350,40 520,40" << 210 << 250;
    }

    void layout()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, counts);
        QFETCH(int, side);
        QFETCH(QString, firstGroup);
        QFETCH(int, secondHeaderTop);
        QFETCH(int, contentHeight);
        GridLayout grid;
        grid.build(width, headers(counts), side, side);
        QCOMPARE(grid.groups().size(), counts.size());
        QCOMPARE(grid.groups().at(0).headerRect, QRect(0, 0, width, 30));
        QCOMPARE(xs(grid.groups().at(0)), firstGroup);
        QCOMPARE(grid.groups().at(1).headerRect.top(), secondHeaderTop);
        QCOMPARE(grid.contentHeight(), contentHeight);
    }

    void lookUps_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("onHeader");
        // Width 800, groups of 5, 0 and 3 cards of 160: headers at y 0, 380 and 420.
        QTest::newRow("first card") << QPoint(10, 40) << 0 << false;
        // QRect is inclusive, so a 160-pixel card at 10,40 ends at 169,199.
        QTest::newRow("last pixel of a card") << QPoint(169, 199) << 0 << false;
        QTest::newRow("gap between cards") << QPoint(175, 100) << -1 << false;
        QTest::newRow("gap under a line") << QPoint(100, 205) << -1 << false;
        QTest::newRow("second line") << QPoint(20, 215) << 4 << false;
        QTest::newRow("right of a short line") << QPoint(400, 300) << -1 << false;
        QTest::newRow("header") << QPoint(400, 10) << -1 << true;
        QTest::newRow("header edge") << QPoint(799, 29) << -1 << true;
        QTest::newRow("empty group's header") << QPoint(5, 390) << -1 << true;
        // The third header at 420 puts that group's line at 460. x 360 falls in its third card, so
        // the row is 5 + 0 + 2 = 7.
        QTest::newRow("third group") << QPoint(360, 470) << 7 << false;
        QTest::newRow("below everything") << QPoint(10, 5000) << -1 << false;
        QTest::newRow("left margin") << QPoint(5, 60) << -1 << false;
    }

    void lookUps()
    {
        QFETCH(QPoint, point);
        QFETCH(int, row);
        QFETCH(bool, onHeader);
        GridLayout grid;
        grid.build(800, headers({5, 0, 3}), 160, 160);
        bool header = false;
        QCOMPARE(grid.rowAt(point, &header), row);
        QCOMPARE(header, onHeader);
    }

    // Every item rectangle answers its own row, and every row finds its rectangle.
    void rowsAndRectanglesAgree()
    {
        GridLayout grid;
        grid.build(1000, headers({3, 0, 0, 7, 1, 12}), 150, 150);
        int row = 0;
        for (const GroupLayout& group : grid.groups())
            for (const QRect& rect : group.itemRects) {
                QCOMPARE(grid.itemRect(row), rect);
                QCOMPARE(grid.rowAt(rect.center()), row);
                QCOMPARE(grid.rowAt(rect.topLeft()), row);
                QCOMPARE(grid.rowAt(rect.bottomRight()), row);
                ++row;
            }
        // The row one past the end and row -1 both give a null rectangle.
        QVERIFY(grid.itemRect(row).isNull());
        QVERIFY(grid.itemRect(-1).isNull());

        // The visit of an area gives exactly the rows whose rectangles meet it.
        const QRect area(100, 300, 500, 260);
        QList<int> visited;
        // The second argument is passed as null. The callback receives rows in ascending order,
        // and they are matched against a brute-force intersection scan.
        grid.visit(area, nullptr, [&](int r, const QRect&) { visited << r; });
        QList<int> expected;
        for (int r = 0; r < row; ++r)
            if (grid.itemRect(r).intersects(area))
                expected << r;
        QCOMPARE(visited, expected);
    }

    void flatRows_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // Rows of 60 + 2 in a 310-pixel viewport: five whole pitches, two more for the edges.
        QTest::newRow("top") << 0 << 100 << 0 << 7;
        // The pitch is 60 + 2 = 62, so 620 / 62 = 10 is the first row, and the last is seven rows
        // further.
        QTest::newRow("scrolled") << 620 << 100 << 10 << 17;
        // 6000 / 62 rounds down to 96, and 96 + 7 is clamped to the row count, 100.
        QTest::newRow("end") << 6000 << 100 << 96 << 100;
        QTest::newRow("few rows") << 0 << 3 << 0 << 3;
    }

    void flatRows()
    {
        QFETCH(int, offset);
        QFETCH(int, rowCount);
        QFETCH(int, first);
        QFETCH(int, last);
        const auto range = TImageListView::flatRowRange(offset, 310, 60, 2, 1, rowCount);
        QCOMPARE(range.first, first);
        QCOMPARE(range.second, last);
    }

    void badgeText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("similar");
        QTest::addColumn<int>("similarity");
        QTest::addColumn<bool>("thumbnail");
        QTest::addColumn<QString>("text");
        // An exact duplicate shows 100% whatever the similarity value, and only a similar image
        // shows its own percentage. Other types, or a missing thumbnail, show nothing.
        QTest::newRow("exact duplicate") << 1 << false << 87 << true << "100%";
        QTest::newRow("similar image") << 1 << true << 87 << true << "87%";
        QTest::newRow("not an image") << 2 << true << 87 << true << "";
        QTest::newRow("still loading") << 1 << true << 87 << false << "";
    }

    void badgeText()
    {
        QFETCH(int, type);
        QFETCH(bool, similar);
        QFETCH(int, similarity);
        QFETCH(bool, thumbnail);
        QFETCH(QString, text);
        QCOMPARE(TImageListView::similarityBadgeText(type, similar, similarity, thumbnail), text);
    }
};

TESSARO_TEST_MAIN(TestGridLayout)
#include "tst_GridLayout.moc"
