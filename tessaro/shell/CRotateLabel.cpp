/*
 * Turns the label's picture by 8 degrees on each 20 ms tick while the widget is shown. The timer
 * runs from show to hide whatever the rotating flag says, and only paintEvent looks at that flag.
 */
#include "CRotateLabel.h"

#include <QPainter>

CRotateLabel::CRotateLabel(QWidget* parent) : QLabel(parent), m_timer(this)
{
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { advance(); });
}

CRotateLabel::~CRotateLabel() = default;

void CRotateLabel::setRotating(bool rotating)
{
    m_rotating = rotating;
}

void CRotateLabel::advance()
{
    // update() only schedules the repaint, so the wrap to 0 below is already done when the
    // painting reads the angle.
    m_angle += 8;
    update();
    if (m_angle >= 360)
        m_angle = 0;
}

void CRotateLabel::paintEvent(QPaintEvent*)
{
    // While off, nothing is drawn at all, not even the label's own picture.
    if (!m_rotating)
        return;
    QPainter painter(this);
    painter.translate(width() / 2, height() / 2);
    painter.rotate(m_angle);
    painter.drawImage(QRect(-width() / 2, -height() / 2, width(), height()), pixmap().toImage());
}

void CRotateLabel::showEvent(QShowEvent* event)
{
    if (!m_timer.isActive())
        m_timer.start(20);
    QLabel::showEvent(event);
}

void CRotateLabel::hideEvent(QHideEvent* event)
{
    if (m_timer.isActive())
        m_timer.stop();
    QLabel::hideEvent(event);
}
