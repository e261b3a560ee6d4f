/*
 * Tests for the general page, which turns the page's controls on and off through one master check
 * box and several gate check boxes, and keeps `page.preferences` in step with those controls. Each
 * test sets fields on `page.preferences`, calls `loadPreferences()` to push them into the
 * controls, then clicks or sets widgets and checks both the widgets and the copy. The tests also
 * show that loading writes back what the controls can show: values a control cannot hold come back
 * clamped or reset.
 */
#include "FindWidget.h"
#include "LKGeneralWidget.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

class TestGeneralWidget : public QObject
{
    Q_OBJECT
private:
    // Shorthand for `findWidget` on the page, typed as `T`, so the long test bodies stay readable.
    template <class T> static T* w(const QWidget& page, const char* name)
    {
        return findWidget<T>(&page, name);
    }

    // Every control but the master switch, each with the check box that also gates it.
    static QList<QPair<const char*, const char*>> gatedControls()
    {
        // A null gate means only `chkEnableSimilar` decides; a named gate must also be checked.
        // For example, `hsFeatures` is enabled only when both `chkEnableSimilar` and `chkFeatures`
        // are checked, while `chkFeatures` itself needs only the master switch.
        return {{"hsSimilarity", nullptr},
                {"rbSmart", nullptr},
                {"rbHistogram", nullptr},
                {"rbPhash", nullptr},
                {"chkFeatures", nullptr},
                {"hsFeatures", "chkFeatures"},
                {"chkImageType", nullptr},
                {"chkImageWH", nullptr},
                {"spinImageWH", "chkImageWH"},
                {"chkSelectedSimilar", nullptr},
                {"rbFollowDuplicateRules", "chkSelectedSimilar"},
                {"rbHighResolution", "chkSelectedSimilar"},
                {"rbLowResolution", "chkSelectedSimilar"},
                {"rbHighQuality", "chkSelectedSimilar"},
                {"rbLowQuality", "chkSelectedSimilar"}};
    }

    // Reads the check states from the widgets, not from the preferences, so it checks that enabled
    // states match the boxes however they were set. With the master checked and `chkImageWH`
    // unchecked, `spinImageWH` must be disabled and `chkImageWH` enabled.
    static void verifyEnabled(const QWidget& page)
    {
        const bool similar = w<QCheckBox>(page, "chkEnableSimilar")->isChecked();
        for (const auto& [name, gate] : gatedControls()) {
            const bool expected = similar && (!gate || w<QCheckBox>(page, gate)->isChecked());
            QVERIFY2(w<QWidget>(page, name)->isEnabled() == expected, name);
        }
    }

private slots:
    // The rows cover every gate open, every gate shut, and a mix where only the selection gate is
    // open, so gated and ungated controls differ.
    void enablingCascade_data()
    {
        QTest::addColumn<bool>("features");
        QTest::addColumn<bool>("imageSize");
        QTest::addColumn<bool>("selected");
        QTest::newRow("all gates open") << true << true << true;
        QTest::newRow("all gates shut") << false << false << false;
        QTest::newRow("only selection") << false << false << true;
    }

    // Runs through load, master off, master on, flipping each gate, then reloading with the search
    // off, and checks the enabled states after every step.
    void enablingCascade()
    {
        QFETCH(bool, features);
        QFETCH(bool, imageSize);
        QFETCH(bool, selected);
        LKGeneralWidget page;
        page.preferences.isAddFeatures = features;
        page.preferences.isImageSize = imageSize;
        page.preferences.selectedSimilar = selected;
        // The fields must be set before this call, because loading is what moves them into the
        // controls.
        page.loadPreferences();
        verifyEnabled(page);

        auto* similar = w<QCheckBox>(page, "chkEnableSimilar");
        // `click()` toggles the box the way a user would, so the page's handlers run and update
        // both the enabled states and `hasSimilar`.
        similar->click();
        QVERIFY(!page.preferences.hasSimilar);
        for (const auto& control : gatedControls())
            QVERIFY2(!w<QWidget>(page, control.first)->isEnabled(), control.first);

        // Turning the master back on must bring back the gate-dependent states, not enable
        // everything.
        similar->click();
        QVERIFY(page.preferences.hasSimilar);
        verifyEnabled(page);

        // Each gate flips its own controls and its value.
        w<QCheckBox>(page, "chkFeatures")->click();
        QCOMPARE(page.preferences.isAddFeatures, !features);
        w<QCheckBox>(page, "chkImageWH")->click();
        QCOMPARE(page.preferences.isImageSize, !imageSize);
        w<QCheckBox>(page, "chkSelectedSimilar")->click();
        QCOMPARE(page.preferences.selectedSimilar, !selected);
        verifyEnabled(page);

        // Loading a copy with the search off leaves everything off, whatever the gates say.
        page.preferences.hasSimilar = false;
        page.loadPreferences();
        // `verifyEnabled` reads `chkEnableSimilar` from the widget, so this also checks that
        // loading unchecked the master box.
        verifyEnabled(page);
    }

