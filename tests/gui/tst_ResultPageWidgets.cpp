/*
 * Checks the result page's custom widgets: the deletion progress dialog's single cancel and its
 * dot animation, the split button's main and menu zones and its colours, the round-corner button's
 * fill in each state, and the table delegate's action icons and check box. Colours are read
 * through painted(), which renders one widget alone onto a transparent image, so no window
 * background changes the pixel read. The Table fixture builds a shown three-row view that the
 * delegate tests press on by cell centre. The test slots build their own widgets, so no state
 * carries from one slot to the next.
 */
#include "CustomProgressDialog.h"
#include "SplitButton.h"
#include "TImageModel.h"
#include "TRoundCornerButton.h"
#include "TTableViewDelegate.h"
#include "TestMain.h"

#include <QEnterEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>

class TestResultPageWidgets : public QObject
{
    Q_OBJECT
private:
    // The widget's own painting on a transparent canvas, without a window background.
    static QImage painted(QWidget& widget)
    {
        // ARGB32 keeps an alpha channel, so areas the widget leaves unpainted stay at alpha 0,
        // which roundCornerStates reads at the rounded corner.
        QImage image(widget.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Passing only DrawChildren leaves out DrawWindowBackground; the empty QRegion renders the
        // whole widget.
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // Renders afresh on every call, so a read taken after a state change sees the new painting.
    static QRgb pixel(QWidget& widget, const QPoint& at) { return painted(widget).pixel(at); }

    static void enter(QWidget& widget)
    {
        // The enter event is sent straight to the widget without moving the real cursor, so hover
        // can be set even on a widget that was never shown; (2, 2) lies inside every widget the
        // tests pass.
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget.mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(&widget, &event);
    }

    // A table of three file rows with the delegate installed, shown.
    struct Table
    {
        // Declared before the view, so it is destroyed after it: the view keeps a pointer to this
        // model and must not outlive it.
        TImageModel model{TImageModel::IconView, TImageModel::imageCacheBytes};
        QTableView view;
        // Parented to the view, so the view deletes it; the raw pointer is kept only for spies and
        // pressedIndex().
        TTableViewDelegate* delegate = new TTableViewDelegate(&view);

        Table()
        {
            QList<ImageItem> items;
            // The three items share the key "K" and differ only by path.
            for (const char* name : {"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}) {
                ImageItem item;
                item.key = "K";
                item.path = name;
                items << item;
            }
            model.setImageItems(items);
            view.setModel(&model);
            view.setItemDelegate(delegate);
            view.resize(700, 300);
            view.show();
            // A constructor cannot use QVERIFY, which returns from a void test function, so a
            // failed exposure aborts the run instead.
            if (!QTest::qWaitForWindowExposed(&view))
                qFatal("table not shown");
        }

        QPoint centre(int row, int column) const
        {
            // visualRect is in viewport coordinates, which is why the tests send their mouse
            // events to viewport() and not to the view.
            return view.visualRect(model.index(row, column)).center();
        }
        QWidget* viewport() const { return view.viewport(); }
    };

private slots:
    void progressCancelsOnce()
    {
        CustomProgressDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString("Deleting Files"));
        QCOMPARE(dialog.labelText(), QString("Please wait..."));
        QCOMPARE(dialog.size(), QSize(372, 95));
        QCOMPARE(dialog.value(), 0);
        QVERIFY(dialog.isModal());
        dialog.show();
        QSignalSpy cancelled(&dialog, &CustomProgressDialog::customCancelClicked);
        QPushButton* cancel = dialog.cancelButton();
        QCOMPARE(cancel->text(), QString("Cancel"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!cancel->isEnabled());
        // A disabled button ignores a real click, so the signal is emitted directly; a count of 1
        // afterwards shows the dialog ignores a repeat even when it gets past the disabled button.
        emit cancel->clicked(); // a second press, however it comes
        QCOMPARE(cancelled.size(), 1);

        // The label counts one to five dots, a step a second, then starts again.
        QTimer* timer = nullptr;
        // If several active one-second timers matched, the last found would be used.
        for (QTimer* child : dialog.findChildren<QTimer*>())
            if (child->isActive() && child->interval() == 1000)
                timer = child;
        QVERIFY(timer);
        QStringList labels;
        // Connected after the dialog's own handler, so this lambda runs second and records the
        // label as each tick has left it.
        connect(timer, &QTimer::timeout, &dialog, [&] { labels << dialog.labelText(); });
        // One millisecond makes the six ticks come at once instead of over six seconds.
        timer->setInterval(1);
        QTRY_VERIFY(labels.size() >= 6);
        // Six labels are enough to see one to five dots and then the return to one.
        QCOMPARE(labels.mid(0, 6),
                 QStringList({"Canceling, please wait.", "Canceling, please wait..",
                              "Canceling, please wait...", "Canceling, please wait....",
                              "Canceling, please wait.....", "Canceling, please wait."}));
    }

    // (The window manager's close button sends a spontaneous close event, which a test cannot
    // make without the platform's private interface.)
    void progressStaysOpenOnEscape()
    {
        CustomProgressDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy cancelled(&dialog, &CustomProgressDialog::customCancelClicked);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // Lets work queued by the key press run before the checks.
        QCoreApplication::processEvents();
        QVERIFY(dialog.isVisible());
        QCOMPARE(cancelled.size(), 1);
        QVERIFY(!dialog.cancelButton()->isEnabled());

        // The owner's close once the deletion is over is no cancel request.
        CustomProgressDialog done;
        done.show();
        QSignalSpy doneCancelled(&done, &CustomProgressDialog::customCancelClicked);
        // A close from code returns true and emits no cancel, unlike Escape above.
        QVERIFY(done.close());
        QVERIFY(!done.isVisible());
        QCOMPARE(doneCancelled.size(), 0);
    }

    void splitButtonZones()
    {
        SplitButton button;
        QMenu menu;
        menu.addAction("Move to Folder");
        button.setDropMenu(&menu);
        button.resize(100, 32);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // For a 100×32 button the menu zone spans x 76 to 99 over the full height, so x 75 below
        // is the last column of the main zone and x 76 the first of the menu zone.
        QCOMPARE(button.menuZone(), QRect(QPoint(76, 0), QPoint(99, 31)));
        QSignalSpy main(&button, &SplitButton::mainClicked);
        QSignalSpy clicked(&button, &QPushButton::clicked);
        QSignalSpy shown(&menu, &QMenu::aboutToShow);

        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(75, 16));
        QCOMPARE(main.size(), 1);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(shown.size(), 0);

        // The menu zone: the menu opens, and neither the press nor its release clicks.
        QTimer::singleShot(50, &menu, &QMenu::close);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(76, 16));
        QCOMPARE(shown.size(), 1);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(76, 16));
        // Releases both in the menu zone and back in the main zone; the unchanged counts and
        // isDown() false show the menu press leaves no click pending.
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(40, 16));
        QCOMPARE(main.size(), 1);
        QCOMPARE(clicked.size(), 1);
        QVERIFY(!button.isDown());
    }

    void splitButtonColours()
    {
        SplitButton button;
        button.resize(100, 32);
        // The button is never shown; render paints a hidden widget all the same.
        QCOMPARE(pixel(button, QPoint(10, 4)), QColor(66, 133, 244).rgb());
        enter(button);
        QCOMPARE(pixel(button, QPoint(10, 4)), QColor(66, 133, 244).lighter(110).rgb());
        button.setEnabled(false);
        QCOMPARE(pixel(button, QPoint(10, 4)), QColor(200, 200, 200).rgb());
    }

    void roundCornerStates_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("normal") << false << false << false << QColor("#efefef");
        QTest::newRow("hovered") << false << true << false << QColor("#e5f1fb");
        QTest::newRow("pressed") << false << true << true << QColor(0, 120, 215);
        QTest::newRow("checked") << true << false << false << QColor("#3b99fc");
        // Checked wins over hover: the checked and hovered row expects the plain checked colour.
        QTest::newRow("checked and hovered") << true << true << false << QColor("#3b99fc");
    }

    void roundCornerStates()
    {
        QFETCH(bool, checked);
        QFETCH(bool, hovered);
        QFETCH(bool, pressed);
        QFETCH(QColor, fill);
        TRoundCornerButton button;
        button.setText("Image");
        button.setCornerMode(TRoundCornerButton::RoundLeft);
        button.resize(120, 30);
        // setCheckable comes first, since setChecked does nothing on a button that is not
        // checkable.
        button.setCheckable(checked);
        button.setChecked(checked);
        if (hovered)
            enter(button);
        if (pressed)
            QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(60, 15));
        QCOMPARE(pixel(button, QPoint(10, 15)), fill.rgb());
        // Rounded left corners leave the very corner unpainted; the right ones are square.
        const QImage image = painted(button);
        // (0, 0) lies in the rounded top-left corner and stays transparent; (119, 15), mid-height
        // on the square right edge, is painted.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QVERIFY(image.pixelColor(119, 15).alpha() > 0);
    }

    void delegateActionIcons()
    {
        QCOMPARE(TTableViewDelegate::iconRect(QRect(0, 0, 40, 30), false), QRect(10, 5, 20, 20));
        // For a 40×30 cell the 20×20 icon is centred at ((40 − 20) / 2, (30 − 20) / 2) = (10, 5);
        // pressed, it shrinks by one pixel on each side to 18×18 at (11, 6).
        QCOMPARE(TTableViewDelegate::iconRect(QRect(0, 0, 40, 30), true), QRect(11, 6, 18, 18));

        Table table;
        QSignalSpy hide(table.delegate, &TTableViewDelegate::hideClicked);
        QSignalSpy open(table.delegate, &TTableViewDelegate::openClicked);
        // Column 4 carries the hide icon and column 5 the open icon, as the spies below show; the
        // press only records the index, and the signal waits for the release on the same cell.
        QTest::mousePress(table.viewport(), Qt::LeftButton, {}, table.centre(1, 4));
        QCOMPARE(table.delegate->pressedIndex(), table.model.index(1, 4));
        QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, table.centre(1, 4));
        QCOMPARE(hide.size(), 1);
        QCOMPARE(hide.at(0).at(0).toModelIndex(), table.model.index(1, 4));
        QVERIFY(!table.delegate->pressedIndex().isValid());

        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.centre(2, 5));
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.at(0).at(0).toModelIndex().row(), 2);
    }

    void delegateReleaseElsewhereDoesNothing()
    {
        Table table;
        QSignalSpy hide(table.delegate, &TTableViewDelegate::hideClicked);
        QSignalSpy open(table.delegate, &TTableViewDelegate::openClicked);
        // Pressed on one row's hide icon, released on another row's.
        QTest::mousePress(table.viewport(), Qt::LeftButton, {}, table.centre(0, 4));
        QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, table.centre(1, 4));
        // Pressed on the hide icon, released on the open icon.
        QTest::mousePress(table.viewport(), Qt::LeftButton, {}, table.centre(2, 4));
        QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, table.centre(2, 5));
        // Pressed, moved out of the cell and back, released.
        QTest::mousePress(table.viewport(), Qt::LeftButton, {}, table.centre(0, 5));
        // Leaving the cell clears the pressed index, and coming back does not restore it, so the
        // release finds nothing to act on.
        QTest::mouseMove(table.viewport(), table.centre(0, 2));
        QVERIFY(!table.delegate->pressedIndex().isValid());
        QTest::mouseMove(table.viewport(), table.centre(0, 5));
        QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, table.centre(0, 5));
        QCOMPARE(hide.size(), 0);
        QCOMPARE(open.size(), 0);
    }

    void delegateTogglesTheCheckBox()
    {
        Table table;
        QSignalSpy selected(&table.model, &TImageModel::onItemSelectedChange);
        // Column 0 holds the check box; a click toggles CheckedRole and emits
        // onItemSelectedChange.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.centre(1, 0));
        QCOMPARE(table.model.index(1, 0).data(TImageModel::CheckedRole).toBool(), true);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0).at(4).toBool(), true); // the update is complete
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.centre(1, 0));
        QCOMPARE(table.model.index(1, 0).data(TImageModel::CheckedRole).toBool(), false);
        // A double click changes nothing more.
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, table.centre(0, 4));
        // The two clicks above gave two signals; the double click on the hide icon added none.
        QCOMPARE(selected.size(), 2);
    }
};

TESSARO_TEST_MAIN(TestResultPageWidgets)
#include "tst_ResultPageWidgets.moc"
