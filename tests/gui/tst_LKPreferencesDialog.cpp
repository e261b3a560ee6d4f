/*
 * Tests the preferences dialog with its three pages against the shared LKPreferences object and
 * the file it saves to. init saves default values before each test. fill then copies the live
 * values into each page's own preferences copy and loads them into the controls. Each test clicks
 * controls and then OK, Cancel or Default, and compares both the live object and a fresh
 * LKPreferences read from live->path. DialogScript records every message box the code asks for, so
 * refusals are checked by kind, title and text. fitsTheScreen lays the dialog out in every known
 * language and checks that nothing is cut off or out of reach.
 */
#include "AppGlobals.h"
#include "DialogScript.h"
#include "FindWidget.h"
#include "LKPreferences.h"
#include "LKPreferencesDialog.h"
#include "LanguageTable.h"
#include "TControlUI.h"
#include "TUtils.h"
#include "TestMain.h"
#include "WindowTexts.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

class TestPreferencesDialog : public QObject
{
    Q_OBJECT
private:
    // The process-wide preferences object. Tests set its fields directly and compare them with a
    // copy loaded from its file.
    LKPreferences* live = nullptr;

    // Finds a child of parent by object name, so the controls are reached by their form names.
    template <class T> static T* w(const QWidget& parent, const char* name)
    {
        return findWidget<T>(&parent, name);
    }

    // What the main window does before it shows the window.
    void fill(LKPreferencesDialog& dialog)
    {
        // Each page edits only its own preferences copy, so the live values stay as they are until
        // OK or Default succeeds. The general page takes its copy through assignFrom, and the
        // other two through copyFrom. loadPreferences pushes the copy into the controls, so it has
        // to run after the copy or the controls would show stale values.
        dialog.generalWidget.preferences.assignFrom(live->general);
        dialog.generalWidget.loadPreferences();
        dialog.ignoreListWidget.preferences.copyFrom(live->ignoreList);
        dialog.ignoreListWidget.loadPreferences();
        dialog.selectionWidget.preferences.copyFrom(live->selection);
        dialog.selectionWidget.loadPreferences();
    }

    // Returns the saved bytes, or an empty array when the file cannot be opened. The refusal tests
    // compare it before and after to prove nothing was written.
    QByteArray storedFile() const
    {
        QFile file(live->path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        // English translations are installed so the titles and box texts below compare as English
        // strings.
        live = LKPreferences::instance();
        QVERIFY(live);
        loadTranslations(LanguageTable::english);
        QApplication::installTranslator(&appTranslator);
        QApplication::installTranslator(&qtTranslator);
    }

    // Puts default-constructed values into the live object and saves them, so each test starts
    // from the same values and the same file. The two folders and deleteException are cleared
    // separately after the copy.
    void init()
    {
        const LKGenernalPreferences general;
        const LKIgnoreListPreferences ignoreList;
        const LKSelectionPreferences selection;
        live->setGeneral(&general);
        live->ignoreList->copyFrom(&ignoreList);
        live->ignoreList->OpenFolder.clear();
        live->ignoreList->SaveFolder.clear();
        live->ignoreList->deleteException = 0;
        live->selection->copyFrom(&selection);
        // Saving here gives storedFile a file to read in every test.
        QVERIFY(live->save());
    }

    void tabsAndTitles()
    {
        LKPreferencesDialog dialog;
        auto* tabs = w<QTabWidget>(dialog, "tabPreference");
        QCOMPARE(dialog.windowTitle(), QString("Settings"));
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->currentIndex(), 0);
        // The tab titles do not follow the member names. "General" holds ignoreListWidget,
        // "Duplicate files" holds selectionWidget, and "Similar images" holds generalWidget.
        const QList<QPair<QString, QWidget*>> expected{{"General", &dialog.ignoreListWidget},
                                                       {"Duplicate files", &dialog.selectionWidget},
                                                       {"Similar images", &dialog.generalWidget}};
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(tabs->tabText(i), expected[i].first);
            QVERIFY(tabs->widget(i)->isAncestorOf(expected[i].second));
        }
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
        // Wide enough for every line of every page in the desktop's font.
        QVERIFY(dialog.width() >= dialog.layout()->minimumSize().width());
        // A floor of 560 px in width, on top of the layout's own minimum.
        QVERIFY(dialog.width() >= 560);

