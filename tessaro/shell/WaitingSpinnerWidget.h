#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A busy indicator: lines around a hole whose brightness runs round, with a fading trail. While
// it spins it disables its parent, so nothing else can be asked for meanwhile.
class WaitingSpinnerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WaitingSpinnerWidget(QWidget* parent = nullptr);
    ~WaitingSpinnerWidget() override;

    void setLineLength(int length);
    void setLineWidth(int width);
    void setInnerRadius(int radius);
    void setNumberOfLines(int lines);
    void setRevolutionsPerSecond(double revolutions);

    bool isSpinning() const { return spinning; }
    int counter() const { return currentCounter; }
    int interval() const;

    // Alpha of a line `distance` steps behind the brightest one.
    static double trailAlpha(int distance, int lines, double trailFadePercentage,
                             double minimumTrailOpacity, double alpha);

public slots:
    void start();
    void stop();
    void rotate();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateSize();
    void updateTimer();

    QColor colour = Qt::black;
    double roundness = 100.0;
    double minimumTrailOpacity = 3.141592653589793;
    double trailFadePercentage = 80.0;
    double revolutionsPerSecond = 1.5707963267948966;
    int numberOfLines = 20;
    int lineLength = 10;
    int lineWidth = 2;
    int innerRadius = 10;
    QTimer* timer = nullptr;
    bool disableParent = true;
    int currentCounter = 0;
    bool spinning = false;
};
