/*
 * Draws a circular progress ring. resizeEvent derives the circle's origin, its diameter and the
 * start dot's place from the shorter side and the pen widths. paintEvent uses these to draw an
 * optional outline, the value's arc and an optional white dot. The width setters neither recompute
 * nor repaint, so new widths take effect at the next resize.
 */
#include "RoundProgressBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>

RoundProgressBar::RoundProgressBar(QWidget* parent) : QWidget(parent)
{
    update();
}

RoundProgressBar::~RoundProgressBar() = default;

void RoundProgressBar::setValue(float value)
{
    m_value = value;
    update();
}

void RoundProgressBar::setValueProperty(float value)
{
    // A NaN value is dropped and the last value stays; unlike setValue, this paints at once
    // through repaint.
    if (std::isnan(value))
        return;
    m_value = value;
    repaint();
}

void RoundProgressBar::setOuterWidth(float width)
{
    m_outerWidth = width;
}

void RoundProgressBar::setArcWidth(float width)
{
    m_arcWidth = width;
}

void RoundProgressBar::setStyleFlags(int flags)
{
    m_flags = flags;
}

void RoundProgressBar::resizeEvent(QResizeEvent* event)
{
    // Widths 4 and 10 give widest 10 and a minimum size of 80. On 100x120, side is 100, origin 6
    // and diameter 88, so the half-pen of 5 keeps the stroke within 1 to 99.
    const float widest = qMax(m_outerWidth, m_arcWidth);
    const int minimum = int(widest * 8);
    setMinimumSize(minimum, minimum);
    const int side = qMin(width(), height());
    m_origin = widest * 0.5f + 1;
    m_diameter = float(side) - widest - 2;
    // The dot sits at the top centre of the circle.
    m_dotX = m_diameter * 0.5f + m_origin;
    m_dotY = m_origin;
    QWidget::resizeEvent(event);
}

void RoundProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Any one of the three flags brings the outline ring.
    if (m_flags & (OutlineFlag | GradientFlag | StartDotFlag)) {
        painter.setPen(QPen(m_outlineColor, int(m_outerWidth)));
        painter.setBrush(Qt::NoBrush);
        const int half = int(m_arcWidth * 0.5f);
        // This rect is concentric with the arc and half the arc width larger on each side, so the
        // outline runs along the arc's outer edge.
        painter.drawEllipse(QRectF(m_origin - half, m_origin - half, m_diameter + m_arcWidth,
                                   m_diameter + m_arcWidth));
    }

    QPen arcPen;
    if (m_flags & GradientFlag) {
        QLinearGradient gradient(0, 0, 0, m_diameter);
        gradient.setColorAt(0, m_gradientStart);
        gradient.setColorAt(1, m_gradientEnd);
        arcPen.setBrush(gradient);
    } else {
        arcPen.setColor(m_gradientStart);
    }
    arcPen.setWidth(int(m_arcWidth));
    arcPen.setStyle(Qt::SolidLine);
    arcPen.setCapStyle(Qt::RoundCap);
    arcPen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(arcPen);
    painter.setBrush(Qt::NoBrush);
    // Positive Qt spans run counter-clockwise, so a positive direction turns the arc clockwise.
    const int sign = m_direction > 0 ? -1 : 1;
    // The span is in sixteenths of a degree: value 25 on 0 to 100 gives 0.25 * 360 * 16 = 1440,
    // which is 90 degrees.
    const int span =
        int((m_value - m_minimum) / (m_maximum - m_minimum) * 360.0f * 16.0f * float(sign));
    painter.drawArc(QRectF(m_origin, m_origin, m_diameter, m_diameter), m_startAngle * 16, span);

    // The dot is a third of the arc width wide and is shifted back by a sixth, which centres it on
    // the arc's start at the top.
    if ((m_flags & StartDotFlag) && m_arcWidth >= 3) {
        painter.setPen(Qt::white);
        painter.setBrush(Qt::white);
        const int dot = int(m_arcWidth / 3);
        painter.drawEllipse(int(m_dotX - m_arcWidth / 6), int(m_dotY - m_arcWidth / 6), dot, dot);
    }
}
