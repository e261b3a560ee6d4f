/*
 * Tests CategoryDonut's slice values and its fill of a chart and a figures panel. Each test builds
 * a QChart and a Panel whose labels carry the object names fill writes to, then calls fill with a
 * category map, a file count and a total size. It then checks the chart's single pie series and
 * the label texts. The cases cover known and other category keys, zero sizes, an incomplete count
 * and repeated fills.
 */
#include "CategoryDonut.h"
#include "TConstants.h"
#include "TUtils.h"
#include "TestMain.h"

#include <QChart>
#include <QFrame>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>

#include <cmath>

class TestCategoryDonut : public QObject
{
    Q_OBJECT
private:
    // The figures panel as the overview page lays it out: every count and size label.
    struct Panel
    {
        QFrame frame;
        // A child of frame, so it is destroyed with the panel; fill receives it separately as the
        // donut's centre text.
        QLabel* center = new QLabel(&frame);
        Panel()
        {
            auto* layout = new QVBoxLayout(&frame);
            for (const char* stem :
                 {"all", "documents", "images", "musics", "videos", "folder", "others"}) {
                for (const char* kind : {"num", "size"}) {
                    // Every label starts with text that fill never writes, so a label fill skips
                    // would fail its comparison.
                    auto* label = new QLabel(QStringLiteral("Processing..."));
                    // Produces names such as lab_images_num and lab_all_size, two for each of the
                    // seven stems, fourteen in all.
                    label->setObjectName(QStringLiteral("lab_%1_%2").arg(stem, kind));
                    layout->addWidget(label);
                }
            }
        }
        QString text(const char* name) const
        {
            return frame.findChild<QLabel*>(QLatin1String(name))->text();
        }
    };

    // Returns null when the chart holds no series, more than one, or a non-pie one, so a fill that
    // added a series instead of replacing it fails here.
    static QPieSeries* onlySeries(QChart& chart)
    {
        if (chart.series().size() != 1)
            return nullptr;
        return qobject_cast<QPieSeries*>(chart.series().first());
    }

private slots:
    void sliceValue_data()
    {
        QTest::addColumn<qlonglong>("size");
        QTest::addColumn<qlonglong>("total");
        QTest::addColumn<float>("value");
        QTest::newRow("a quarter") << 50ll << 200ll << 25.0f;
        QTest::newRow("all of it") << 7ll << 7ll << 100.0f;
        // A zero total must give 0 rather than a quotient; the value is a percentage, as 50 of 200
        // giving 25 shows.
        QTest::newRow("every file empty") << 0ll << 0ll << 0.0f;
    }
    void sliceValue()
    {
        QFETCH(qlonglong, size);
        QFETCH(qlonglong, total);
        QFETCH(float, value);
        QCOMPARE(CategoryDonut::sliceValue(size, total), value);
    }

    void fillsSlicesAndLabelsOfKnownCategoriesOnly()
    {
        QChart chart;
        Panel panel;
        FileCategoryStatsMap map;
        map.insert(CategoryImage, {3000, 2});
        // The entries under keys 4 and 8 are expected to give no slice and no label of their own:
        // only the image entry appears below.
        map.insert(4, {10, 1});
        map.insert(8, {5, 1});
        // The file count 4 and total size 3015 are passed apart from the map, and they are what
        // the all labels and the centre show.
        CategoryDonut::fill(&chart, &panel.frame, panel.center, map, 4, 3015);

        QPieSeries* series = onlySeries(chart);
        QVERIFY(series);
        QCOMPARE(series->count(), 1);
        QCOMPARE(series->holeSize(), 0.45);
        QCOMPARE(series->slices().first()->label(), "Images  " + formatSize(3000));
        QCOMPARE(series->slices().first()->color(), QColor(91, 143, 230));
        QCOMPARE(panel.text("lab_images_num"), QStringLiteral("2"));
        QCOMPARE(panel.text("lab_images_size"), formatSize(3000));
        // A category absent from the map still has its labels written, with a count of 0.
        QCOMPARE(panel.text("lab_documents_num"), QStringLiteral("0"));
        // An empty category reads as any other size of nothing.
        QCOMPARE(panel.text("lab_others_size"), formatSize(0));
        QCOMPARE(panel.text("lab_all_num"), QStringLiteral("4"));
        QCOMPARE(panel.text("lab_all_size"), formatSize(3015));
        QCOMPARE(panel.center->text(), formatSize(3015));
        QVERIFY(!chart.legend()->isVisible());
    }