    // Every edit to a control must be written into the copy at once, and the two percent labels
    // must show the slider value followed by `%`.
    void controlsWriteTheCopy()
    {
        LKGeneralWidget page;
        w<QSlider>(page, "hsSimilarity")->setValue(63);
        QCOMPARE(page.preferences.similarityPercent(), 63);
        QCOMPARE(w<QLabel>(page, "lblSimilarity")->text(), QString("63%"));
        w<QSlider>(page, "hsFeatures")->setValue(21);
        QCOMPARE(page.preferences.featuresPercent(), 21);
        QCOMPARE(w<QLabel>(page, "lblSimilarity_2")->text(), QString("21%"));
        w<QSpinBox>(page, "spinImageWH")->setValue(9);
        QCOMPARE(page.preferences.imageMinSize, 9);
        w<QCheckBox>(page, "chkImageType")->click();
        QVERIFY(!page.preferences.isImageType);

        // `rbSmart` (0) comes last, so its value is checked only after another value was written;
        // a handler that never writes would fail here.
        const QList<QPair<const char*, int>> algorithms{
            {"rbHistogram", 1}, {"rbPhash", 2}, {"rbSmart", 0}};
        for (const auto& [name, value] : algorithms) {
            w<QRadioButton>(page, name)->click();
            QCOMPARE(int(page.preferences.algorithmHint), value);
        }
        // The selection buttons are gated by `chkSelectedSimilar`, so the copy turns it on and
        // reloads before they are clicked. The last rule, value 2, again differs from the one
        // before it.
        page.preferences.selectedSimilar = true;
        page.loadPreferences();
        const QList<QPair<const char*, int>> rules{{"rbHighResolution", 4},
                                                   {"rbLowResolution", 5},
                                                   {"rbHighQuality", 6},
                                                   {"rbLowQuality", 7},
                                                   {"rbFollowDuplicateRules", 2}};
        for (const auto& [name, value] : rules) {
            w<QRadioButton>(page, name)->click();
            QCOMPARE(int(page.preferences.selectionHint), value);
        }
    }

    // When `flip` is set, every boolean is inverted. The rows include the slider ends 0 and 100,
    // the smallest image size 1, and both quality rules.
    void loadThenRead_data()
    {
        QTest::addColumn<bool>("flip");
        QTest::addColumn<int>("similarity");
        QTest::addColumn<int>("features");
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<int>("imageMinSize");
        QTest::newRow("defaults") << false << 55 << 50 << 2 << 0 << 4;
        QTest::newRow("every value changed") << true << 90 << 20 << 7 << 2 << 10;
        QTest::newRow("range ends") << false << 0 << 60 << 4 << 1 << 1;
        QTest::newRow("quality rules") << true << 100 << 33 << 6 << 1 << 2;
    }

    void loadThenRead()
    {
        QFETCH(bool, flip);
        QFETCH(int, similarity);
        QFETCH(int, features);
        QFETCH(int, rule);
        QFETCH(int, algorithm);
        QFETCH(int, imageMinSize);
        LKGenernalPreferences wanted;
        wanted.hasSimilar = !flip;
        wanted.setSimilarityPercent(similarity);
        wanted.setFeaturesPercent(features);
        wanted.selectedSimilar = flip;
        wanted.scanPriority = LKGenernalPreferences::scanCustom;
        wanted.selectionHint = LKSelectionPreferences::LKSelectionHint(rule);
        wanted.algorithmHint = LKSelectionPreferences::LKAlgorithmsHint(algorithm);
        wanted.isAddFeatures = !flip;
        wanted.isImageType = !flip;
        wanted.isImageSize = flip;
        wanted.imageMinSize = imageMinSize;

        LKGeneralWidget page; // shows the defaults from construction
        // Only valid values are used, so the loop below checks that loading changed no property at
        // all.
        page.preferences.assignFrom(&wanted);
        page.loadPreferences();
        const QMetaObject* meta = wanted.metaObject();
        // Starting at `propertyOffset()` skips the properties inherited from base classes such as
        // `objectName`, so only the class's own properties are compared.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const char* name = meta->property(i).name();
            QVERIFY2(page.preferences.property(name) == wanted.property(name), name);
        }
        QCOMPARE(w<QSlider>(page, "hsSimilarity")->value(), similarity);
        QCOMPARE(w<QLabel>(page, "lblSimilarity")->text(), QString("%1%").arg(similarity));
        QCOMPARE(w<QSlider>(page, "hsFeatures")->value(), features);
        QCOMPARE(w<QSpinBox>(page, "spinImageWH")->value(), imageMinSize);
        QCOMPARE(w<QCheckBox>(page, "chkImageWH")->isChecked(), flip);
    }

    // A file can hold values no control offers: the copy takes what the page shows.
    void outOfRangeValuesFollowThePage()
    {
        // Worked case from the checks below: similarity 150 comes back as 100, features 5 as 20,
        // size 0 as 1, `NoSelected` as `autoSelect` with `rbFollowDuplicateRules` checked, and
        // algorithm 9 as `rbSmart`.
        LKGeneralWidget page;
        page.preferences.setSimilarityPercent(150);
        page.preferences.setFeaturesPercent(5);
        page.preferences.imageMinSize = 0;
        page.preferences.selectionHint = LKSelectionPreferences::NoSelected;
        page.preferences.algorithmHint = LKSelectionPreferences::LKAlgorithmsHint(9);
        // Loading alone must rewrite the copy; no control is touched after this call.
        page.loadPreferences();
        QCOMPARE(page.preferences.similarityPercent(), 100);
        QCOMPARE(page.preferences.featuresPercent(), 20);
        QCOMPARE(page.preferences.imageMinSize, 1);
        QCOMPARE(page.preferences.selectionHint, LKSelectionPreferences::autoSelect);
        QVERIFY(w<QRadioButton>(page, "rbFollowDuplicateRules")->isChecked());
        QCOMPARE(page.preferences.algorithmHint, LKSelectionPreferences::rbSmart);
    }
};

// The `.moc` include that follows is needed because the `Q_OBJECT` class is declared in this
// `.cpp` file.
TESSARO_TEST_MAIN(TestGeneralWidget)
#include "tst_LKGeneralWidget.moc"
