/*
 * Checks the FlatUI singleton and the style sheets it writes onto Qt widgets. The first slot has
 * eight threads ask for the instance at once and stores the shared pointer in flat, which every
 * later slot uses. Each style call takes border, background or fill colours and sets a complete
 * sheet on the widget. The slots compare whole sheets, or their fixed beginnings and ends.
 */
#include "FlatUI.h"
#include "TestMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QSpinBox>

#include <latch>
#include <thread>
#include <vector>

class TestFlatUI : public QObject
{
    Q_OBJECT
private:
    // Set by instanceIsShared and read by every later slot.
    FlatUI* flat = nullptr;

private slots:
    // Runs first, so the threads race to make the instance.
    void instanceIsShared()
    {
        constexpr int threads = 8;
        // Every thread blocks in arrive_and_wait until all eight have arrived, so their instance()
        // calls start as close together as possible.
        std::latch go(threads);
        // Each thread writes only its own slot, and the joins happen before the reads.
        std::vector<FlatUI*> seen(threads, nullptr);
        std::vector<std::thread> workers;
        for (int i = 0; i < threads; ++i)
            workers.emplace_back([&go, &seen, i] {
                go.arrive_and_wait();
                seen[i] = FlatUI::instance();
            });
        for (std::thread& worker : workers)
            worker.join();
        flat = FlatUI::instance();
        for (FlatUI* each : seen)
            QCOMPARE(each, flat);
        QVERIFY(flat->parent() == nullptr);
    }

    void lineEdit()
    {
        QLineEdit edit;
        // The first colour goes to the resting border, the second to the focus border.
        flat->styleLineEdit(&edit, "#DCE4EC", "#3498DB");
        QCOMPARE(
            edit.styleSheet(),
            QString("QLineEdit{border-style:none;padding:3px;border-radius:5px;border:1px solid "
                    "#DCE4EC;background-color: rgb(255, 255, 255);color: black;}"
                    "QLineEdit:focus{border:1px solid #3498DB;}"));
    }

    void spinBoxUsesWidthInBothRules()
    {
        QSpinBox spin;
        flat->styleSpinBox(&spin, "#DCE4EC", "#3498DB");
        const QString sheet = spin.styleSheet();
        QVERIFY(sheet.startsWith("QSpinBox { border-style: none; padding: 3px; border-radius: 5px; "
                                 "border: 1px solid #DCE4EC; background: transparent;}"));
        QVERIFY(sheet.contains("QSpinBox:focus { border: 1px solid #3498DB;}"));
        QVERIFY(!sheet.contains('%'));
        QVERIFY(sheet.endsWith("QSpinBox::down-arrow { width: 12px; height: 12px;}"));
    }

    void comboBoxKeepsArrowRule()
    {
        QComboBox combo;
        flat->styleComboBox(&combo, "#DCE4EC", "#3498DB");
        const QString sheet = combo.styleSheet();
        QVERIFY(sheet.startsWith("QComboBox{border-style:none;padding:3px;border-radius:5px;"
                                 "border:1px solid #DCE4EC;"));
        // The focus rule follows the base rule's closing brace directly, and the drop-down rule
        // follows it.
        QVERIFY(
            sheet.contains("}QComboBox:focus{border:1px solid #3498DB;}QComboBox::drop-down { "));
        QVERIFY(sheet.contains("border-left-style: solid;  border-top-right-radius: 5px;"));
        QVERIFY(sheet.endsWith(
            "QComboBox::down-arrow { image: url(:/resource/down_arrow);width:10px;heiht:6px}"));
    }

    void progressChunkGetsColourAndRadius()
    {
        QProgressBar bar;
        flat->styleProgressBar(&bar, "#E8EDF2", "#3b99fc");
        QCOMPARE(
            bar.styleSheet(),
            QString("QProgressBar{font:10pt;background:#E8EDF2;max-height:15px;border-radius:3px;"
                    "text-align:center;border:none;}"
                    "QProgressBar:chunk{border-radius:3px;background-color:#3b99fc;}"));
    }

    void sliderSwapsPagesWhenVertical()
    {
        QSlider slider;
        // The colours are for the groove, the filled part and the handle, in that order.
        flat->styleSlider(&slider, "#d0d0d0", "#00ff00", "#0000ff");
        const QString sheet = slider.styleSheet();
        // Horizontally the add-page takes the groove colour and the sub-page takes the fill.
        // Vertically the two swap, so the fill sits on the add-page.
        QVERIFY(sheet.startsWith(
            "QSlider::groove:horizontal{background:#d0d0d0;height:6px;border-radius:3px;}"
            "QSlider::add-page:horizontal{background:#d0d0d0;height:6px;border-radius:3px;}"
            "QSlider::sub-page:horizontal{background:#00ff00;height:6px;border-radius:3px;}"
            "QSlider::handle:horizontal{width:10px;margin-top:-2px;margin-bottom:-2px;"
            "border-radius:5px;background:qradialgradient(spread:pad,cx:0.5,cy:0.5,radius:0.5,"
            "fx:0.5,fy:0.5,stop:0.6 #FFFFFF,stop:0.8 #0000ff);}"));
        QVERIFY(sheet.endsWith(
            "QSlider::groove:vertical{width:6px;border-radius:3px;background:#d0d0d0;}"
            "QSlider::add-page:vertical{width:6px;border-radius:3px;background:#00ff00;}"
            "QSlider::sub-page:vertical{width:6px;border-radius:3px;background:#d0d0d0;}"
            "QSlider::handle:vertical{height:11px;margin-left:-2px;margin-right:-2px;"
            "border-radius:5px;background:qradialgradient(spread:pad,cx:0.5,cy:0.5,radius:0.5,"
            "fx:0.5,fy:0.5,stop:0.6 #FFFFFF,stop:0.8 #0000ff);}"));
    }

    // A second call must replace the widget's sheet, whether hand-set or its own earlier result,
    // rather than append to it; only one "QLineEdit{" rule is left.
    void secondCallReplacesSheet()
    {
        QLineEdit edit;
        edit.setStyleSheet("QLineEdit{color:red;}");
        flat->styleLineEdit(&edit, "#111111", "#222222");
        flat->styleLineEdit(&edit, "#333333", "#444444");
        const QString sheet = edit.styleSheet();
        QVERIFY(!sheet.contains("red"));
        QVERIFY(!sheet.contains("#111111"));
        QVERIFY(!sheet.contains("#222222"));
        QCOMPARE(sheet.count("QLineEdit{"), 1);
        QVERIFY(sheet.contains("#333333") && sheet.contains("#444444"));
    }
};

TESSARO_TEST_MAIN(TestFlatUI)
#include "tst_FlatUI.moc"