        // retranslate emits retranslateSignal exactly once and puts back the dialog's own title.
        QSignalSpy spy(&dialog, &LKPreferencesDialog::retranslateSignal);
        dialog.retranslate();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(dialog.windowTitle(), QString("Settings")); // not the form's own "Setting"
        QCOMPARE(tabs->tabText(0), QString("General"));
    }

    void okStoresTheCopies()
    {
        // These two are set only on the live object. The page copy cleared below must not
        // overwrite them on OK.
        live->ignoreList->OpenFolder = "/opened";
        live->ignoreList->SaveFolder = "/saved.tesproj";
        DialogScript script;
        LKPreferencesDialog dialog;
        fill(dialog);
        dialog.show();

        w<QSpinBox>(dialog.ignoreListWidget, "sbMinimumFileSize")->setValue(10);
        w<QSpinBox>(dialog.ignoreListWidget, "sbMaximumFileSize")->setValue(20);
        w<QRadioButton>(dialog.ignoreListWidget, "rbRemovePermanently")->click();
        w<QRadioButton>(dialog.selectionWidget, "rbFileName")->click();
        w<QCheckBox>(dialog.selectionWidget, "chkScanDupDir")->click();
        w<QCheckBox>(dialog.generalWidget, "chkEnableSimilar")->click();
        // Only the main window changes these; the page copy knows nothing of them.
        dialog.ignoreListWidget.preferences.OpenFolder.clear();
        // MinFileSize is still at its default of 0 here, so the page edits have not reached the
        // live object yet.
        QVERIFY(live->ignoreList->MinFileSize == 0); // nothing reaches the live values early

        // OK with valid sizes shows no box, closes the dialog, writes the copies to the live
        // object and saves it.
        w<QPushButton>(dialog, "btnOK")->click();
        QVERIFY(script.boxes().isEmpty());
        QVERIFY(!dialog.isVisible());

        // A fresh object read from the same path. The loop checks that the live values and the
        // stored values agree field by field.
        const LKPreferences stored(live->path);
        for (const LKPreferences* p : {static_cast<const LKPreferences*>(live), &stored}) {
            QCOMPARE(p->ignoreList->MinFileSize, 10ull);
            QCOMPARE(p->ignoreList->MaxFileSize, 20ull);
            QCOMPARE(p->ignoreList->RemovealMethod, LKIgnoreListPreferences::removePermanently);
            QCOMPARE(p->ignoreList->OpenFolder, QString("/opened"));
            QCOMPARE(p->ignoreList->SaveFolder, QString("/saved.tesproj"));
            QCOMPARE(p->selection->scanMethod, LKSelectionPreferences::scanName);
            QVERIFY(p->selection->scanDupDirectory);
            // The enable-similar box starts checked by default, so the single click turns
            // hasSimilar off.
            QVERIFY(!p->general->hasSimilar);
        }
    }

    // A minimum above the maximum (2048 against 2) refuses the whole OK. No page is applied,
    // including the general page whose check box was also clicked.
    void okRefusedOnBadSizes()
    {
        DialogScript script;
        LKPreferencesDialog dialog;
        fill(dialog);
        dialog.show();
        const QByteArray before = storedFile();
        w<QSpinBox>(dialog.ignoreListWidget, "sbMinimumFileSize")->setValue(2048);
        w<QSpinBox>(dialog.ignoreListWidget, "sbMaximumFileSize")->setValue(2);
        w<QCheckBox>(dialog.generalWidget, "chkEnableSimilar")->click();

        w<QPushButton>(dialog, "btnOK")->click();
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().first().text,
                 QString("The maximum file size cannot be less than the minimum file size."));
        QVERIFY(dialog.isVisible());
        // 100000 is the default maximum, which init stored.
        QCOMPARE(live->ignoreList->MaxFileSize, 100000ull);
        QVERIFY(live->general->hasSimilar);
        QCOMPARE(storedFile(), before);
    }

    // A paused scan counts as a running one, and Default is refused the same way as OK.
    void refusedWhileScanning_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("status");
        QTest::newRow("OK, scanning") << "btnOK" << int(TControlUI::Starting);
        QTest::newRow("OK, paused") << "btnOK" << int(TControlUI::Paused);
        QTest::newRow("Default, scanning") << "btnDefault" << int(TControlUI::Starting);
    }

    void refusedWhileScanning()
    {
        QFETCH(QString, button);
        QFETCH(int, status);
        // Stored as true first, so the click below turns the page copy to false, away from the
        // live value.
        live->selection->scanDupDirectory = true;
        QVERIFY(live->save());
        DialogScript script;
        LKPreferencesDialog dialog;
        fill(dialog);
        dialog.show();
        const QByteArray before = storedFile();
        w<QRadioButton>(dialog.selectionWidget, "rbFileName")->click();
        w<QCheckBox>(dialog.selectionWidget, "chkScanDupDir")->click();

        TControlUI* controller = TControlUI::instance();
        // The status lives on the controller singleton. It is put back to Stoped right after the
        // click so the final OK here, and the later tests, are not refused.
        controller->threadStatus = TControlUI::ThreadStatus(status);
        w<QPushButton>(dialog, qPrintable(button))->click();
        controller->threadStatus = TControlUI::Stoped;

        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().first().kind, QString("information"));
        QCOMPARE(script.boxes().first().title, QString("Note"));
        QCOMPARE(
            script.boxes().first().text,
            QString("You cannot change settings of preferences while the scan is in progress."));
        QVERIFY(dialog.isVisible());
        QCOMPARE(live->selection->scanMethod, LKSelectionPreferences::scanContent);
        QVERIFY(live->selection->scanDupDirectory);
        // The refusal writes nothing: the live fields and the file bytes are unchanged.
        QCOMPARE(storedFile(), before);
        // The page keeps the user's edits for a later OK.
        QCOMPARE(dialog.selectionWidget.preferences.scanMethod, LKSelectionPreferences::scanName);

        // Once no scan is running, the same dialog applies the edits it kept.
        w<QPushButton>(dialog, "btnOK")->click();
        QCOMPARE(live->selection->scanMethod, LKSelectionPreferences::scanName);
        QVERIFY(!dialog.isVisible());
    }

    // Cancel closes the dialog without applying the page copy.
    void cancelKeepsTheLiveValues()
    {
        LKPreferencesDialog dialog;
        fill(dialog);
        dialog.show();
        w<QRadioButton>(dialog.selectionWidget, "rbAllFileContent")->click();
        w<QPushButton>(dialog, "btnCancel")->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(live->selection->scanMethod, LKSelectionPreferences::scanContent);
        // The copy keeps its edit until the main window fills the page again.
        QCOMPARE(dialog.selectionWidget.preferences.scanMethod,
                 LKSelectionPreferences::scanAllContent);
    }

    void defaultResetsAndSaves()
    {
        // Every field is moved away from its default. The checks below then show which fields
        // Default resets and which it keeps.
        live->selection->scanMethod = LKSelectionPreferences::scanName;
        live->selection->selectDuplicate = LKSelectionPreferences::selectPriority;
        live->selection->scanDupDirectory = true;
        live->selection->mapPriority = {{"/p", 4}};
        live->ignoreList->IgnorePathFile = {"/skip"};
        live->ignoreList->OnlyFileType = {"jpg"};
        live->ignoreList->TrashFolder = "/bin";
        live->ignoreList->RemovealMethod = LKIgnoreListPreferences::moveToFolder;
        live->ignoreList->MaxFileSize = 5;
        live->ignoreList->HideSystemFile = false;
        live->general->setSimilarityPercent(80);
        live->general->algorithmHint = LKSelectionPreferences::rbPhash;
        live->general->hasSimilar = false;
        LKPreferencesDialog dialog;
        fill(dialog);
        dialog.show();

        // Default resets, applies and saves at once, and leaves the dialog open.
        w<QPushButton>(dialog, "btnDefault")->click();
        QVERIFY(dialog.isVisible());

        const LKPreferences stored(live->path);
        // Default keeps the user's lists and places: mapPriority, IgnorePathFile, OnlyFileType and
        // TrashFolder. The rules, sizes and switches go back to their defaults, for example 55 %
        // similarity and rbSmart.
        for (const LKPreferences* p : {static_cast<const LKPreferences*>(live), &stored}) {
            QCOMPARE(p->selection->scanMethod, LKSelectionPreferences::scanContent);
            QCOMPARE(p->selection->selectDuplicate, LKSelectionPreferences::autoSelect);
            QVERIFY(!p->selection->scanDupDirectory);
            QCOMPARE(p->selection->mapPriority, (LKPriorityMap{{"/p", 4}}));
            QCOMPARE(p->ignoreList->IgnorePathFile, QStringList{"/skip"});
            QCOMPARE(p->ignoreList->OnlyFileType, QStringList{"jpg"});
            QCOMPARE(p->ignoreList->TrashFolder, QString("/bin"));
            QCOMPARE(p->ignoreList->RemovealMethod, LKIgnoreListPreferences::moveToTrash);
            QCOMPARE(p->ignoreList->MaxFileSize, 100000ull);
            QVERIFY(p->ignoreList->HideSystemFile);
            QCOMPARE(p->general->similarityPercent(), 55);
            QCOMPARE(p->general->algorithmHint, LKSelectionPreferences::rbSmart);
            QVERIFY(p->general->hasSimilar);
        }
        // The similar-images selection hint is reset to the same value as the duplicate selection
        // rule.
        QCOMPARE(live->selection->similarSelectHint, int(LKSelectionPreferences::autoSelect));
        // The pages show what was stored.
        QVERIFY(w<QRadioButton>(dialog.selectionWidget, "rbFileContent")->isChecked());
        QVERIFY(w<QRadioButton>(dialog.selectionWidget, "rbAutoSelection")->isChecked());
        QVERIFY(w<QRadioButton>(dialog.ignoreListWidget, "rbMoveToTrash")->isChecked());
        QCOMPARE(w<QSpinBox>(dialog.ignoreListWidget, "sbMaximumFileSize")->value(), 100000);
        QVERIFY(w<QCheckBox>(dialog.generalWidget, "chkEnableSimilar")->isChecked());
    }

    // On the screen the test runs on (CTest runs it again as on a 1366 x 768 laptop at 125 and
    // 150 %), in every language: the window fits below its title bar, OK and Cancel are in
    // sight, and every control of every page can be scrolled to and is shown whole.
    void fitsTheScreen_data()
    {
        // Languages are numbered from 1 upward until LanguageTable::isKnown fails. Each row is
        // named after that language's Qt translation file.
        QTest::addColumn<int>("language");
        for (int language = 1; LanguageTable::isKnown(language); ++language)
            QTest::newRow(qPrintable(LanguageTable::forLanguage(language).qtFile)) << language;
    }

    void fitsTheScreen()
    {
        QFETCH(int, language);
        loadTranslations(language);
        // The guard restores English on every exit, including an early return from a failed check,
        // so later tests still compare English texts.
        const auto english = qScopeGuard([] { loadTranslations(LanguageTable::english); });
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

        LKPreferencesDialog dialog;
        dialog.retranslate();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The check is strictly smaller, because the frame's title bar also needs room on the
        // screen.
        QVERIFY2(
            dialog.height() < screen.height(),
            qPrintable(
                QString("%1 high on a screen of %2").arg(dialog.height()).arg(screen.height())));
        // Wide enough for its texts, still within the screen, and placed where all of it shows;
        // the offscreen platform's own screen is narrower than any the window is made for.
        constexpr int narrowestScreen = 1366 * 2 / 3; // a laptop's, at 150 %
        const QRect placed = dialog.frameGeometry();
        // 1366 * 2 / 3 is 910 in integer arithmetic. On a screen under 910 px wide, the placement
        // check is skipped and only the height check above applies.
        QVERIFY2(screen.width() < narrowestScreen || screen.contains(placed),
                 qPrintable(QString("%1x%2 at %3,%4 on a screen of %5x%6 at %7,%8")
                                .arg(placed.width())
                                .arg(placed.height())
                                .arg(placed.x())
                                .arg(placed.y())
                                .arg(screen.width())
                                .arg(screen.height())
                                .arg(screen.x())
                                .arg(screen.y())));
        // Each button must lie inside the dialog's rectangle and be at least as tall as its size
        // hint asks.
        for (const char* name : {"btnOK", "btnCancel", "btnDefault"}) {
            QWidget* button = w<QPushButton>(dialog, name);
            const QRect shown(button->mapTo(&dialog, QPoint()), button->size());
            QVERIFY2(dialog.rect().contains(shown), name);
            QVERIFY2(button->height() >= button->minimumSizeHint().height(), name);
        }

        auto* tabs = w<QTabWidget>(dialog, "tabPreference");
        QStringList faults;
        // Each tab is made current in turn, because a page that is not shown has not been laid out
        // yet.
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents(); // the page's first layout
            // Each page keeps its controls in a scroll area. The checks measure against the area's
            // inner widget, not the visible viewport.
            auto* area = tabs->widget(i)->findChild<QScrollArea*>();
            QVERIFY(area);
            QWidget* page = area->widget();
            const QList<QWidget*> controls = page->findChildren<QWidget*>();
            for (QWidget* control : controls) {
                // Qt's own parts of a control ("qt_spinbox_lineedit") go with it.
                if (!control->isVisibleTo(page) ||
                    control->objectName().startsWith(QLatin1String("qt_")) ||
                    !(qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control) ||
                      qobject_cast<QAbstractSpinBox*>(control) ||
                      qobject_cast<QComboBox*>(control) || qobject_cast<QSlider*>(control) ||
                      qobject_cast<QLineEdit*>(control) ||
                      qobject_cast<QAbstractItemView*>(control)))
                    continue;
                const QString where = QString("%1 / %2 %3")
                                          .arg(tabs->tabText(i), control->metaObject()->className(),
                                               control->objectName());
                // Lower than a line of its own text, a control is cut.
                const int needed =
                    qMin(control->minimumSizeHint().height(), control->fontMetrics().height());
                // The height needed is the smaller of the control's minimum hint and one line of
                // its font. With a hint of 22 and a font of 17, a control of 16 px is reported.
                if (control->height() < needed)
                    faults << where +
                                  QString(": %1 high, needs %2").arg(control->height()).arg(needed);
                // Inside its page, which the area can scroll through from top to bottom.
                const QRect onPage(control->mapTo(page, QPoint()), control->size());
                // A control reaching past its page's rectangle could never be scrolled into view.
                if (!page->rect().contains(onPage))
                    faults << where + ": outside its page";
            }
            // The scroll range must cover the part of the page below the viewport. For a page 900
            // px high in a viewport of 600, the maximum must be at least 300.
            if (area->verticalScrollBar()->maximum() < page->height() - area->viewport()->height())
                faults << tabs->tabText(i) + ": cannot be scrolled to its end";
            // Adds any texts of the whole dialog that WindowTexts::cutOff reports for this tab's
            // layout.
            faults << WindowTexts::cutOff(&dialog);
        }
        // Faults are gathered across all tabs and controls and reported together, not stopping at
        // the first one.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

TESSARO_TEST_MAIN(TestPreferencesDialog)
#include "tst_LKPreferencesDialog.moc"
