/*
 * Tests LKSelectionWidget on its own: the priority table of folders, the rule buttons that enable
 * it, and loadPreferences carrying the page's preferences copy into the controls. DialogScript
 * hands the folder chooser its answers one per click, and a click after the answers run out acts
 * as a cancelled chooser. The helpers type into a table cell through its editor as a user would,
 * read the table as "number=folder" strings, and flatten the recorded boxes into "kind:title:text"
 * strings for a single comparison.
 */
#include "DialogScript.h"
#include "FindWidget.h"
#include "LKSelectionWidget.h"
#include "TestMain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

class TestSelectionWidget : public QObject
{
    Q_OBJECT
private:
    // Types into a priority cell through its editor, as a user does.
    static void editPriority(LKSelectionWidget& page, int row, const QString& text)
    {
        // Column 0 holds the priority number and column 1 holds the folder, so only the number is
        // edited.
        QTableWidget* table = findWidget<QTableWidget>(&page, "tableWidget");
        QTableWidgetItem* cell = table->item(row, 0);
        QVERIFY(cell);
        table->setCurrentItem(cell);
        table->editItem(cell);
        // The line edit the view opens over the cell. Selecting all of it makes the typed text
        // replace the old number instead of joining it.
        auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(table->indexFromItem(cell)));
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view commits the editor's text queued
    }

    static QStringList tableRows(const LKSelectionWidget& page)
    {
        QStringList rows;
        const QTableWidget* table = findWidget<QTableWidget>(&page, "tableWidget");
        for (int r = 0; r < table->rowCount(); ++r)
            rows << table->item(r, 0)->text() + "=" + table->item(r, 1)->text();
        return rows;
    }

    static QStringList boxTexts(const DialogScript& script)
    {
        QStringList texts;
        for (const DialogScript::Asked& a : script.boxes())
            texts << a.kind + ":" + a.title + ":" + a.text;
        return texts;
    }

