/*
 * Checks WindowPlacement's three placement functions against fixed areas and window sizes; the two
 * data-driven tests fetch rows defined by their _data methods and compare fit, position or
 * geometry.
 */
#include "TestMain.h"
#include "WindowPlacement.h"

class TestWindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void mainWindow_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QPoint>("position");
        // Expected positions centre the window and add the area origin: (1920-602)/2 = 659,
        // (1040-452)/2 = 294, and with a 40-pixel left panel 40 + (1880-602)/2 = 679.
        const QSize main(602, 452);
        QTest::newRow("full area") << QRect(0, 0, 1920, 1040) << main << true << QPoint(659, 294);
        QTest::newRow("panel on the left")
            << QRect(40, 0, 1880, 1040) << main << true << QPoint(679, 294);
        QTest::newRow("panel on top")
            << QRect(0, 32, 1920, 1048) << main << true << QPoint(659, 330);
        QTest::newRow("exact fit") << QRect(0, 0, 602, 452) << main << true << QPoint(0, 0);
        // A difference of 3 halves to 1, so centring rounds down.
        QTest::newRow("odd difference truncates")
            << QRect(0, 0, 605, 455) << main << true << QPoint(1, 1);
        // Failing either dimension alone gives no position.
        QTest::newRow("too small") << QRect(0, 0, 500, 400) << main << false << QPoint();
        QTest::newRow("too narrow only") << QRect(0, 0, 601, 1000) << main << false << QPoint();
        QTest::newRow("too low only") << QRect(0, 0, 1000, 451) << main << false << QPoint();
    }

    void mainWindow()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, window);
        QFETCH(bool, fits);
        QFETCH(QPoint, position);
        const auto placed = WindowPlacement::mainWindow(available, window);
        QCOMPARE(placed.has_value(), fits);
        // Only a fitting row is dereferenced, since an empty optional has no value.
        if (fits)
            QCOMPARE(*placed, position);
    }

    void resultWindow_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<QRect>("geometry");
        const QRect area(0, 0, 1920, 1040);
        // Centred at ((1920-1600)/2, (1040-900)/2) = (160, 70); the next rows show width 1800 or
        // height 940 maximising while height 930 does not.
        QTest::newRow("kept and centred")
            << area << QSize(1600, 900) << false << QRect(160, 70, 1600, 900);
        QTest::newRow("wide enough to maximise") << area << QSize(1800, 900) << true << area;
        QTest::newRow("high enough to maximise") << area << QSize(1000, 940) << true << area;
        QTest::newRow("just below the height limit")
            << area << QSize(1000, 930) << false << QRect(460, 55, 1000, 930);
        QTest::newRow("area beside a panel")
            << QRect(40, 0, 1880, 1040) << QSize(1000, 930) << false << QRect(480, 55, 1000, 930);
        // 40 + (1000-800)/2 = 140, so the area origin carries into the geometry.
        QTest::newRow("area below a panel")
            << QRect(0, 40, 1920, 1000) << QSize(1000, 800) << false << QRect(460, 140, 1000, 800);
    }

    void resultWindow()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, stored);
        QFETCH(bool, maximised);
        QFETCH(QRect, geometry);
        const WindowPlacement::Result placed = WindowPlacement::resultWindow(available, stored);
        // A maximised result is expected to take the whole available area as its geometry.
        QCOMPARE(placed.maximised, maximised);
        QCOMPARE(placed.geometry, geometry);
    }

    void preferencesWindow()
    {
        // Expected x is five pixels left of the centred 660, while y is centred: (1040-500)/2 =
        // 270.
        QCOMPARE(WindowPlacement::preferencesWindow(QRect(0, 0, 1920, 1040), QSize(600, 500)),
                 QPoint(655, 270));
        QCOMPARE(WindowPlacement::preferencesWindow(QRect(40, 20, 1880, 1020), QSize(600, 500)),
                 QPoint(675, 280));
    }
};

TESSARO_TEST_MAIN(TestWindowPlacement)
#include "tst_WindowPlacement.moc"
