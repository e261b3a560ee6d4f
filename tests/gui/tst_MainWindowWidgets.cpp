/*
 * Tests the main window's custom widgets: the round progress ring, the rotating label, the add
 * button, the list delegate's delete square and the menu item height style. Each data-driven test
 * has a _data slot that adds rows, and the test slot fetches the same column names with matching
 * types. Widgets that need real geometry are shown and awaited with qWaitForWindowExposed before
 * any check. Pixel checks render into an image filled transparent, so a pixel with non-zero alpha
 * means the widget painted there.
 */
#include "CListViewDelegate.h"
#include "CRotateLabel.h"
#include "MenuItemHeightStyle.h"
#include "RoundProgressBar.h"
#include "TAddButton.h"
#include "TestMain.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionMenuItem>
#include <cmath>

class TestMainWindowWidgets : public QObject
{
    Q_OBJECT
private:
    // Only alpha is looked at, so any painted colour counts as not blank.
    static bool isBlank(const QColor& c) { return c.alpha() == 0; }

    // The ring drawn alone on a transparent image.
    static QImage ringImage(RoundProgressBar& ring)
    {
        // ARGB32 keeps the alpha channel, which isBlank relies on to tell painted pixels from the
        // transparent fill.
        QImage image(ring.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Empty render flags leave out the window background and child widgets, so only the ring's
        // own painting reaches the image.
        ring.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    }

private slots:
    void ringGeometry_data()
    {
        QTest::addColumn<float>("outer");
        QTest::addColumn<float>("arc");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QPointF>("dot");
        QTest::newRow("main window widths") << 2.0f << 12.0f << QSize(96, 96) << QPointF(177, 7);
        QTest::newRow("default widths") << 18.0f << 16.0f << QSize(144, 144) << QPointF(177, 10);
    }

    void ringGeometry()
    {
        QFETCH(float, outer);
        QFETCH(float, arc);
        QFETCH(QSize, minimum);
        QFETCH(QPointF, dot);
        RoundProgressBar ring;
        ring.setOuterWidth(outer);
        ring.setArcWidth(arc);
        // The size is set before showing, and the geometry is read only after the window is
        // exposed.
        ring.resize(354, 354);
        ring.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ring));
        QCOMPARE(ring.minimumSize(), minimum);
        QCOMPARE(ring.dotCentre(), dot);
    }

    void ringPaintsTheArcByValue_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("outline");
        QTest::newRow("empty, plain") << 0.0f << 0 << false << false << false;
        QTest::newRow("half, plain") << 50.0f << 0 << true << false << false;
        QTest::newRow("full, plain") << 100.0f << 0 << true << true << false;
        // A flags value of -1 has every bit set, so every style flag is turned on at once.
        QTest::newRow("empty, all flags") << 0.0f << -1 << false << false << true;
        QTest::newRow("half, all flags") << 50.0f << -1 << true << false << true;
    }

    void ringPaintsTheArcByValue()
    {
        QFETCH(float, value);
        QFETCH(int, flags);
        QFETCH(bool, right);
        QFETCH(bool, left);
        QFETCH(bool, outline);
        RoundProgressBar ring;
        ring.setOuterWidth(2);
        ring.setArcWidth(12);
        ring.setStyleFlags(flags);
        ring.resize(200, 200);
        ring.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ring));
        ring.setValue(value);
        const QImage image = ringImage(ring);
        // The two samples lie on the horizontal line through the ring's centre, one radius to its
        // right and one to its left.
        const double centre = ring.ringOrigin() + ring.ringDiameter() / 2;
        const int radius = int(ring.ringDiameter() / 2);
        const int y = int(centre);
        QCOMPARE(!isBlank(image.pixelColor(int(centre) + radius, y)), right);
        QCOMPARE(!isBlank(image.pixelColor(int(centre) - radius, y)), left);
        // The outline runs along the outer edge of the arc's track.
        const int outer = int(std::floor(centre - radius - 7));
        QCOMPARE(!isBlank(image.pixelColor(outer, y)), outline);
    }

    void ringPropertyIgnoresNaN()
    {
        RoundProgressBar ring;
        // setProperty returns true for NaN as well, because the property exists, so the check
        // below must read the value back.
        QVERIFY(ring.setProperty("_value", 42.0f));
        QCOMPARE(ring.value(), 42.0f);
        QVERIFY(ring.setProperty("_value", std::nanf("")));
        QCOMPARE(ring.value(), 42.0f);
        // The getter and the property read back must agree that the NaN was dropped.
        QCOMPARE(ring.property("_value").toFloat(), 42.0f);
    }

    void rotateLabelTimerFollowsVisibility()
    {
        CRotateLabel label;
        // The timer is tied to visibility, not to construction.
        QVERIFY(!label.timerRunning());
        label.show();
        QVERIFY(label.timerRunning());
        label.advance();
        label.advance();
        label.hide();
        QVERIFY(!label.timerRunning());
        label.show();
        QVERIFY(label.timerRunning());
        // Hiding stops the timer but keeps the angle, so two steps still give 16 degrees, which is
        // 8 per step.
        QCOMPARE(label.angle(), 16.0);
        // This makes 45 steps in all, and 45 × 8 = 360, so the angle wraps back to 0.
        for (int i = 2; i < 45; ++i)
            label.advance();
        QCOMPARE(label.angle(), 0.0);
    }

    void rotateLabelPaintsOnlyWhileRotating()
    {
        CRotateLabel label;
        QPixmap picture(40, 40);
        picture.fill(Qt::blue);
        label.setPixmap(picture);
        // The text is cleared so that only the pixmap could paint at the centre.
        label.setText(QString());
        label.resize(40, 40);
        const auto painted = [&label] {
            QImage image(label.size(), QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            label.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
            return image.pixelColor(20, 20).alpha() != 0;
        };
        // A non-rotating label paints nothing, even though it has a pixmap.
        QVERIFY(!painted());
        label.setRotating(true);
        QVERIFY(painted());
    }

    void addButtonPress_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("withMenu");
        QTest::addColumn<bool>("menuShown");
        QTest::addColumn<int>("clicks");
        // Popping the menu takes the place of the click, so clicked is never emitted in this row.
        QTest::newRow("add state pops the menu") << int(TAddButton::AddState) << true << true << 0;
        QTest::newRow("add state without menu clicks")
            << int(TAddButton::AddState) << false << false << 1;
        QTest::newRow("stop clicks") << int(TAddButton::StopState) << true << false << 1;
        QTest::newRow("new scan clicks") << int(TAddButton::NewScanState) << true << false << 1;
    }

    void addButtonPress()
    {
        QFETCH(int, state);
        QFETCH(bool, withMenu);
        QFETCH(bool, menuShown);
        QFETCH(int, clicks);
        QWidget window;
        // The window owns the button, while the menu lives on the stack and is only borrowed by
        // the button.
        auto* button = new TAddButton(&window);
        button->resize(90, 28);
        QMenu menu;
        menu.addAction(QStringLiteral("entry"));
        if (withMenu)
            button->setPopupMenu(&menu);
        QCOMPARE(button->popupMenu(), withMenu ? &menu : nullptr);
        button->setButtonState(state);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicked.count(), clicks);
        QCOMPARE(menu.isVisible(), menuShown);
        // Closes the popup before the menu and window go out of scope.
        menu.hide();
    }

    void addButtonPaintsItsState()
    {
        TAddButton button;
        button.resize(90, 28);
        // The point (45, 14) is the centre of the 90×28 button.
        const auto centre = [&button] { return button.grab().toImage().pixelColor(45, 14); };
        button.setButtonState(TAddButton::AddState);
        const QColor plus = centre();
        QCOMPARE(plus, QColor("#4A90E2"));
        button.setButtonState(TAddButton::StopState);
        // The stop state is checked near the left edge at x = 3, not at the centre.
        QCOMPARE(button.grab().toImage().pixelColor(3, 14), QColor("#4A90E2"));
        // Off (while a project is read in) it is greyed, so it does not look as if it worked.
        button.setEnabled(false);
        QCOMPARE(button.grab().toImage().pixelColor(3, 14), QColor("#A7AFB8"));
    }

    void delegateHitSquare_data()
    {
        QTest::addColumn<int>("fromRight");
        QTest::addColumn<bool>("deletes");
        // The rect spans x 10..109, so right() is 109. A press at 109 − fromRight deletes for 24,
        // 20 and 5 (x 85, 89, 104) and not for 25, 4 and 0 (x 84, 105, 109).
        for (int x : {24, 20, 5})
            QTest::addRow("%d from the right edge", x) << x << true;
        for (int x : {25, 4, 0})
            QTest::addRow("%d from the right edge", x) << x << false;
    }

    void delegateHitSquare()
    {
        QFETCH(int, fromRight);
        QFETCH(bool, deletes);
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("a")));
        CListViewDelegate delegate;
        QSignalSpy removed(&delegate, &CListViewDelegate::deleteItem);
        QStyleOptionViewItem option;
        option.rect = QRect(10, 10, 100, 100);
        // The press is 5 px below the top edge, at y = 15.
        const QPointF at(option.rect.right() - fromRight, option.rect.top() + 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        delegate.editorEvent(&press, &model, option, model.index(0, 0));
        QCOMPARE(removed.count(), deletes ? 1 : 0);
        if (deletes)
            QCOMPARE(removed.first().first().value<QModelIndex>().row(), 0);
        // clearIconRect is static and is checked apart from the hit test. It is the 20×20 square
        // at the rect's top-right corner.
        QCOMPARE(CListViewDelegate::clearIconRect(option.rect), QRect(90, 10, 20, 20));
    }

    void menuItemHeight()
    {
        // The forced height of 36 applies to normal items only.
        MenuItemHeightStyle style(36);
        QMenu menu;
        QStyleOptionMenuItem item;
        item.menuItemType = QStyleOptionMenuItem::Normal;
        item.text = QStringLiteral("Local Computer");
        // The given contents are only 12 px tall, yet the result is 36.
        QCOMPARE(style.sizeFromContents(QStyle::CT_MenuItem, &item, QSize(80, 12), &menu).height(),
                 36);
        QStyleOptionMenuItem separator;
        separator.menuItemType = QStyleOptionMenuItem::Separator;
        // The base style's own answer is the reference, so separators must pass through unchanged.
        const QSize plain = style.baseStyle()->sizeFromContents(QStyle::CT_MenuItem, &separator,
                                                                QSize(80, 2), &menu);
        QCOMPARE(style.sizeFromContents(QStyle::CT_MenuItem, &separator, QSize(80, 2), &menu),
                 plain);
    }
};

TESSARO_TEST_MAIN(TestMainWindowWidgets)
#include "tst_MainWindowWidgets.moc"
