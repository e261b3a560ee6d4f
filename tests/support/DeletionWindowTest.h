#pragma once

#include "FindWidget.h"
#include "LKPreferences.h"
#include "ResultForm.h"
#include "ResultWindowProbe.h"
#include "TFileData.h"
#include "TImageListView.h"
#include "TImageModel.h"
#include "TOpenSaveThread.h"
#include "TUtils.h"
#include "TempTree.h"
#include "TestImages.h"

#include <QDateTime>
#include <QFile>
#include <QMenu>
#include <QObject>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <opencv2/imgproc.hpp>

// The result window's deletion tests: each starts from a tree of three copies of a, two of b
// and a similar pair (a1..a2, b2 and s2 selected), in the store, and drives the window with
// these helpers.
class DeletionWindowTest : public QObject
{
    Q_OBJECT
protected:
    std::unique_ptr<TempTree> tree;
    QString a1, a2, a3, b1, b2, s1, s2, bin;
    LKIgnoreListPreferences* prefs = nullptr;

    template <class T> static T* w(const QWidget& parent, const char* name)
    {
        return findWidget<T>(&parent, name);
    }
    static TImageModel* groups(const ResultForm& form) { return ResultWindowProbe::groups(form); }
    static TImageModel* images(const ResultForm& form) { return ResultWindowProbe::images(form); }
    static QModelIndex rowOf(const ResultForm& form, const QString& path)
    {
        TImageModel* model = images(form);
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(TImageModel::PathRole).toString() == path)
                return model->index(row, 0);
        return {};
    }
    // Shows the files of the group of `path` in the image pane.
    static void showGroup(const ResultForm& form, const QString& path)
    {
        TImageModel* model = groups(form);
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(TImageModel::KeyRole).toString() == md5HexUpper(path))
                w<TImageListView>(form, "listView")
                    ->selectionModel()
                    ->setCurrentIndex(model->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }

    // Shows the groups of these files in the image pane, in this order.
    static void showGroups(const ResultForm& form, const QStringList& paths)
    {
        TImageModel* model = groups(form);
        QItemSelectionModel* selection = w<TImageListView>(form, "listView")->selectionModel();
        selection->clearSelection();
        for (const QString& path : paths)
            for (int row = 0; row < model->rowCount(); ++row)
                if (model->index(row, 0).data(TImageModel::KeyRole).toString() == md5HexUpper(path))
                    selection->select(model->index(row, 0), QItemSelectionModel::Select);
    }
    // Clicks a group header's check box (menuButton false) or menu button in the grid.
    static void clickHeader(const ResultForm& form, const QString& key, bool menuButton)
    {
        auto* view = w<TImageListView>(form, "iconView");
        const GroupLayout* group = view->groupLayoutFor(key);
        QVERIFY(group);
        const QRect h = group->headerRect.translated(0, -view->verticalScrollBar()->value());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(menuButton ? h.right() - 65 : h.right() - 33, h.center().y()));
    }
    // Shown rows whose check is on, of one key or of all ("").
    static QStringList checkedShown(const ResultForm& form, const QString& key = QString())
    {
        TImageModel* model = images(form);
        QStringList paths;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if ((key.isEmpty() || index.data(TImageModel::KeyRole).toString() == key) &&
                index.data(TImageModel::CheckedRole).toBool())
                paths << index.data(TImageModel::PathRole).toString();
        }
        return paths;
    }
    // The pane shows each file's check as the store holds it.
    static bool checksMatchStore(const ResultForm& form)
    {
        TImageModel* model = images(form);
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data(TImageModel::CheckedRole).toBool() !=
                TFileData::instance()->isSelected(index.data(TImageModel::KeyRole).toString(),
                                                  index.data(TImageModel::PathRole).toString()))
                return false;
        }
        return true;
    }
    static QMenu* filterMenu(const ResultForm& form) { return w<QMenu>(form, "filterMenu"); }
    // "Show Only Duplicate Files" of the filter menu: similar pictures are hidden.
    static void showOnlyDuplicates(const ResultForm& form)
    {
        for (QAction* action : filterMenu(form)->actions())
            if (action->isCheckable() && action->data().toInt() == 0)
                action->trigger();
    }
    // The group menu that clickHeader opens answers "Delete selected".
    static void groupMenuDeletes(const ResultForm& form)
    {
        w<TImageListView>(form, "iconView")->menuRunner = [](QMenu& menu,
                                                             const QPoint&) -> QAction* {
            for (QAction* action : menu.actions())
                if (!action->isSeparator() && action->data().toInt() == -101)
                    return action;
            return nullptr;
        };
    }
    // Shows the window at full size, loaded, with the group of `path` in the image pane.
    static bool showLoaded(ResultForm& form, const QString& path)
    {
        form.resize(1400, 1000);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form) || !ResultWindowProbe::waitLoaded(form))
            return false;
        showGroup(form, path);
        return true;
    }
    // Chooses a rule of the Select menu.
    // Applies a rule of the Select menu to the groups shown, `shown` one of them.
    static void applyRule(const ResultForm& form, int rule, const QString& shown)
    {
        // The rule chooses on the work pool: a mark that no rule answers is gone once its
        // answer is in.
        TFileData* store = TFileData::instance();
        store->setSelected(shown, {QStringLiteral("mark")});
        for (QAction* action : w<QPushButton>(form, "btnMenu")->menu()->actions())
            if (!action->isSeparator() && action->data().toInt() == rule)
                action->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!store->isSelected(shown, QStringLiteral("mark")), 10000);
    }
    // Deletes `chosen` of group `key` by a road: "single" (each file's own button), "group
    // menu", or the Delete button (any other road).
    static void deleteBy(const ResultForm& form, const QString& key, const QString& road,
                         const QStringList& chosen)
    {
        if (road == "single") {
            // One after another, as the modal progress of each lets the user click the next.
            for (const QString& path : chosen) {
                if (const QModelIndex row = rowOf(form, path); row.isValid())
                    emit w<TImageListView>(form, "iconView")->deletedClicked(row);
                QTRY_VERIFY_WITH_TIMEOUT(!form.deletionRunning(), 10000);
            }
        } else if (road == "group menu") {
            groupMenuDeletes(form);
            clickHeader(form, key, true);
        } else {
            // The button follows the selected count, which is taken off the GUI thread.
            auto* button = w<QPushButton>(form, "btn_delete");
            if (!chosen.isEmpty() || road == "bulk")
                QTRY_VERIFY(button->isEnabled());
            button->click();
        }
    }
    // Two byte-identical copies of a picture, oldest first, and a smaller re-encode of it made
    // last, as a similar-image scan finds them; in this order.
    QStringList copiesAndReencode()
    {
        const cv::Mat photo = TestImages::photo(640, 480, 31);
        const QByteArray full = TestImages::encode(photo, ".jpg", 95);
        cv::Mat small;
        cv::resize(photo, small, cv::Size(480, 360), 0, 0, cv::INTER_NEAREST);
        const QStringList paths{tree->file("m/A1.jpg", full), tree->file("n/A2.jpg", full),
                                tree->file("o/S.jpg", TestImages::encode(small, ".jpg", 60))};
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < 3; ++i) {
            QFile file(paths.at(i));
            if (!file.open(QIODevice::ReadWrite) ||
                !file.setFileTime(now.addDays(i - 3), QFileDevice::FileModificationTime))
                qWarning() << "cannot date" << paths.at(i);
        }
        return paths;
    }
    QStringList allFiles() const { return {a1, a2, a3, b1, b2, s1, s2}; }

    // Opens a project file into the store with the program's own reader; true when it opened.
    static bool openProject(const QString& path)
    {
        TFileData::instance()->clear();
        TOpenSaveThread thread;
        QSignalSpy done(&thread, &TOpenSaveThread::openProjectComplated);
        // The thread may have answered before anything here waits: the count says so, whenever.
        if (!thread.openProject(path) ||
            !QTest::qWaitFor([&done] { return done.count() > 0; }, 10000) || !thread.wait(10000))
            return false;
        return done.first().first().toInt() == 1;
    }
    // A project file under the tree; %T stands for the tree's root.
    QString project(const QByteArray& body)
    {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<WexlorTessaro>" + body +
                          "</WexlorTessaro>\n";
        text.replace("%T", QFile::encodeName(tree->root()));
        return tree->file("p.tesproj", text);
    }

private slots:
    void initTestCase();
    void cleanup();
    void init();
};
