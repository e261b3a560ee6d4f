/*
 * A push button drawn by hand in two looks chosen by m_state: a plus with a menu arrow that opens
 * a menu on press, and a filled pill showing the button's text. setButtonState sets the text and
 * asks for a new layout and repaint, sizeHint sizes the pill to that text, and the enter and leave
 * events track hover for the paint colours.
 */
#include "TAddButton.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

TAddButton::TAddButton(QWidget* parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(28);
}

TAddButton::~TAddButton() = default;

void TAddButton::setButtonState(int state)
{
    m_state = state;
    // The pill's words are the button's text, so they are read out, measured and translated
    // like any other button's; the plus sign has none.
    setText(state == StopState ? tr("Stop") : state == NewScanState ? tr("New Scan") : QString());
    // updateGeometry makes the layout read sizeHint again for the new words.
    updateGeometry();
    update();
}

QSize TAddButton::sizeHint() const
{
    if (m_state == AddState || text().isEmpty())
        return QPushButton::sizeHint();
    // Example: words 60 pixels wide give a hint of 72 wide by the minimum height, 28 unless
    // changed.
    return QSize(fontMetrics().horizontalAdvance(text()) + 2 * pillMargin, minimumHeight());
}

void TAddButton::setPopupMenu(QMenu* menu)
{
    m_menu = menu;
}

void TAddButton::mousePressEvent(QMouseEvent* event)
{
    // In the add state a press opens the menu below the bottom-left corner and skips the base
    // press handling; without a menu it acts as a plain button.
    if (m_state == AddState && m_menu) {
        m_menu->popup(mapToGlobal(rect().bottomLeft()));
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void TAddButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void TAddButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void TAddButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Greyed while it does nothing (a project being read in).
    const QColor blue(isEnabled() ? QStringLiteral("#4A90E2") : QStringLiteral("#A7AFB8"));
    if (m_state == AddState) {
        const QColor background(m_hovered ? QStringLiteral("#f5faff") : QStringLiteral("#efefef"));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(background);
        painter.setPen(QPen(blue, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // The half-pixel inset keeps the one-pixel border on pixel centres, inside the widget's
        // rect.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

        // Antialiasing is off for the plus so its 4-pixel lines stay sharp.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(blue, 4.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // Each arm is a quarter of the shorter side: a 28-pixel-high button gives half = 7, a
        // cross 14 pixels across.
        const int half = int(qMin(width(), height()) * 0.5) / 2;
        const QPoint c = rect().center();
        painter.drawLine(c.x() - half, c.y(), c.x() + half, c.y());
        painter.drawLine(c.x(), c.y() - half, c.x(), c.y() + half);

        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        const int w = width();
        const int h = height();
        // A downward triangle 8 pixels wide and 6 high, its right end 8 pixels in from the right
        // edge, around the vertical middle.
        const QPointF arrow[3] = {QPointF(w - 16, h / 2 - 3), QPointF(w - 8, h / 2 - 3),
                                  QPointF(w - 12, h / 2 + 3)};
        painter.drawPolygon(arrow, 3, Qt::OddEvenFill);
        return;
    }
    // Any other state value draws nothing.
    if (m_state != StopState && m_state != NewScanState)
        return;
    // lighter(120) brightens the fill by 20% while hovered.
    const QColor fill = m_hovered ? blue.lighter(120) : blue;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(fill);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