    void emptyFilesGiveZeroSlicesNotNaN()
    {
        QChart chart;
        Panel panel;
        FileCategoryStatsMap map;
        // Sizes of 0 with files counted: both slices must still exist, each with value 0.0.
        map.insert(CategoryImage, {0, 3});
        map.insert(CategoryDocument, {0, 2});
        CategoryDonut::fill(&chart, &panel.frame, panel.center, map, 5, 0);
        QPieSeries* series = onlySeries(chart);
        QVERIFY(series);
        QCOMPARE(series->count(), 2);
        for (QPieSlice* slice : series->slices())
            QCOMPARE(slice->value(), 0.0);
        // Counts are shown even when every size is zero.
        QCOMPARE(panel.text("lab_images_num"), QStringLiteral("3"));
    }

    // A count that did not end in time: what it did not count reads unknown, what it counted
    // stands, and no slice shows a share of a whole nobody knows.
    void incompleteCountSaysWhatIsUnknown()
    {
        QChart chart;
        Panel panel;
        FileCategoryStatsMap map;
        map.insert(CategoryImage, {3000, 2});
        // The third field false marks the folder entry as not fully counted, and fill's last
        // argument marks the whole count the same way.
        map.insert(CategoryFolder, {40, 4, false});
        CategoryDonut::fill(&chart, &panel.frame, panel.center, map, 6, 3040, false);
        QVERIFY(onlySeries(chart));
        // A series stays, but with no slices.
        QCOMPARE(onlySeries(chart)->count(), 0);
        QCOMPARE(panel.text("lab_images_num"), QStringLiteral("2"));
        QCOMPARE(panel.text("lab_images_size"), formatSize(3000));
        QCOMPARE(panel.text("lab_folder_num"), QStringLiteral("\u2013"));
        QCOMPARE(panel.text("lab_folder_size"), QStringLiteral("unknown"));
        QCOMPARE(panel.text("lab_all_num"), QStringLiteral("\u2013"));
        QCOMPARE(panel.text("lab_all_size"), QStringLiteral("unknown"));
        QCOMPARE(panel.center->text(), QStringLiteral("unknown"));
    }

    // Each refill replaces the donut; an empty result still shows one, without slices.
    void oneSeriesWhateverTheResult()
    {
        QChart chart;
        Panel panel;
        FileCategoryStatsMap map;
        map.insert(CategoryImage, {10, 1});
        map.insert(CategoryVideo, {20, 1});
        CategoryDonut::fill(&chart, &panel.frame, panel.center, map, 2, 30);
        // A second fill with the same map must still leave one series of two slices.
        CategoryDonut::fill(&chart, &panel.frame, panel.center, map, 2, 30);
        QVERIFY(onlySeries(chart));
        QCOMPARE(onlySeries(chart)->count(), 2);
        // An empty map with zero figures resets the labels too: the videos count written as 1
        // before now reads 0.
        CategoryDonut::fill(&chart, &panel.frame, panel.center, {}, 0, 0);
        QVERIFY(onlySeries(chart));
        QCOMPARE(onlySeries(chart)->count(), 0);
        QCOMPARE(panel.text("lab_videos_num"), QStringLiteral("0"));
    }
};

TESSARO_TEST_MAIN(TestCategoryDonut)
#include "tst_CategoryDonut.moc"
