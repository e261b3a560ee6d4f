#pragma once

#include <QColor>
#include <QWidget>

// The scan-progress ring: an outline circle, an arc growing clockwise from 12 o'clock and a
// white dot where the arc starts.
class RoundProgressBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(float _value READ value WRITE setValueProperty)
public:
    enum StyleFlag { OutlineFlag = 0x2, GradientFlag = 0x4, StartDotFlag = 0x8 };

    explicit RoundProgressBar(QWidget* parent = nullptr);
    ~RoundProgressBar() override;

    float value() const { return m_value; }
    void setValue(float value);
    // The widths take effect at the next resize.
    void setOuterWidth(float width);
    void setArcWidth(float width);
    // -1 turns every flag on.
    void setStyleFlags(int flags);
    int styleFlags() const { return m_flags; }

    float ringOrigin() const { return m_origin; }
    float ringDiameter() const { return m_diameter; }
    QPointF dotCentre() const { return {m_dotX, m_dotY}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The property write: NaN is ignored, anything else repaints at once.
    void setValueProperty(float value);

    int m_startAngle = 90;
    int m_direction = 1;
    float m_outerWidth = 18;
    float m_arcWidth = 16;
    float m_dotX = 0;
    float m_dotY = 0;
    float m_minimum = 0;
    float m_maximum = 100;
    float m_value = 0;
    QColor m_outlineColor{194, 220, 255};
    QColor m_gradientStart{69, 146, 220};
    QColor m_gradientEnd{69, 146, 220};
    float m_origin = 0;
    float m_diameter = 0;
    int m_flags = 0;
};
