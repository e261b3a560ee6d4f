/*
 * Draws an animated busy indicator. A QTimer calls rotate(), which advances currentCounter by one
 * line and wraps it at numberOfLines; paintEvent then gives each line an alpha from trailAlpha by
 * how far it lies behind that counter. The size setters recompute the fixed widget size, and the
 * line-count and speed setters recompute the timer interval, so either kind can be called while
 * spinning. start() and stop() pair up: they show or hide the widget, toggle the parent's enabled
 * state and run or stop the timer.
 */
#include "WaitingSpinnerWidget.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

WaitingSpinnerWidget::WaitingSpinnerWidget(QWidget* parent) : QWidget(parent)
{
    timer = new QTimer(this);
    connect(timer, SIGNAL(timeout()), this, SLOT(rotate()));
    updateSize();
    updateTimer();
    hide();
}

WaitingSpinnerWidget::~WaitingSpinnerWidget() = default;

void WaitingSpinnerWidget::start()
{
    spinning = true;
    show();
    if (parentWidget() && disableParent)
        parentWidget()->setEnabled(false);
    // Resetting the counter only when the timer was idle lets a repeated start() carry on the
    // animation from where it is.
    if (!timer->isActive()) {
        timer->start();
        currentCounter = 0;
    }
}

void WaitingSpinnerWidget::stop()
{
    spinning = false;
    hide();
    if (parentWidget() && disableParent)
        parentWidget()->setEnabled(true);
    if (timer->isActive()) {
        timer->stop();
        currentCounter = 0;
    }
}

void WaitingSpinnerWidget::rotate()
{
    ++currentCounter;
    if (currentCounter >= numberOfLines)
        currentCounter = 0;
    update();
}

void WaitingSpinnerWidget::setLineLength(int length)
{
    lineLength = length;
    updateSize();
}

void WaitingSpinnerWidget::setLineWidth(int width)
{
    lineWidth = width;
    updateSize();
}

void WaitingSpinnerWidget::setInnerRadius(int radius)
{
    innerRadius = radius;
    updateSize();
}

void WaitingSpinnerWidget::setNumberOfLines(int lines)
{
    numberOfLines = lines;
    // Resetting keeps the counter below a smaller line count before the next paint.
    currentCounter = 0;
    updateTimer();
}

void WaitingSpinnerWidget::setRevolutionsPerSecond(double revolutions)
{
    revolutionsPerSecond = revolutions;
    updateTimer();
}

int WaitingSpinnerWidget::interval() const
{
    return timer->interval();
}

void WaitingSpinnerWidget::updateSize()
{
    // The lines reach innerRadius + lineLength from the centre in every direction; with 10 and 10
    // the widget is 40 by 40.
    const int size = (innerRadius + lineLength) * 2;
    setFixedSize(size, size);
}

void WaitingSpinnerWidget::updateTimer()
{
    const double perSecond = numberOfLines * revolutionsPerSecond;
    // One tick per line step: 20 lines at 2 revolutions a second give 40 steps and int(1000 / 40)
    // = 25 ms; a product of zero or less falls back to 1000 ms.
    timer->setInterval(perSecond > 0 ? int(1000 / perSecond) : 1000);
}

double WaitingSpinnerWidget::trailAlpha(int distance, int lines, double trailFadePercentage,
                                        double minimumTrailOpacity, double alpha)
{
    if (distance == 0)
        return alpha;
    const double minimum = minimumTrailOpacity / 100.0;
    // Lines up to threshold steps behind fade linearly and further ones sit at the floor. For
    // example, 20 lines at 80 % give ceil(15.2) = 16; with alpha 1 and a floor of 5 %, distance 8
    // gets 1 - 8 * 0.95 / 17 ≈ 0.55.
    const int threshold = int(std::ceil((lines - 1) * trailFadePercentage / 100.0));
    if (distance > threshold)
        return minimum;
    const double result = alpha - distance * (alpha - minimum) / (threshold + 1);
    return std::clamp(result, 0.0, 1.0);
}

void WaitingSpinnerWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Keeps the counter in range before it is used to measure each line's distance.
    if (currentCounter >= numberOfLines)
        currentCounter = 0;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < numberOfLines; ++i) {
        painter.save();
        painter.translate(innerRadius + lineLength, innerRadius + lineLength);
        painter.rotate(i * 360.0 / numberOfLines);
        // After turning to the line's angle, moving innerRadius outward starts the line at the
        // hole's edge; the rectangle below is centred on that axis.
        painter.translate(innerRadius, 0);
        int distance = currentCounter - i;
        if (distance < 0)
            distance += numberOfLines;
        QColor line = colour;
        line.setAlphaF(float(trailAlpha(distance, numberOfLines, trailFadePercentage,
                                        minimumTrailOpacity, colour.alphaF())));
        painter.setBrush(QBrush(line, Qt::SolidPattern));
        painter.drawRoundedRect(QRect(0, -(lineWidth / 2), lineLength, lineWidth), roundness,
                                roundness, Qt::RelativeSize);
        painter.restore();
    }
}
