/*
 * Paints a flat push button whose outline is rounded on the left, the right, all or none of its
 * corners, as chosen with setCornerMode. Each paint builds the outline with shapeFor and draws
 * fill, border and text into an offscreen pixmap sized by the device pixel ratio. It then copies
 * that pixmap onto the widget. The mouse and hover handlers only set the pressed and hovered flags
 * and schedule a repaint. The checked colours, once a caller makes the button checkable, take
 * precedence over both.
 */
#include "TRoundCornerButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal radius = 5;

QPainterPath shapeFor(const QRectF& r, int mode)
{
    QPainterPath path;
    if (mode == TRoundCornerButton::RoundAll) {
        path.addRoundedRect(r, radius, radius);
        return path;
    }
    const bool left = mode == TRoundCornerButton::RoundLeft;
    const bool right = mode == TRoundCornerButton::RoundRight;
    // Square and any value outside the enum end here and give a plain rectangle.
    if (!left && !right) {
        path.addRect(r);
        return path;
    }
    // Traced clockwise from the top edge. Each rounded corner is a quadratic curve with the corner
    // itself as control point, starting and ending radius away from it.
    path.moveTo(left ? r.left() + radius : r.left(), r.top());
    if (right) {
        path.lineTo(r.right() - radius, r.top());
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
        path.lineTo(r.right(), r.bottom() - radius);
        path.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
    } else {
        path.lineTo(r.topRight());
        path.lineTo(r.bottomRight());
    }
    if (left) {
        path.lineTo(r.left() + radius, r.bottom());
        path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
        path.lineTo(r.left(), r.top() + radius);
        path.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
    } else {
        path.lineTo(r.bottomLeft());
        path.lineTo(r.topLeft());
    }
    path.closeSubpath();
    return path;
}

} // namespace

TRoundCornerButton::TRoundCornerButton(QWidget* parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setCheckable(false);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, true);
}

TRoundCornerButton::~TRoundCornerButton() = default;

void TRoundCornerButton::setCornerMode(int mode)
{
    corners = mode;
    update();
}

void TRoundCornerButton::mousePressEvent(QMouseEvent* event)
{
    // Only the left button marks a press, while any release clears it.
    if (event->button() == Qt::LeftButton) {
        pressed = true;
        update();
    }
    QPushButton::mousePressEvent(event);
}

void TRoundCornerButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (pressed) {
        pressed = false;
        update();
    }
    QPushButton::mouseReleaseEvent(event);
}

void TRoundCornerButton::enterEvent(QEnterEvent* event)
{
    hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void TRoundCornerButton::leaveEvent(QEvent* event)
{
    hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void TRoundCornerButton::paintEvent(QPaintEvent*)
{
    QColor fill("#efefef");
    QColor border(Qt::black);
    QColor textColor(Qt::black);
    if (isChecked()) {
        fill = QColor("#3b99fc");
        textColor = Qt::white;
    } else if (pressed) {
        fill = QColor(0, 120, 215);
    } else if (hovered) {
        fill = QColor("#e5f1fb");
        border = QColor("#0078d7");
    }

    // Drawn at the screen's pixel density so that the rounded outline stays sharp.
    const qreal ratio = devicePixelRatioF();
    // At ratio 1.5, a widget 81 pixels wide gives 121.5, rounded to 122 device pixels.
    QPixmap canvas(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by half a pixel so that the stroke along the edges stays inside the widget; width
        // 80 gives x from 0.5 to 79.5.
        const QRectF r(0.5, 0.5, width() - 1, height() - 1);
        const QPainterPath shape = shapeFor(r, corners);
        painter.fillPath(shape, fill);
        painter.setPen(QPen(border, 0.8, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawPath(shape);
        painter.setPen(textColor);
        painter.drawText(r, Qt::AlignCenter, QPushButton::text());
    }
    // The pixmap's painter ended with the inner scope above, so the pixmap is no longer being
    // painted when it is drawn here.
    QPainter painter(this);
    painter.drawPixmap(0, 0, canvas);
}
