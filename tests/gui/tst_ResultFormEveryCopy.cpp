#include "DeletionWindowTest.h"
#include "DialogScript.h"
#include "EnterOnRealBoxes.h"
#include "TImageDeleteWorker.h"
#include "TestMain.h"

// The question about losing every copy, on every road that deletes.
class TestResultFormEveryCopy : public DeletionWindowTest
{
    Q_OBJECT
private slots:
    void everyCopyCount_data()
    {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<int>("lost");
        QTest::newRow("one copy kept") << QStringList{"a", "b"} << QStringList{"a"} << 0;
        QTest::newRow("every copy") << QStringList{"a", "b"} << QStringList{"b", "a"} << 1;
        QTest::newRow("nothing selected") << QStringList{"a", "b"} << QStringList{} << 0;
    }
    void everyCopyCount()
    {
        QFETCH(QStringList, members);
        QFETCH(QStringList, selected);
        QFETCH(int, lost);
        QCOMPARE(TImageDeleteWorker::groupsLosingEveryCopy({{"K", members}, {"E", {}}},
                                                           {{"K", selected}}),
                 lost);
    }

    // The question about losing every copy is answered as scripted; Enter on the real box
    // answers No.
    void everyCopyIsAskedAboutWithNoAsDefault()
    {
        TFileData::instance()->setSelected(md5HexUpper(b1), {b1, b2});
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, b1);
        {
            DialogScript script;
            script.buttons << QMessageBox::No;
            emit w<TImageListView>(form, "iconView")->groupDeleted(md5HexUpper(b1), 0, 2);
            QTRY_COMPARE(script.boxes().size(), 1);
            QVERIFY(script.boxes().first().text.contains("every copy"));
            QVERIFY(QFile::exists(b1) && QFile::exists(b2));
            QCOMPARE(prefs->deleteException, 0);
        }

        {
            EnterOnRealBoxes enter;
            emit w<TImageListView>(form, "iconView")->groupDeleted(md5HexUpper(b1), 0, 2);
            QTRY_VERIFY(!enter.defaults.isEmpty());
            QTest::qWait(50);
            QCOMPARE(enter.defaults, QStringList{"&No"});
            QVERIFY(QFile::exists(b1) && QFile::exists(b2));
        }

        DialogScript script;
        script.buttons << QMessageBox::Yes;
        emit w<TImageListView>(form, "iconView")->groupDeleted(md5HexUpper(b1), 0, 2);
        QTRY_VERIFY(!QFile::exists(b1));
        QVERIFY(!QFile::exists(b2));
    }

    // A similar-image group: two byte-identical copies and a smaller re-encode found as similar
    // to them. Every rule of the Select menu on every road that deletes: a full copy stays
    // unless the user answered Yes to losing every copy, however the re-encode fares (shown,
    // hidden by the show filter, or removed after the scan).
    void fullCopyStaysUnlessAgreed_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<bool>("yes");
        for (int rule = 0; rule <= 9; ++rule)
            for (const char* road : {"single", "group menu", "header check", "select menu", "bulk"})
                for (const char* variant : {"shown", "hidden", "removed"})
                    for (const bool yes : {false, true})
                        QTest::addRow("rule %d, %s, re-encode %s, %s", rule, road, variant,
                                      yes ? "yes" : "no")
                            << rule << road << variant << yes;
    }
    void fullCopyStaysUnlessAgreed()
    {
        QFETCH(int, rule);
        QFETCH(QString, road);
        QFETCH(QString, variant);
        QFETCH(bool, yes);
        const QStringList trio = copiesAndReencode();
        const QString &c1 = trio.at(0), &c2 = trio.at(1), &similar = trio.at(2);
        const QString key = md5HexUpper(c1);
        const QString entry = TFileData::makeSimilarEntry(similar, 90);
        TFileData* store = TFileData::instance();
        store->clear();
        store->addGroup(key, {c1, c2, entry}, {entry});
        store->addGroup(md5HexUpper(b1), {b1, b2});
        if (road == "bulk") // a second group with a choice makes the Delete button's bulk road
            store->setSelected(md5HexUpper(b1), {b2});
        prefs->RemovealMethod = variant == "removed" ? LKIgnoreListPreferences::removePermanently
                                                     : LKIgnoreListPreferences::moveToTrash;

        ResultForm form(QString(), 20);
        QVERIFY(showLoaded(form, c1));
        QCOMPARE(images(form)->rowCount(), 3);
        if (variant == "hidden") {
            showOnlyDuplicates(form);
            QCOMPARE(images(form)->rowCount(), 2);
        }
        applyRule(form, rule, key);

        if (variant == "removed") // after the choice, before the deletion
            QVERIFY(QFile::remove(similar));
        DialogScript script;
        script.answer = [yes](const DialogScript::Asked& box) {
            if (box.kind != "question")
                return QMessageBox::Ok;
            if (box.text.contains("every copy"))
                return yes ? QMessageBox::Yes : QMessageBox::No;
            return QMessageBox::Yes;
        };
        QStringList chosen = checkedShown(form, key);
        if (road == "header check") {
            clickHeader(form, key, false);
            chosen = checkedShown(form, key);
        }
        deleteBy(form, key, road, chosen);
        if (QTest::currentTestFailed())
            return;
        // The group road arrives queued; a deletion runs until its thread is done.
        QCoreApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(!form.deletionRunning(), 10000);
        QTRY_COMPARE(prefs->deleteException, 0);

        bool asked = false;
        for (const auto& box : script.boxes())
            asked = asked || box.text.contains("every copy");
        const QStringList rest =
            variant == "removed" ? QStringList{c1, c2, b1} : QStringList{c1, c2, similar, b1};
        for (const QString& path : rest)
            if (!chosen.contains(path))
                QVERIFY2(QFile::exists(path), qPrintable(path));
        if (chosen.contains(c1) && chosen.contains(c2))
            QVERIFY(asked);
        if (!(asked && yes))
            QVERIFY(QFile::exists(c1) || QFile::exists(c2));
        else if (variant != "removed") // agreed, and the picture like them is still there
            for (const QString& path : {c1, c2})
                QVERIFY2(QFile::exists(path) != chosen.contains(path), qPrintable(path));
    }
};

TESSARO_TEST_MAIN(TestResultFormEveryCopy)
#include "tst_ResultFormEveryCopy.moc"
