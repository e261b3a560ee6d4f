/*
 * Paints a menu's section caption by hand: the style draws the background, then the title is
 * centred in the text colour, with a rule in the mid colour on each side of it.
 */
#include "MenuTitleWidget.h"

#include <QPainter>
#include <QStyleOption>

MenuTitleWidget::MenuTitleWidget(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(title)
{
    setFixedHeight(20);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

MenuTitleWidget::~MenuTitleWidget() = default;

void MenuTitleWidget::setTitle(const QString& title)
{
    m_title = title;
    update();
}

QSize MenuTitleWidget::sizeHint() const
{
    return QSize(200, 20);
}

void MenuTitleWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The style paints the background, so style sheets reach it.
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);

    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(m_title);
    // x also marks where each rule stops, 5 pixels clear of the text on either side.
    const int x = (width() - textWidth) / 2;
    // This baseline centres the text's ascent-to-descent box: with height 20, ascent 12 and
    // descent 3 it is (20 - 3 + 12) / 2 = 14.
    const int y = (height() - metrics.descent() + metrics.ascent()) / 2;
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(x, y, m_title);

    QPen rule(palette().color(QPalette::Mid));
    // A width of 0 is a cosmetic pen, one device pixel thick at any scale.
    rule.setWidth(0);
    painter.setPen(rule);
    const int middle = height() / 2;
    painter.drawLine(0, middle, x - 5, middle);
    painter.drawLine(x + textWidth + 5, middle, width(), middle);
}
