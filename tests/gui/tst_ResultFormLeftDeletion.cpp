#include "CustomProgressDialog.h"
#include "DialogScript.h"
#include "FindWidget.h"
#include "LKPreferences.h"
#include "ResultForm.h"
#include "ResultWindowProbe.h"
#include "TControlUI.h"
#include "TFileData.h"
#include "TFileDeleter.h"
#include "TImageListView.h"
#include "TImageModel.h"
#include "TUtils.h"
#include "TempTree.h"
#include "TestMain.h"
#include "TrashContents.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>

#include <atomic>

// A deletion the window left, after a Cancel, while it waited on a slow share, and what the
// user does next in the same window.
class TestResultFormLeftDeletion : public QObject
{
    Q_OBJECT
private:
    static QModelIndex rowOf(const ResultForm& form, const QString& path)
    {
        TImageModel* model = ResultWindowProbe::images(form);
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(TImageModel::PathRole).toString() == path)
                return model->index(row, 0);
        return {};
    }
    static void showGroup(const ResultForm& form, const QString& key)
    {
        TImageModel* model = ResultWindowProbe::groups(form);
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(TImageModel::KeyRole).toString() == key)
                findWidget<TImageListView>(&form, "listView")
                    ->selectionModel()
                    ->setCurrentIndex(model->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }
    // Starts the deletion of `path` of group `key` by a road: "single" (its own button),
    // "group menu", or the Delete button ("bulk").
    static void deleteBy(ResultForm& form, const QString& key, const QString& road,
                         const QString& path)
    {
        auto* view = findWidget<TImageListView>(&form, "iconView");
        if (road == "single") {
            const QModelIndex row = rowOf(form, path);
            QVERIFY(row.isValid());
            emit view->deletedClicked(row);
        } else if (road == "group menu") {
            emit view->groupDeleted(key, 0, 2);
            QCoreApplication::processEvents(); // it arrives queued
        } else {
            auto* button = findWidget<QPushButton>(&form, "btn_delete");
            QTRY_VERIFY(button->isEnabled());
            button->click();
        }
    }

private slots:
    void initTestCase() { TControlUI::instance()->isCloud = false; }

    void cleanup()
    {
        TFileDeleter::setBeforeDeleteHook({});
        TControlUI::instance()->stopGraceMs = 2000;
        QTRY_VERIFY_WITH_TIMEOUT(!TControlUI::instance()->tasksRunning(), 20000);
    }

    // The user deletes the share's copy A; its removal waits as its folder is opened, and the
    // user cancels. After the grace the window still lists A, and the user keeps it and deletes
    // the local copy B instead, by any road. That is refused, saying why, for as long as the
    // left deletion may still remove A, and the left deletion removes nothing once the share
    // answers. Afterwards B goes, A staying.
    void leftDeletionKeepsBothCopies_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("method");
        for (const char* road : {"single", "group menu", "bulk"}) {
            QTest::addRow("%s, permanently", road)
                << road << int(LKIgnoreListPreferences::removePermanently);
            QTest::addRow("%s, moved", road) << road << int(LKIgnoreListPreferences::moveToFolder);
        }
    }
    void leftDeletionKeepsBothCopies()
    {
        QFETCH(QString, road);
        QFETCH(int, method);
        TempTree tree;
        TrashContents::empty();
        const QString a = tree.file("share/a.txt", "only these bytes");
        const QString b = tree.file("local/a.txt", "only these bytes");
        const QString y1 = tree.file("local/y1.txt", "else"),
                      y2 = tree.file("local/y2.txt", "else");
        const QString bin = tree.folder("bin");
        TFileData* store = TFileData::instance();
        store->clear();
        const QString key = md5HexUpper(a);
        store->addGroup(key, {a, b});
        store->setSelected(key, {a});
        if (road == "bulk") {
            store->addGroup(md5HexUpper(y1), {y1, y2});
            store->setSelected(md5HexUpper(y1), {y2});
        }
        LKIgnoreListPreferences* prefs = LKPreferences::instance()->ignoreList;
        prefs->RemovealMethod = LKIgnoreListPreferences::LKRemovalMethod(method);
        prefs->TrashFolder = bin;
        TControlUI::instance()->stopGraceMs = 100;

        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        showGroup(form, key);
        // A's removal waits, after its check, as on a share whose folder takes long to open;
        // the share itself still answers.
        std::atomic<bool> holding{true};
        std::atomic<bool> reached{false};
        TFileDeleter::setBeforeDeleteHook([&](const QString& path) {
            if (path != a)
                return;
            reached = true;
            const QDeadlineTimer deadline(30000);
            while (holding && !deadline.hasExpired())
                QThread::msleep(1);
        });
        // The deleting thread reads `holding` until it has ended.
        const auto unhook = qScopeGuard([&] {
            holding = false;
            [[maybe_unused]] const bool ended =
                QTest::qWaitFor([] { return !TControlUI::instance()->tasksRunning(); }, 20000);
            TFileDeleter::setBeforeDeleteHook({});
        });
        DialogScript script;
        script.answer = [](const DialogScript::Asked&) { return QMessageBox::Yes; };

        deleteBy(form, key, "single", a);
        QTRY_VERIFY_WITH_TIMEOUT(reached, 10000);
        auto* progress = form.findChild<CustomProgressDialog*>();
        QVERIFY(progress);
        emit progress->customCancelClicked();
        QTRY_VERIFY_WITH_TIMEOUT(!form.deletionRunning(), 10000);
        QVERIFY(TControlUI::instance()->tasksRunning());
        QVERIFY(store->groupFiles(key).contains(a));

        // Yes to every question: only the refusal keeps B.
        store->setSelected(key, {b});
        script.asked.clear();
        deleteBy(form, key, road, b);
        QTRY_VERIFY_WITH_TIMEOUT(!form.deletionRunning(), 10000);
        QVERIFY(QFile::exists(b));
        QVERIFY(QFile::exists(y2));
        const QList<DialogScript::Asked> boxes = script.boxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().kind, QStringLiteral("warning"));
        QVERIFY2(boxes.first().text.contains(a), qPrintable(boxes.first().text));

        holding = false;
        QTRY_VERIFY_WITH_TIMEOUT(!TControlUI::instance()->tasksRunning(), 10000);
        QVERIFY(QFile::exists(a));
        QVERIFY(QFile::exists(b));
        QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

        // It has ended: B may go now, A being the copy that stays.
        script.asked.clear();
        deleteBy(form, key, road, b);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(b), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!form.deletionRunning(), 10000);
        QVERIFY(QFile::exists(a));
    }
};

TESSARO_TEST_MAIN(TestResultFormLeftDeletion)
#include "tst_ResultFormLeftDeletion.moc"
