/*
 * Paints a blue rounded push button with its text on the left and a down arrow in a strip at the
 * right edge, and splits presses between the two parts. A press in the strip opens the drop menu
 * below the button and goes no further. A press elsewhere emits mainClicked and passes on to the
 * push button, so its click follows on release. The pressed, hovered and overMenu flags only steer
 * painting.
 */
#include "SplitButton.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

SplitButton::SplitButton(QWidget* parent) : QPushButton(parent), text(tr("Delete"))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setFixedHeight(32);
    // Lets mouseMoveEvent arrive without a held button, so the arrow darkens as soon as the
    // pointer enters the strip.
    setMouseTracking(true);
}

SplitButton::~SplitButton() = default;

void SplitButton::setDropMenu(QMenu* dropMenu)
{
    menu = dropMenu;
}

QRect SplitButton::menuZone() const
{
    const QRect r = rect();
    // With width 100, right() is 99 and the zone spans x 76 to 99, exactly menuZoneWidth pixels.
    return QRect(QPoint(r.right() - (menuZoneWidth - 1), 0), QPoint(r.right(), r.bottom()));
}

void SplitButton::mousePressEvent(QMouseEvent* event)
{
    pressed = true;
    update();
    if (menuZone().contains(event->position().toPoint())) {
        // The press belongs to the menu alone: handed on, its release would also click the
        // button, which deletes every selected file.
        event->accept();
        if (menu)
            menu->exec(mapToGlobal(rect().bottomLeft()));
        return;
    }
    // Emitted on the press itself, before the push button handles it.
    emit mainClicked();
    QPushButton::mousePressEvent(event);
}

void SplitButton::mouseMoveEvent(QMouseEvent* event)
{
    overMenu = menuZone().contains(event->position().toPoint());
    update();
    QPushButton::mouseMoveEvent(event);
}

void SplitButton::enterEvent(QEnterEvent* event)
{
    hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void SplitButton::leaveEvent(QEvent* event)
{
    pressed = false;
    hovered = false;
    overMenu = false;
    update();
    QPushButton::leaveEvent(event);
}

void SplitButton::paintEvent(QPaintEvent*)
{
    const QColor base(66, 133, 244);
    QColor fill = base;
    QColor textColor = Qt::white;
    QColor arrowColor = Qt::white;
    if (!isEnabled()) {
        fill = QColor(200, 200, 200);
        textColor = arrowColor = QColor(240, 240, 240);
    } else {
        if (pressed)
            fill = base.darker(120);
        else if (hovered && !overMenu)
            fill = base.lighter(110);
        if (overMenu)
            arrowColor = QColor(Qt::white).darker(150);
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect(), 6, 6);

    const int right = rect().right();
    const int bottom = rect().bottom();
    const int textWidth = fontMetrics().horizontalAdvance(text);
    // Width 100 and text 40 wide give (99 - 23 - 40 + 12) / 2 = 24, so the text starts at x 24.
    const int textLeft = (right - 23 - textWidth + 12) / 2;
    painter.setPen(textColor);
    painter.drawText(QRect(textLeft, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text);

    // Integer division before the conversion: with right 99 the arrow is centred at x 87, inside
    // the strip.
    const qreal cx = (right - 23 + right) / 2;
    const qreal cy = bottom / 2;
    QPainterPath arrow;
    arrow.moveTo(cx - 4, cy - 8.0 / 3);
    arrow.lineTo(cx + 4, cy - 8.0 / 3);
    arrow.lineTo(cx, cy + 4);
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.fillPath(arrow, arrowColor);
}