private slots:
    void priorityTable()
    {
        DialogScript script;
        LKSelectionWidget page;
        // Only the priority rule enables the table and its add button, so this is set before
        // loading.
        page.preferences.selectDuplicate = LKSelectionPreferences::selectPriority;
        page.loadPreferences();
        page.show();

        // Answers for the next three chooser calls, in order. The third repeats /a to trigger the
        // duplicate check.
        script.folders << "/a"
                       << "/b"
                       << "/a";
        findWidget<QPushButton>(&page, "btnAddPrior")->click();
        findWidget<QPushButton>(&page, "btnAddPrior")->click();
        // New folders are numbered in the order they are added, starting at 1.
        QCOMPARE(tableRows(page), (QStringList{"1=/a", "2=/b"}));
        QCOMPARE(script.asked.first().kind, QString("folder"));
        QCOMPARE(script.asked.first().title, QString("Select Folder"));

        findWidget<QPushButton>(&page, "btnAddPrior")->click(); // "/a" again
        QCOMPARE(boxTexts(script), QStringList{"critical:Error:The folder has been added."});
        // A folder already in the map is refused with a critical box, and its number stays as it
        // was.
        QCOMPARE(page.preferences.mapPriority, (LKPriorityMap{{"/a", 1}, {"/b", 2}}));

        script.asked.clear();
        findWidget<QPushButton>(&page, "btnAddPrior")->click(); // chooser cancelled
        QVERIFY(script.boxes().isEmpty());
        QCOMPARE(page.preferences.mapPriority.size(), 2);

        // Text that is not a number is refused, and the cell goes back to the folder's old number.
        editPriority(page, 0, "abc");
        QCOMPARE(boxTexts(script), QStringList{"critical:Error:abc is not a number."});
        QCOMPARE(tableRows(page), (QStringList{"1=/a", "2=/b"}));

        script.asked.clear();
        // 2 already belongs to /b, so giving it to /a is refused as a clash.
        editPriority(page, 0, "2");
        QCOMPARE(boxTexts(script), QStringList{"critical:Error:2 is added."});
        QCOMPARE(tableRows(page), (QStringList{"1=/a", "2=/b"}));

        // Confirming a folder's own number is no clash.
        script.asked.clear();
        editPriority(page, 0, "1");
        QVERIFY(script.boxes().isEmpty());

        // A free number is accepted. The map changes at once, while the rows keep their order
        // until the table is filled again.
        editPriority(page, 0, "7");
        QVERIFY(script.boxes().isEmpty());
        QCOMPARE(page.preferences.mapPriority, (LKPriorityMap{{"/a", 7}, {"/b", 2}}));
        QCOMPARE(tableRows(page), (QStringList{"7=/a", "2=/b"})); // no reordering until a refill

        script.folders << "/c";
        // Adding a folder refills the table sorted by number. The new folder gets one above the
        // highest number in use: 7 + 1 = 8.
        findWidget<QPushButton>(&page, "btnAddPrior")->click();
        QCOMPARE(tableRows(page), (QStringList{"2=/b", "7=/a", "8=/c"}));

        // Row 1 is now /a at 7. The remove button is enabled only while a row is selected, and
        // after the removal no row is selected.
        findWidget<QTableWidget>(&page, "tableWidget")->selectRow(1);
        QVERIFY(findWidget<QPushButton>(&page, "btnRemovePrior")->isEnabled());
        findWidget<QPushButton>(&page, "btnRemovePrior")->click();
        QCOMPARE(tableRows(page), (QStringList{"2=/b", "8=/c"}));
        QVERIFY(!findWidget<QPushButton>(&page, "btnRemovePrior")->isEnabled());
    }

    // A priority of 0 still counts as present, so the duplicate check does not read 0 as a missing
    // entry.
    void folderWithPriorityZeroIsKnown()
    {
        DialogScript script;
        LKSelectionWidget page;
        page.preferences.selectDuplicate = LKSelectionPreferences::selectPriority;
        page.preferences.mapPriority = {{"/z", 0}};
        page.loadPreferences();

        script.folders << "/z";
        findWidget<QPushButton>(&page, "btnAddPrior")->click();
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().first().text, QString("The folder has been added."));
        QCOMPARE(page.preferences.mapPriority, (LKPriorityMap{{"/z", 0}}));
    }

    void ruleEnablesTable_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("rule");
        // The rule numbers follow the enum order: newest 0, oldest 1, the automatic or filename
        // rule 2, and priority 3.
        QTest::newRow("newest") << "rbSelectionNewest" << 0;
        QTest::newRow("oldest") << "rbSelectionOldest" << 1;
        QTest::newRow("filename") << "rbAutoSelection" << 2;
        QTest::newRow("priority") << "rbSelectionPriority" << 3;
    }

    // The table and the add button are enabled only for rule 3. The remove button stays disabled
    // because no row is selected.
    void ruleEnablesTable()
    {
        QFETCH(QString, button);
        QFETCH(int, rule);
        LKSelectionWidget page;
        page.preferences.mapPriority = {{"/a", 1}};
        // Start from the opposite state, so the click has to change it.
        page.preferences.selectDuplicate = rule == 3 ? LKSelectionPreferences::selectNewest
                                                     : LKSelectionPreferences::selectPriority;
        // The starting rule is always different from the one clicked, so the click has to move it.
        page.loadPreferences();
        page.findChild<QRadioButton*>(button)->click();

        QCOMPARE(int(page.preferences.selectDuplicate), rule);
        QCOMPARE(findWidget<QTableWidget>(&page, "tableWidget")->isEnabled(), rule == 3);
        QCOMPARE(findWidget<QPushButton>(&page, "btnAddPrior")->isEnabled(), rule == 3);
        QVERIFY(!findWidget<QPushButton>(&page, "btnRemovePrior")->isEnabled());
    }

    void loadThenRead_data()
    {
        QTest::addColumn<int>("scanMethod");
        QTest::addColumn<int>("rule");
        QTest::addColumn<bool>("folders");
        QTest::newRow("defaults") << 0 << 2 << false;
        QTest::newRow("names, newest, folders") << 1 << 0 << true;
        QTest::newRow("whole content, priority") << 2 << 3 << false;
        QTest::newRow("oldest") << 0 << 1 << true;
    }

    void loadThenRead()
    {
        QFETCH(int, scanMethod);
        QFETCH(int, rule);
        QFETCH(bool, folders);
        LKSelectionWidget page;
        // Controls first showing something else, so every value must travel.
        page.preferences.scanMethod = LKSelectionPreferences::LKScanMethod((scanMethod + 1) % 3);
        // Each value is shifted by one, with a wrap at 3 methods and 4 rules, so the controls
        // first show something other than the wanted value.
        page.preferences.selectDuplicate = LKSelectionPreferences::LKSelectionHint((rule + 1) % 4);
        page.preferences.scanDupDirectory = !folders;
        page.loadPreferences();

        LKSelectionPreferences wanted;
        wanted.scanMethod = LKSelectionPreferences::LKScanMethod(scanMethod);
        wanted.selectDuplicate = LKSelectionPreferences::LKSelectionHint(rule);
        wanted.scanDupDirectory = folders;
        // Loaded out of order, the two folders show sorted by number: "1=/q" and then "3=/p".
        wanted.mapPriority = {{"/p", 3}, {"/q", 1}};
        page.preferences.copyFrom(&wanted);
        page.loadPreferences();

        // Toggling controls back and forth by hand ends where the copy started.
        page.preferences.scanMethod = LKSelectionPreferences::scanContent;
        // Loads values that differ from the wanted ones, to check that the controls then follow
        // the copy back again.
        page.preferences.selectDuplicate = LKSelectionPreferences::selectNewest;
        page.preferences.scanDupDirectory = !folders;
        page.loadPreferences();
        QCOMPARE(findWidget<QCheckBox>(&page, "chkScanDupDir")->isChecked(), !folders);

        page.preferences.copyFrom(&wanted);
        page.loadPreferences();
        QCOMPARE(int(page.preferences.scanMethod), scanMethod);
        QCOMPARE(int(page.preferences.selectDuplicate), rule);
        QCOMPARE(page.preferences.scanDupDirectory, folders);
        QCOMPARE(findWidget<QCheckBox>(&page, "chkScanDupDir")->isChecked(), folders);
        QCOMPARE(tableRows(page), (QStringList{"1=/q", "3=/p"}));

        // The three scan-method buttons listed in enum order, so the method value indexes the
        // button that must be checked.
        const QList<QRadioButton*> methods{findWidget<QRadioButton>(&page, "rbFileContent"),
                                           findWidget<QRadioButton>(&page, "rbFileName"),
                                           findWidget<QRadioButton>(&page, "rbAllFileContent")};
        QVERIFY(methods[scanMethod]->isChecked());
        QCOMPARE(findWidget<QButtonGroup>(&page, "buttonGroup")->checkedButton(),
                 findWidget<QButtonGroup>(&page, "buttonGroup")
                     ->buttons()
                     .at(rule)); // form order is rule order
    }

    void unknownRuleChecksNone()
    {
        // A fresh page uses the default rule, which checks the automatic-selection button.
        LKSelectionWidget page;
        page.loadPreferences();
        QVERIFY(findWidget<QRadioButton>(&page, "rbAutoSelection")->isChecked());
        // A rule with no button unchecks the whole group, keeps the value unchanged, and leaves
        // the table disabled.
        page.preferences.selectDuplicate = LKSelectionPreferences::NoSelected;
        page.loadPreferences();
        QCOMPARE(findWidget<QButtonGroup>(&page, "buttonGroup")->checkedButton(), nullptr);
        QCOMPARE(page.preferences.selectDuplicate, LKSelectionPreferences::NoSelected);
        QVERIFY(!findWidget<QTableWidget>(&page, "tableWidget")->isEnabled());
    }
};

TESSARO_TEST_MAIN(TestSelectionWidget)
#include "tst_LKSelectionWidget.moc"
